/*
 * Passes this object and its text id to the localisation hook on activation, then disables itself.
 */
#include "toolkit/frame/ui/TextLocalizer.h"

#include "toolkit/frame/ui/UIWrapper.h"

namespace RQTools {

void TextLocalizer::OnActivated() {
  RQBehaviour::OnActivated();
  if (UIWrapper::LocalizeText().IsBound()) UIWrapper::LocalizeText().Invoke(GameObject(), m_OverridenTextId);
  SetEnabled(false);
}

}  // namespace RQTools
