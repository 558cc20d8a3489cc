#pragma once
// ViewUI: a view that shows one group of objects and hides a complementary group according to its
// toggle; empty entries of the groups are skipped.
// Content fields: "m_ToggleOnAtStart" (bool), "m_ToActivateOnToggle" and "m_ComplementaryList" (lists
// of objects; a clone takes the entries that lie in its own tree into the copy).
// Ownership: the engine owns the view; it holds handles. Main thread only.
// Failures: a missing "Toggle" is reported by EngineExtensions::IsValid ("Toggle.Toggle"); the groups
// are still set at the first frame.

#include <vector>

#include "game/ui/BaseUI.h"

namespace DEZuri {

class ViewUI : public BaseUI {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, ViewUI)

 public:
  ViewUI() = default;

  bool ToggleOnAtStart() const noexcept { return m_ToggleOnAtStart; }
  void SetToggleOnAtStart(bool on) noexcept { m_ToggleOnAtStart = on; }
  const std::vector<ObjectRef>& ToActivateOnToggle() const noexcept { return m_ToActivateOnToggle; }
  void SetToActivateOnToggle(std::vector<ObjectRef> objects) { m_ToActivateOnToggle = std::move(objects); }
  const std::vector<ObjectRef>& ComplementaryList() const noexcept { return m_ComplementaryList; }
  void SetComplementaryList(std::vector<ObjectRef> objects) { m_ComplementaryList = std::move(objects); }
  const Platform::Ref<Platform::UI::Toggle>& GetToggle() const noexcept { return m_Toggle; }

  // After BaseUI's: the toggle of the object "Toggle" in the view's subtree, its active state untouched.
  void FindComponents() override;
  // A change of any bound toggle whose name holds "Toggle" applies that toggle's state (Toggle).
  bool OnUIToggle(const Platform::Ref<Platform::UI::Toggle>& toggle, bool onOff) override;

  // Shows the first group and hides the complementary one when `onOff`, the reverse otherwise.
  void Toggle(bool onOff);
  static void ActivateArray(bool active, const std::vector<ObjectRef>& objects);

  // Registers the script type with its fields (GameScriptTypes).
  static void RegisterScriptType();

 protected:
  // Toggle(m_ToggleOnAtStart), then the toggle, when found, set to m_ToggleOnAtStart.
  void OnBegin() override;

 private:
  bool m_ToggleOnAtStart = false;
  std::vector<ObjectRef> m_ToActivateOnToggle;
  std::vector<ObjectRef> m_ComplementaryList;
  Platform::Ref<Platform::UI::Toggle> m_Toggle;
};

}  // namespace DEZuri
