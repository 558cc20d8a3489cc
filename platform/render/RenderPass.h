#pragma once
// RenderPass: the frame's drawing of the cameras, and the pluggable rasteriser that does the drawing.
//
// Invariants: a render sends OnPreCull and OnPreRender to the scripts of the camera's object, has the
// rasteriser draw the camera into its target (its TargetTexture, created first, or the screen when it
// has none), records the render with the backend (Backend::RecordRender), then sends OnPostRender.
// Ownership: the rasteriser is class-wide; ResetRasterizer (the engine's reset) puts the default back.
// Main thread only.
// Failures: none; an empty rasteriser counts as the default.

#include <functional>

#include "platform/render/Camera.h"
#include "platform/resources/RenderTexture.h"

namespace Platform {

class RenderPass {
 public:
  // Draws `camera` into `target` (null: the screen).
  using Rasterizer = std::function<void(const Camera& camera, RenderTexture* target)>;

  // Renders every camera of Camera::AllCameras(), in that order; the engine calls it at step 5, after
  // the layout pass and before OnGUI.
  static void Run();
  // One render of `camera`, as above (Camera::Render).
  static void RenderCamera(Camera& camera);

  static void SetRasterizer(Rasterizer rasterizer);
  static void ResetRasterizer();
  // The default rasteriser: a target of a camera that clears with Skybox or SolidColor is filled with
  // its background colour; Depth and Nothing leave the colours; the screen is not kept.
  static void ClearOnly(const Camera& camera, RenderTexture* target);
};

}  // namespace Platform
