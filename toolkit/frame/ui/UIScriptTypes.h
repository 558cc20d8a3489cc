#pragma once
// UIScriptTypes: registers the interface bridge's scene scripts with the engine's script types, so
// that scenes and interface templates can name them and clones can copy them (static).
//
// - "RQTools.TextLocalizer": field "m_OverridenTextId" (text); a clone copies it.
// - "RQTools.RQDropdown": fields "m_StartOpened" (bool) and "m_Container" (object); a clone copies
//   the flag, and a container that is the dropdown's own object or lies below it becomes the clone's
//   copy of it (the clone drives its own container); a container elsewhere is shared as it is. The
//   run-time state is not copied: a clone starts closed and applies m_StartOpened when it starts.
// The platform's reset keeps only its own types, so the program calls Register at start-up and tests
// after each reset. Registering again replaces the entries. Main thread only.

namespace RQTools {

class UIScriptTypes {
 public:
  UIScriptTypes() = delete;

  static void Register();
};

}  // namespace RQTools
