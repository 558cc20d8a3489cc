#pragma once
// Canvas: the script that makes its object the root of an interface tree laid out on the screen.
//
// Invariants: a root canvas (no canvas at or above its object's parent) covers the whole screen: its
// RectTransform's rect is the screen in pixels, whatever its anchors, in both render modes. A camera
// canvas is seen through its camera; nothing is drawn, so that camera only matters to those who convert
// points through it (the event camera). A canvas is enabled when its script is enabled on an object
// active in the hierarchy and every canvas above it is enabled too; only graphics of enabled canvases
// are hit, in the order of their root canvas's sort order, higher first. Everything is computed on each
// call; nothing is cached.
// Ownership: a script like any other. Main thread only. Failures: none are reported.

#include <vector>

#include "platform/base/Ref.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Script.h"
#include "platform/ui/UIEvent.h"

namespace Platform::UI {

class Canvas : public Script {
  PLATFORM_UI_TYPE_NAME(Canvas)

 public:
  enum class ERenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

  Canvas() = default;

  ERenderMode RenderMode() const noexcept { return m_RenderMode; }
  void SetRenderMode(ERenderMode mode) noexcept { m_RenderMode = mode; }
  // The camera of a camera canvas (set as the object that carries it; its first Camera script).
  Ref<Camera> WorldCamera() const;
  void SetWorldCamera(ObjectRef cameraObject) { m_CameraObject = std::move(cameraObject); }
  int SortingOrder() const noexcept { return m_SortingOrder; }
  void SetSortingOrder(int order) noexcept { m_SortingOrder = order; }

  // No canvas stands above this one.
  bool IsRootCanvas() const;
  // The top canvas of this one's chain (itself for a root canvas).
  Ref<Canvas> RootCanvas() const;
  // Enabled and active, and so is every canvas above.
  bool IsEnabledInHierarchy() const;
  // The camera points are seen through: none for an overlay canvas or a camera canvas without camera.
  Ref<Camera> EventCamera() const;

  // The nearest canvas at or above `object` (enabled or not); empty when there is none.
  static Ref<Canvas> NearestCanvas(const ::Platform::GameObject& object);
  // The root canvases of the scenes (loaded scene first, then the kept one), each tree depth first.
  static std::vector<Ref<Canvas>> RootCanvases();
  // Runs the layout pass now (LayoutPass.h), as the engine does after the late frame.
  static void ForceUpdateCanvases();

 private:
  ERenderMode m_RenderMode = ERenderMode::ScreenSpaceOverlay;
  ObjectRef m_CameraObject;
  int m_SortingOrder = 0;
};

}  // namespace Platform::UI
