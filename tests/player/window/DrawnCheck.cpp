/*
 * Decides whether a captured window frame shows a sprite or interface image where the scene state
 * places it, by reading pixels at chosen screen points. The two public checks work out the
 * object's screen rectangle and store it in the result, then pass that result to a picture
 * comparison or a placeholder comparison. Both comparisons read the rectangle from the result and
 * add their counts to it, so it must be set first. Points stay in screen coordinates until a pixel
 * is read, when they are scaled to the frame's size.
 */
#include "tests/player/window/DrawnCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace RQTest {

namespace {

using Platform::Color;
using Platform::Color32;
using Platform::Rect;
using Platform::Vector2;
using Platform::Window::WindowImage;

// Points compared across the rectangle, per side.
constexpr int c_Grid = 7;
// Levels a channel may lie outside the neighbouring texels' range (filtering, rounding, the tint's
// 8-bit form).
constexpr int c_Tolerance = 24;
// A texel at least this opaque shows itself, not what lies behind it.
constexpr int c_Opaque = 250;
// A placeholder's outline is one saturated colour: its channels this far apart at least.
constexpr int c_Saturated = 150;

// The bounds start inverted, so the first colour added sets both ends, and a range with nothing
// added holds no colour.
struct Range {
  int Low[3] = {255, 255, 255};
  int High[3] = {0, 0, 0};

  void Add(int r, int g, int b) {
    const int rgb[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
      Low[i] = std::min(Low[i], rgb[i]);
      High[i] = std::max(High[i], rgb[i]);
    }
  }
  // Alpha is ignored. With reds from 100 to 140 added, a drawn red from 76 to 164 is accepted.
  bool Holds(Color32 drawn) const {
    const int rgb[3] = {drawn.r, drawn.g, drawn.b};
    for (int i = 0; i < 3; ++i)
      if (rgb[i] < Low[i] - c_Tolerance || rgb[i] > High[i] + c_Tolerance) return false;
    return true;
  }
};

// Clamping comes first, so a tint above 1 stays at 255; 0.5 gives 127.5, which rounds to 128.
int Level(float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

std::string Describe(Color32 colour) {
  return "(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " + std::to_string(colour.b) + ", " +
         std::to_string(colour.a) + ")";
}

// The tinted colours of the texels around the picture's point `uv` (0..1 from the bottom left);
// false when one of them lets what lies behind show.
bool TexelRange(const Platform::Texture2D& texture, const Color& tint, Vector2 uv, Range& range) {
  const int width = texture.Width(), height = texture.Height();
  // Besides having no texel to read, an empty texture would give the clamps below an upper bound
  // under their lower one.
  if (width < 1 || height < 1) return false;
  // A uv of exactly 1 would index one past the end: with 64 texels it gives 64, which is clamped
  // to 63.
  const int cx = std::clamp(static_cast<int>(std::floor(uv.x * static_cast<float>(width))), 0, width - 1);
  const int cy = std::clamp(static_cast<int>(std::floor(uv.y * static_cast<float>(height))), 0, height - 1);
  // At the picture's border the clamped neighbours repeat the edge texels, which leaves the range
  // unchanged.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const Color32 texel = texture.GetPixel(std::clamp(cx + dx, 0, width - 1), std::clamp(cy + dy, 0, height - 1));
      // One see-through neighbour is enough to reject the point, since filtering may blend it into
      // the drawn pixel. The range may be partly filled by then, so the caller must drop it.
      if (texel.a < c_Opaque) return false;
      range.Add(Level(texel.r / 255.0f * tint.r), Level(texel.g / 255.0f * tint.g), Level(texel.b / 255.0f * tint.b));
    }
  }
  return true;
}

// The frame's pixel that shows a screen point: the frame is the window's size, the screen larger by the
// window's screen scale.
Vector2 FramePoint(const WindowImage& image, Vector2 point) {
  const float width = static_cast<float>(Platform::Screen::Width());
  const float height = static_cast<float>(Platform::Screen::Height());
  // Without a screen size there is no scale to apply, and the division below would be by zero.
  if (width <= 0.0f || height <= 0.0f) return point;
  // On a screen 1080 wide with a frame 540 wide, x 300.5 becomes 150.25, which is pixel 150 once
  // floored.
  return {point.x * static_cast<float>(image.Width) / width, point.y * static_cast<float>(image.Height) / height};
}

// The upper bounds are exclusive, so a point accepted here floors to a column of at most Width - 1
// and a row of at most Height - 1.
bool Inside(const WindowImage& image, Vector2 point) {
  const Vector2 pixel = FramePoint(image, point);
  return pixel.x >= 0.0f && pixel.y >= 0.0f && pixel.x < static_cast<float>(image.Width) &&
         pixel.y < static_cast<float>(image.Height);
}

