#pragma once
// Engine: the frame sequence and the application events, driven by a backend's main loop (the headless
// one: Headless::Step). The frame's steps, in order: docs/platform.md.
//
// Invariants: steps 2 to 5 of a frame reach, in wake order, the enabled scripts of objects active in the
// hierarchy that have had their OnBegin; each pass walks the scripts woken before it began (World.h).
// Ownership: the world owns every object and script (World.h); the engine keeps only its quit flags.
// Main thread only.
// Failures: an exception escaping a callback is written to the console as one error entry (message, line
// feed, call stack; the script's object as context) and the engine goes on with the next script. A frame
// or a reset asked for inside a frame or a callback is refused with an error line; a quit asked for there
// is carried out, without a line, at the end of the frame (of the next one, outside a frame).

namespace Platform {

class Engine {
 public:
  // One frame of `unscaledDelta` real seconds; a negative or non-finite time counts as 0. In order: the
  // clocks and the audio device's mix, the input latch, the main-thread hand-over (MainThread.h), the
  // physics steps, OnBegin, OnFrame, OnLateFrame with the layout, render, GUI and (editor) debug-shape
  // passes, then the end of frame: destructions, a scene load, a quit.
  static void RunFrame(float unscaledDelta);

  // OnAppPause / OnAppFocus to the woken scripts of objects active in the hierarchy, enabled or not, in
  // wake order; repeats are delivered too.
  static void SendAppPause(bool paused);
  static void SendAppFocus(bool focused);

  // Quits now: OnAppQuit to the woken scripts of active objects, then every remaining tree of the loaded
  // and the kept scene is destroyed (OnDeactivated/OnRemoved as usual); pending destructions and loads
  // are dropped. Frames may still be run afterwards; they find an empty world. From inside a frame or a
  // callback it only asks for the quit (RequestQuit).
  static void Quit();
  // Quits at the end of the current frame, or of the next one between frames.
  static void RequestQuit() noexcept;
  // True once a quit has been carried out, until Reset.
  static bool HasQuit() noexcept;

  // True while a frame, a callback or any engine operation that may call back is running.
  static bool IsBusy() noexcept;

  // Back to the boot state: no objects and no assets (dropped without callbacks), the boot scene, an
  // empty scene registry, no resources, only the platform's data-asset reader (audio clips), no audio
  // sources or listeners (listener volume 1, no pause), only the platform's own script types (the
  // interface's among them), no test-driver actions queued for the interface, clocks at 0, the default
  // random seed with no queued draws, the default physics settings, the GUI's white colours and default
  // skin, the debug shapes' colour white and no pass open, nothing pending (nor handed to the main
  // thread). Refused inside a frame or a
  // callback, with an error line.
  static void Reset();
};

}  // namespace Platform
