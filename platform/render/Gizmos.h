#pragma once
// Gizmos: the editor's debug shapes, lines and spheres in world space, drawn in the colour set last.
//
// Invariants: shapes are taken only while a debug-shape pass is open: the engine opens one around the
// OnDrawGizmos callbacks of an editor frame (step 5, docs/platform.md), and a test may open one by hand
// with a Pass; outside a pass the drawing calls do nothing. Each shape goes to the backend
// (Backend::DrawDebugShape) with the current colour and frame count; the headless backend records them.
// Ownership: class-wide state (the colour and the depth of open passes), put back by the engine's
// reset. Main thread only.
// Failures: none; any values are passed on as given.

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace Platform {

class Gizmos {
 public:
  // White at first; opening the outermost pass sets it back to white, so a colour set in one frame never
  // leaks into the next.
  static Color GetColor() noexcept;
  static void SetColor(const Color& color) noexcept;

  static void DrawLine(const Vector3& from, const Vector3& to);
  static void DrawSphere(const Vector3& center, float radius);
  static void DrawWireSphere(const Vector3& center, float radius);

  // True while a debug-shape pass is open.
  static bool IsDrawing() noexcept;

  // Opens a debug-shape pass for its lifetime; one opened inside another is part of it.
  class Pass {
   public:
    Pass() noexcept;
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
  };

  // Back to the start: white, no pass open (the engine's reset).
  static void Reset() noexcept;
};

}  // namespace Platform
