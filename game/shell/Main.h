#pragma once
// Main: the game's application object. For now only its static facts: the start states the launch
// settings choose from, the store market, the phone flag, the resource folders of the asset manager,
// and the screen ratio that scales the interface.
//
// Invariants: ScreenSizeRatio is the current screen's width over its height, clamped to [1, 2] (a
// portrait screen gives 1), read from the platform on each call. Market is Default until the
// application object carries a market of its own; IsSmartPhone is always true.
// Ownership: nothing is held. Main thread only.
// Failures: none.

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

// The state the application starts in; Game is the only one start-up handles.
RQ_ENUM(DEZuri, EStartState, int, Game = 0)

// The store the build is published on; its name is reported to analytics at start-up.
RQ_ENUM(DEZuri, EMarket, int, Default = 0, Count = 1)

// The folder ids the asset manager knows: UI is "UI", Piece is "Game/Piece".
RQ_ENUM(DEZuri, EResourcePath, int, UI = 0, Piece = 1)

class Main {
  RQ_TYPE_NAME(DEZuri, Main)

 public:
  Main() = delete;

  // Screen width / height, clamped to [1, 2]: the scale of the interface's scalable parts.
  static float ScreenSizeRatio();
  static EMarket Market();
  // The game runs on phones: the advertising front adds its phone network wrapper on it.
  static bool IsSmartPhone();
};

}  // namespace DEZuri