// There is no bounds check here: callers test the same point with Inside first.
Color32 Drawn(const WindowImage& image, Vector2 point) {
  const Vector2 pixel = FramePoint(image, point);
  return image.At(static_cast<int>(std::floor(pixel.x)), static_cast<int>(std::floor(pixel.y)));
}

// The clicked point, then a grid over the rectangle.
std::vector<Vector2> Samples(const Rect& rect, Vector2 point) {
  std::vector<Vector2> samples{point};
  // Points sit at the centres of the cells, off the rectangle's edges: a width of 70 gives offsets
  // 5, 15 and so on up to 65.
  for (int row = 0; row < c_Grid; ++row)
    for (int column = 0; column < c_Grid; ++column)
      samples.push_back({rect.x + rect.width * (static_cast<float>(column) + 0.5f) / c_Grid,
                         rect.y + rect.height * (static_cast<float>(row) + 0.5f) / c_Grid});
  return samples;
}

// The picture (or, texture null, a plain colour) drawn over the rectangle.
void ComparePicture(const WindowImage& image, const Platform::Texture2D* texture, const Color& tint, bool flipX,
                    bool flipY, Vector2 point, DrawnCheck& check) {
  // Returning with nothing compared makes the check fail, as Passed needs at least three compared
  // points.
  if (tint.a < 0.99f) {
    check.Detail = "its colour lets what lies behind show";
    return;
  }
  const Rect& rect = check.Screen;
  for (const Vector2& sample : Samples(rect, point)) {
    // The clicked point may lie outside the rectangle, and grid points may fall outside the frame
    // when the object is partly off the screen.
    if (!rect.Contains(sample) || !Inside(image, sample)) continue;
    Vector2 uv{(sample.x - rect.x) / rect.width, (sample.y - rect.y) / rect.height};
    if (flipX) uv.x = 1.0f - uv.x;
    if (flipY) uv.y = 1.0f - uv.y;
    Range range;
    if (texture != nullptr) {
      // Skipped before the count goes up, so see-through points do not weigh on the share of
      // matches.
      if (!TexelRange(*texture, tint, uv, range)) continue;
    } else {
      // A plain colour has no neighbours to span, so only the tolerance gives it any width.
      range.Add(Level(tint.r), Level(tint.g), Level(tint.b));
    }
    ++check.Compared;
    const Color32 drawn = Drawn(image, sample);
    if (range.Holds(drawn)) {
      ++check.Matched;
    } else if (check.Detail.empty()) {
      // Only the first mismatch is kept. Detail can therefore be filled on a check that still
      // passes, as Passed looks at the counts alone.
      check.Detail = "at (" + std::to_string(sample.x) + ", " + std::to_string(sample.y) + ") the window shows " +
                     Describe(drawn) + ", the picture (" + std::to_string(range.Low[0]) + ".." +
                     std::to_string(range.High[0]) + ", " + std::to_string(range.Low[1]) + ".." +
                     std::to_string(range.High[1]) + ", " + std::to_string(range.Low[2]) + ".." +
                     std::to_string(range.High[2]) + ")";
    }
  }
}

// The spread between the strongest and weakest channel decides: (255, 0, 255) spreads 255 and
// counts, (120, 110, 100) spreads 20 and does not.
bool Saturated(Color32 colour) {
  return std::max({colour.r, colour.g, colour.b}) - std::min({colour.r, colour.g, colour.b}) >= c_Saturated;
}

bool Near(Color32 a, Color32 b) {
  return std::abs(a.r - b.r) <= c_Tolerance && std::abs(a.g - b.g) <= c_Tolerance && std::abs(a.b - b.b) <= c_Tolerance;
}

