#pragma once
// Engine: the frame sequence and the application events, driven by a backend's main loop (the
// headless one: Headless::Step).
//
// One frame, in this order:
//  0. the clocks advance (Time.h);
//  1. the backend latches the frame's input;
//  2. zero or more physics steps, each running OnPhysicsStep on every script that takes frame calls;
//  3. OnBegin for the woken scripts that have not begun and are now enabled and active (a script woken
//     during this pass begins in it too);
//  4. OnFrame, 5. OnLateFrame, then OnGUI, then (editor only) OnDrawGizmos;
//  6. end of frame: the deferred destructions (and those they cause), then a pending scene load;
//     then a requested quit.
// Steps 2 to 5 reach, in wake order, the enabled scripts of objects active in the hierarchy that have
// had their OnBegin; each pass walks the scripts woken before it began (see World.h).
//
// Quit: OnAppQuit to the woken scripts of active objects, then every remaining tree of the loaded
// and the kept scene is destroyed (OnDeactivated/OnRemoved as usual); pending destructions and loads
// are dropped. Frames may still be run afterwards; they find an empty world.
//
// A frame, a quit or a reset cannot start from inside a callback: the call is refused with an error
// line (a quit is then carried out at the end of the frame instead).

namespace Platform {

class Engine {
 public:
  static void RunFrame(float unscaledDelta);

  static void SendAppPause(bool paused);
  static void SendAppFocus(bool focused);

  // Quits now; from inside a frame or callback, at the end of the frame.
  static void Quit();
  // Quits at the end of the current frame, or of the next one between frames.
  static void RequestQuit() noexcept;
  static bool HasQuit() noexcept;

  // True while a frame, a callback or any engine operation that may call back is running.
  static bool IsBusy() noexcept;

  // Back to the boot state: no objects (dropped without callbacks), the boot scene, an empty scene
  // registry, no resources, no data-asset readers, only the platform's own script types, clocks at 0,
  // the default random seed, nothing pending. Refused inside a callback.
  static void Reset();
};

}  // namespace Platform
