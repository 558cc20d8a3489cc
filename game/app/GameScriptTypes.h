#pragma once
// GameScriptTypes: registers the game's scene scripts with the engine's script types, so that scenes
// and interface templates can name them ("DEZuri.MainSave", "DEZuri.DC_Launcher", ...) with their
// fields, and clones copy those fields.
//
// The platform's reset keeps only its own types, so the program registers at start-up (after the
// toolkit's registrations, BuiltInCreators.h) and tests after each reset; registering again replaces
// the entries. The fields of each type are listed at its own registration (its header says which).
// Nothing is held here. Main thread only.

namespace DEZuri {

class GameScriptTypes {
 public:
  GameScriptTypes() = delete;

  static void Register();
};

}  // namespace DEZuri
