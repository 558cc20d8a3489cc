/*
 * Keeps the toolkit's interface hooks together in one class-wide struct and hands out references
 * to them. Callers bind and invoke through those references, so they work on the shared hook and
 * not on a copy.
 */
#include "toolkit/frame/ui/UIWrapper.h"

#include <type_traits>

#include "toolkit/core/base/ClassResets.h"

namespace RQTools {
namespace {

// ResetState replaces this struct as a whole, so a hook added here is reset without further code.
struct Hooks {
  UIWrapper::IsPointerOverUIHook isPointerOverUI;
  UIWrapper::IsPointerOverUIWithParamHook isPointerOverUIWithParam;
  UIWrapper::LocalizeTextHook localizeText;
  UIWrapper::GetVerticalLayoutGroupContainerHook getVerticalLayoutGroupContainer;
  UIWrapper::CurrentEventSystemIsNullHook currentEventSystemIsNull;
};

Hooks& State() {
  return ClassState<Hooks, &UIWrapper::ResetState>();
}

// The handler types are the delegate types the game fills the hooks with.
static_assert(std::is_same_v<UIWrapper::IsPointerOverUIHook::Handler, IsPointerOverUIDlg>);
static_assert(std::is_same_v<UIWrapper::IsPointerOverUIWithParamHook::Handler, IsPointerOverUIWithParamDlg>);
// Hook signatures and delegate aliases are written out separately in the header; a change to just
// one of them stops compilation here.
static_assert(std::is_same_v<UIWrapper::LocalizeTextHook::Handler, UIWrapper::LocalizeTextDlg>);
static_assert(std::is_same_v<UIWrapper::GetVerticalLayoutGroupContainerHook::Handler,
                             UIWrapper::GetVerticalLayoutGroupContainerDlg>);
static_assert(
    std::is_same_v<UIWrapper::CurrentEventSystemIsNullHook::Handler, UIWrapper::CurrentEventSystemIsNullDlg>);

}  // namespace

UIWrapper::IsPointerOverUIHook& UIWrapper::IsPointerOverUI() {
  return State().isPointerOverUI;
}

UIWrapper::IsPointerOverUIWithParamHook& UIWrapper::IsPointerOverUIWithParam() {
  return State().isPointerOverUIWithParam;
}

UIWrapper::LocalizeTextHook& UIWrapper::LocalizeText() {
  return State().localizeText;
}

UIWrapper::GetVerticalLayoutGroupContainerHook& UIWrapper::GetVerticalLayoutGroupContainer() {
  return State().getVerticalLayoutGroupContainer;
}

UIWrapper::CurrentEventSystemIsNullHook& UIWrapper::CurrentEventSystemIsNull() {
  return State().currentEventSystemIsNull;
}

void UIWrapper::ResetState() {
  // Moved out first: a handler's captures may reach the hooks when they are destroyed.
  Hooks old = std::move(State());
  // A moved-from hook need not be empty, so fresh ones are assigned. The old handlers are
  // destroyed on return, after this assignment.
  State() = Hooks{};
}

}  // namespace RQTools
