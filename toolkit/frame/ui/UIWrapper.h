#pragma once
// UIWrapper: the five hooks through which the toolkit asks the interface layer what it cannot know
// itself (static; the toolkit does not depend on the interface package).
// Invariants: every hook is empty until the game fills it at start-up; a hook holds several handlers
// and answers with the last one's result (Hook.h). Callers test IsBound where an empty hook matters.
// The hooks are class-wide state: ResetState empties them (registered with ClassResets on first
// use). Main thread only.

#include <functional>
#include <string>

#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/frame/ui/Hook.h"

namespace RQTools {

using IsPointerOverUIDlg = std::function<bool()>;
using IsPointerOverUIWithParamDlg = std::function<bool(int pointerId)>;

class UIWrapper {
  RQ_TYPE_NAME(RQTools, UIWrapper)

 public:
  using LocalizeTextDlg = std::function<void(Platform::ObjectRef obj, const std::string& overridenTextId)>;
  using GetVerticalLayoutGroupContainerDlg = std::function<Platform::ObjectRef(Platform::ObjectRef obj)>;
  using CurrentEventSystemIsNullDlg = std::function<bool()>;

  using IsPointerOverUIHook = Hook<bool()>;
  using IsPointerOverUIWithParamHook = Hook<bool(int)>;
  using LocalizeTextHook = Hook<void(Platform::ObjectRef, const std::string&)>;
  using GetVerticalLayoutGroupContainerHook = Hook<Platform::ObjectRef(Platform::ObjectRef)>;
  using CurrentEventSystemIsNullHook = Hook<bool()>;

  UIWrapper() = default;

  // Is the mouse pointer over an interface control (the input layer's filter on desktops).
  static IsPointerOverUIHook& IsPointerOverUI();
  // Is that finger over a control (the filter on phones).
  static IsPointerOverUIWithParamHook& IsPointerOverUIWithParam();
  // Localise the text control of that object; with an empty id the control's own text serves as the
  // id (TextLocalizer).
  static LocalizeTextHook& LocalizeText();
  // The vertically laid-out container in the object or below it, or an empty handle (RQDropdown).
  static GetVerticalLayoutGroupContainerHook& GetVerticalLayoutGroupContainer();
  // No interface event dispatcher exists at the moment (the input layer).
  static CurrentEventSystemIsNullHook& CurrentEventSystemIsNull();

  // Every hook empty again, as at start-up (tests).
  static void ResetState();
};

}  // namespace RQTools
