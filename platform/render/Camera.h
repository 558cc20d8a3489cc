#pragma once
// Camera: a script that makes its object a viewpoint, and the conversions between world, viewport and
// screen points.
//
// Invariants: the camera stands at its object's world position and looks along the object's forward,
// with the object's up and right as the screen's; the object's scale plays no part. The pose, the screen,
// the settings, AllCameras() and Main() (from the engine's search kept until the object graph changes)
// are read on each call, so nothing goes stale. Screen points are pixels from the whole screen's lower
// left (PixelRect), viewport points fractions of it; in both, z is the depth along the camera's forward.
// Ownership: a script like any other, owned by the world through its object; a camera made outside
// AddScript (no object) stands at the origin, unturned. Main thread only.
// Failures: a setting out of range is refused with an error line (the camera's object as context) and
// changes nothing. The conversions log nothing and never divide by zero (a zero divisor gives 0).

#include <string_view>
#include <vector>

#include <memory>

#include "platform/base/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/resources/RenderTexture.h"
#include "platform/scene/Script.h"

namespace Platform {

// What a camera clears before it draws: the sky (the background colour here: there is no sky), the
// background colour, only the depth, or nothing.
enum class ECameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Script {
 public:
  static constexpr std::string_view c_MainCameraName = "MainCamera";
  static constexpr float c_MinDepth = 1e-5f;

  static constexpr float c_DefaultOrthographicSize = 5.0f;
  static constexpr float c_DefaultFieldOfView = 60.0f;
  static constexpr float c_DefaultNearClipPlane = 0.3f;
  static constexpr float c_DefaultFarClipPlane = 1000.0f;

  Camera() = default;

  // --- The enabled cameras ----------------------------------------------------------------------------
  // The enabled Camera scripts of objects active in the hierarchy, in the order Scene::Find searches (the
  // loaded scene's roots, then the kept scene's, each tree depth first, an object's scripts before its
  // children's).
  static std::vector<Ref<Camera>> AllCameras();
  // The first of AllCameras() whose object is named c_MainCameraName (the engine has no tags). Empty when
  // no enabled camera stands on an active object of that name.
  static Ref<Camera> Main();

  // --- Projection -------------------------------------------------------------------------------------
  // Orthographic: the view is 2 * OrthographicSize() world units high and Aspect() times as wide, whatever
  // the depth. Perspective: the vertical field of view is FieldOfView() degrees, so at depth d the view is
  // 2 * d * tan(FieldOfView() / 2) high. A perspective projection divides by the depth: a point behind the
  // camera comes out mirrored through the centre, as in any engine, and a point whose depth is below
  // c_MinDepth in magnitude is projected as if it stood at depth c_MinDepth. The clip planes bound what
  // would be drawn; the conversions ignore them, and rays start on the near plane.
  // The setters check: an orthographic size, a near or a far plane must be finite and above 0, a field of
  // view finite and strictly between 0 and 180 degrees; anything else is refused with an error line and
  // changes nothing. Defaults: perspective, size 5, field of view 60, planes 0.3 and 1000.
  bool Orthographic() const noexcept { return m_Orthographic; }
  void SetOrthographic(bool orthographic) noexcept { m_Orthographic = orthographic; }
  // Half the view's height in world units, for the orthographic projection.
  float OrthographicSize() const noexcept { return m_OrthographicSize; }
  void SetOrthographicSize(float size);
  // The vertical field of view in degrees, for the perspective projection.
  float FieldOfView() const noexcept { return m_FieldOfView; }
  void SetFieldOfView(float degrees);
  float NearClipPlane() const noexcept { return m_NearClipPlane; }
  void SetNearClipPlane(float distance);
  float FarClipPlane() const noexcept { return m_FarClipPlane; }
  void SetFarClipPlane(float distance);

  // The whole screen, in pixels: (0, 0, Screen::Width(), Screen::Height()).
  Rect PixelRect() const;
  // Screen::Width() / Screen::Height().
  float Aspect() const;

  // --- Rendering --------------------------------------------------------------------------------------
  // Where the camera draws: a render target, or the screen (none, the default).
  const std::shared_ptr<RenderTexture>& TargetTexture() const noexcept { return m_TargetTexture; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) noexcept { m_TargetTexture = std::move(target); }
  // Bit n set: objects of layer n are drawn. All layers by default.
  static constexpr int c_AllLayers = -1;
  int CullingMask() const noexcept { return m_CullingMask; }
  void SetCullingMask(int mask) noexcept { m_CullingMask = mask; }
  ECameraClearFlags ClearFlags() const noexcept { return m_ClearFlags; }
  void SetClearFlags(ECameraClearFlags flags) noexcept { m_ClearFlags = flags; }
  const Color& BackgroundColor() const noexcept { return m_BackgroundColor; }
  void SetBackgroundColor(const Color& color) noexcept { m_BackgroundColor = color; }
  // Renders this camera once now, as the render pass does (RenderPass.h), enabled or not.
  void Render();

  // --- Conversions ------------------------------------------------------------------------------------
  // Screen points: pixels with the origin at the bottom left, x up to Screen::Width() and y up to
  // Screen::Height(). Viewport points: the same as fractions, (0, 0) at the bottom left to (1, 1) at the
  // top right. In both, z is the depth: the distance from the camera along its forward, negative behind
  // it. The conversions to the world take the depth from the given z, so a screen point with z = 10 maps
  // to the world point 10 units ahead.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

  // The ray through a screen or viewport point (its z is ignored): it starts on the near plane and runs
  // away from the camera with a unit direction; along the camera's forward when orthographic, away from
  // the camera's position through the point when perspective.
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

 private:
  struct Pose {
    Vector3 Position;
    Quaternion Rotation = Quaternion::Identity;
  };

  Pose ViewPose() const noexcept;
  // Half the view's height at `depth` (unclamped depth; see c_MinDepth for the projection).
  float HalfHeightAt(float depth) const noexcept;
  // The point of the camera's own space (x right, y up, z the depth) at a viewport point.
  Vector3 ViewportToLocal(const Vector3& viewport) const;
  void Refuse(std::string_view setting, float value) const;

  bool m_Orthographic = false;
  float m_OrthographicSize = c_DefaultOrthographicSize;
  float m_FieldOfView = c_DefaultFieldOfView;
  float m_NearClipPlane = c_DefaultNearClipPlane;
  float m_FarClipPlane = c_DefaultFarClipPlane;
  std::shared_ptr<RenderTexture> m_TargetTexture;
  int m_CullingMask = c_AllLayers;
  ECameraClearFlags m_ClearFlags = ECameraClearFlags::Skybox;
  Color m_BackgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
};

}  // namespace Platform
