#pragma once
// TextLocalizer: a scene script that has the text control of its object localised once.
//
// When the script becomes active (enabled on an object active in the hierarchy) it hands its object
// and m_OverridenTextId to the UIWrapper::LocalizeText hook, when the hook is set, and then disables
// itself, so that the text is localised once; enabling it again localises again. An empty id lets the
// control's own text serve as the id. Without the hook (no interface layer) it only disables itself.
// The field m_OverridenTextId is set in the scene; the registered script type "RQTools.TextLocalizer"
// (UIScriptTypes.h) takes it by that name and copies it into clones. Main thread only.

#include <string>

#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools {

class TextLocalizer : public RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(RQTools, TextLocalizer)

 public:
  const std::string& OverridenTextId() const noexcept { return m_OverridenTextId; }
  void SetOverridenTextId(std::string textId) { m_OverridenTextId = std::move(textId); }

 protected:
  void OnActivated() override;

 private:
  std::string m_OverridenTextId;
};

}  // namespace RQTools