// The placeholder's outline: along each edge, within a pixel of it, one saturated colour.
void ComparePlaceholder(const WindowImage& image, DrawnCheck& check) {
  check.Placeholder = true;
  const Rect& rect = check.Screen;
  std::vector<std::vector<Vector2>> windows;  // per edge point, the pixels across the edge
  for (int i = 0; i < c_Grid; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / c_Grid;
    const float x = rect.x + rect.width * t, y = rect.y + rect.height * t;
    std::vector<Vector2> bottom, top, left, right;
    // Three positions across each edge absorb rounding: for a bottom edge at y 100 they are 99.5,
    // 100.5 and 101.5.
    for (int d = -1; d <= 1; ++d) {
      const float off = static_cast<float>(d);
      bottom.push_back({x, rect.y + 0.5f + off});
      top.push_back({x, rect.YMax() - 0.5f + off});
      left.push_back({rect.x + 0.5f + off, y});
      right.push_back({rect.XMax() - 0.5f + off, y});
    }
    windows.insert(windows.end(), {bottom, top, left, right});
  }
  // The first saturated pixel met sets the colour that every later edge point must come near, so
  // edges of differing colours do not add up to an outline.
  std::optional<Color32> outline;
  for (const std::vector<Vector2>& window : windows) {
    bool inside = false;
    for (const Vector2& pixel : window) inside = inside || Inside(image, pixel);
    // An edge point whose positions all lie outside the frame is not counted against the outline.
    if (!inside) continue;
    ++check.Compared;
    bool matched = false;
    for (const Vector2& pixel : window) {
      if (!Inside(image, pixel)) continue;
      const Color32 drawn = Drawn(image, pixel);
      if (!Saturated(drawn)) continue;
      if (!outline) outline = drawn;
      if (Near(drawn, *outline)) matched = true;
    }
    if (matched) ++check.Matched;
  }
  // The same two-thirds share as in Passed, kept in integers: of 28 edge points, 19 are enough (57
  // against 56) and 18 are not.
  if (check.Matched * 3 < check.Compared * 2)
    check.Detail = "no placeholder outline of one saturated colour along its edges";
}

}  // namespace

DrawnCheck CheckSprite(const WindowImage& image, const Platform::Camera& camera, const Platform::SpriteRenderer& sprite,
                       Vector2 point) {
  DrawnCheck check;
  const Platform::ObjectRef object = sprite.GameObject();
  const std::shared_ptr<const Platform::UI::Sprite>& shown = sprite.GetSprite();
  check.What = object ? object->Name() : "?";
  if (!object || !shown) {
    check.Detail = "it shows no sprite";
    return check;
  }
  const Vector2 half{shown->WorldSize().x * 0.5f, shown->WorldSize().y * 0.5f};
  // Inverted limits, so that the first projected corner replaces all four.
  float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f;
  for (const Vector2& corner : {Vector2{-half.x, -half.y}, Vector2{half.x, -half.y}, Vector2{half.x, half.y},
                                Vector2{-half.x, half.y}}) {
    // All four corners are projected because the object may be rotated; the result is the upright
    // box around them.
    const Platform::Vector3 screen = camera.WorldToScreenPoint(object->TransformPoint({corner.x, corner.y, 0.0f}));
    left = std::min(left, screen.x);
    right = std::max(right, screen.x);
    bottom = std::min(bottom, screen.y);
    top = std::max(top, screen.y);
  }
  check.Screen = {left, bottom, right - left, top - bottom};
  check.PointInside = check.Screen.Contains(point);
  // Holding the shared pointer keeps the texture alive while the comparison uses it as a raw
  // pointer.
  const std::shared_ptr<const Platform::Texture2D> texture = shown->Texture();
  if (texture)
    ComparePicture(image, texture.get(), sprite.GetColor(), sprite.FlipX(), sprite.FlipY(), point, check);
  else
    ComparePlaceholder(image, check);
  return check;
}

DrawnCheck CheckImage(const WindowImage& image, const Platform::UI::Image& control, Vector2 point) {
  DrawnCheck check;
  const Platform::ObjectRef object = control.GameObject();
  check.What = object ? object->Name() : "?";
  const Platform::Ref<Platform::UI::RectTransform> rect =
      object ? Platform::UI::RectTransform::Of(*object) : Platform::Ref<Platform::UI::RectTransform>{};
  if (!rect) {
    check.Detail = "it has no RectTransform";
    return check;
  }
  check.Screen = rect->ScreenRect();
  // A filled image covers its rectangle from the left edge.
  if (control.Type() == Platform::UI::Image::EType::Filled)
    check.Screen.width *= std::clamp(control.FillAmount(), 0.0f, 1.0f);
  // Tested after the fill has narrowed the rectangle, so a point on the unfilled part counts as
  // outside: 200 wide at a fill of 0.25 leaves 50.
  check.PointInside = check.Screen.Contains(point);
  const std::shared_ptr<const Platform::UI::Sprite>& sprite = control.GetSprite();
  const std::shared_ptr<const Platform::Texture2D> texture = sprite ? sprite->Texture() : nullptr;
  // An image with no sprite at all is a plain coloured rectangle and goes to the picture
  // comparison with a null texture; only a sprite lacking its texture is expected to show a
  // placeholder.
  if (sprite && !texture)
    ComparePlaceholder(image, check);
  else
    ComparePicture(image, texture.get(), control.GetColor(), false, false, point, check);
  return check;
}

}  // namespace RQTest
