// The rasteriser's world: a sprite lands on the pixels the camera's conversion gives, in its texture's
// colours the right way up and flipped; renderers draw by sorting layer, order in layer and distance;
// a sprite without texture draws a labelled placeholder; quads draw with their material's colour;
// hidden renderers draw nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderPass.h"
#include "platform/resources/Texture2D.h"
#include "platform/ui/Primitives.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/platform/window/RasterTestSupport.h"

namespace PlatformTests::WindowTesting {
namespace {

// Each channel is 0 or 255, so a blended or filtered pixel fails the exact comparisons below.
constexpr Color32 c_Red{255, 0, 0, 255};
constexpr Color32 c_Green{0, 255, 0, 255};
constexpr Color32 c_Blue{0, 0, 255, 255};
constexpr Color32 c_White{255, 255, 255, 255};

// A 2 x 2 texture: red bottom left, green bottom right, blue top left, white top right.
std::shared_ptr<const Platform::Texture2D> FourColours() {
  auto texture = std::make_shared<Platform::Texture2D>(2, 2, "Four");
  texture->SetPixel(0, 0, c_Red);
  texture->SetPixel(1, 0, c_Green);
  texture->SetPixel(0, 1, c_Blue);
  texture->SetPixel(1, 1, c_White);
  // Point sampling keeps each quarter of the drawn sprite one flat colour, so a test may read a
  // pixel anywhere in a quarter and not just at a texel's exact centre.
  texture->SetFilterMode(Platform::EFilterMode::Point);
  return texture;
}

// One texel stretches over the whole sprite, so a sample taken anywhere on it gives `colour`.
std::shared_ptr<const Platform::Texture2D> Solid(const Color32& colour) {
  auto texture = std::make_shared<Platform::Texture2D>(1, 1, "Solid");
  texture->SetPixel(0, 0, colour);
  return texture;
}

// A sprite of 2 x 2 world units (pixels per unit 1) at `position`.
Ref<Platform::SpriteRenderer> MakeSprite(const std::string& name, const Vector3& position,
                                         std::shared_ptr<const Platform::Texture2D> texture) {
  ObjectRef object = Scene::CreateObject(name);
  object->SetLocalPosition(position);
  Ref<Platform::SpriteRenderer> renderer = object->AddScript<Platform::SpriteRenderer>();
  // Two units wide and high around `position`, so the edges lie one unit from the centre: the
  // tests read 0.5 for the middle of a quarter and 1.1 for just outside.
  renderer->SetSprite(
      std::make_shared<Platform::UI::Sprite>(name, Vector2{2.0f, 2.0f}, std::move(texture), 1.0f));
  return renderer;
}

// The four colours are those expected at the corners seen on the screen, not at the texture's own
// corners. With FlipX, for example, BottomLeft is green, which the texture holds at its bottom
// right.
struct OrientationCase {
  const char* Name;
  bool FlipX;
  bool FlipY;
  float ScaleX;
  Color32 BottomLeft, BottomRight, TopLeft, TopRight;
};

class SpriteOrientationTest : public RasterTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(SpriteOrientationTest, LandsWhereTheCameraPutsItInItsTexturesColours) {
  const OrientationCase& c = GetParam();
  const Ref<Platform::Camera> camera = MakeCamera();
  const Vector3 centre{1.0f, 2.0f, 0.0f};
  Ref<Platform::SpriteRenderer> sprite = MakeSprite("Sprite", centre, FourColours());
  sprite->SetFlipX(c.FlipX);
  sprite->SetFlipY(c.FlipY);
  // A scale of -1 mirrors the sprite through its transform with both flip flags off, and must end
  // in the same picture as FlipX.
  sprite->GameObject()->SetLocalScale({c.ScaleX, 1.0f, 1.0f});
  DrawAll();
  // The middle of each quarter of the sprite, through the game's own conversion.
  const auto at = [&](float dx, float dy) {
    // The offsets are added in world space and do not pass through the object's transform, so a
    // mirrored scale leaves the sample points where they are and only the colours change sides.
    return At(camera->WorldToScreenPoint(centre + Vector3{dx, dy, 0.0f}));
  };
  EXPECT_EQ(at(-0.5f, -0.5f), c.BottomLeft);
  EXPECT_EQ(at(0.5f, -0.5f), c.BottomRight);
  EXPECT_EQ(at(-0.5f, 0.5f), c.TopLeft);
  EXPECT_EQ(at(0.5f, 0.5f), c.TopRight);
  // Just outside its edges: the background.
  EXPECT_EQ(at(-1.1f, 0.0f), c_Background);
  // This camera shows 30 pixels to a unit (the placeholder test's 4 units are 120 pixels), so 1.1
  // lies about 3 pixels past the edge at 1, clear of rounding.
  EXPECT_EQ(at(1.1f, 0.0f), c_Background);
  EXPECT_EQ(at(0.0f, 1.1f), c_Background);
  EXPECT_EQ(at(0.0f, -1.1f), c_Background);
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, SpriteOrientationTest,
    ::testing::Values(OrientationCase{"Upright", false, false, 1.0f, c_Red, c_Green, c_Blue, c_White},
                      OrientationCase{"FlipX", true, false, 1.0f, c_Green, c_Red, c_White, c_Blue},
                      OrientationCase{"FlipY", false, true, 1.0f, c_Blue, c_White, c_Red, c_Green},
                      OrientationCase{"FlipBoth", true, true, 1.0f, c_White, c_Blue, c_Green, c_Red},
                      OrientationCase{"MirroredScale", false, false, -1.0f, c_Green, c_Red, c_White, c_Blue}),
    CaseName());

TEST_F(RasterTest, ASpriteFollowsAMovedCamera) {
  const Ref<Platform::Camera> camera = MakeCamera();
  // The sprite is now one unit right of and one below the camera's axis, at another zoom. The
  // expected points come from the same camera, so they need no change when these numbers do.
  camera->GameObject()->SetLocalPosition({-2.0f, 1.0f, -10.0f});
  camera->SetOrthographicSize(2.5f);
  const Vector3 centre{-1.0f, 0.0f, 0.0f};
  MakeSprite("Sprite", centre, FourColours());
  DrawAll();
  // Two opposite quarters are enough to notice a flip: mirrored in x alone, this point would be
  // green and the next one blue.
  EXPECT_EQ(At(camera->WorldToScreenPoint(centre + Vector3{-0.5f, -0.5f, 0.0f})), c_Red);
  EXPECT_EQ(At(camera->WorldToScreenPoint(centre + Vector3{0.5f, 0.5f, 0.0f})), c_White);
}

// A turned sprite: its texture turns with it, a quarter turn (still an upright box on the screen) and
// an eighth (a diamond).
struct TurnCase {
  const char* Name;
  float Degrees;
};

class SpriteTurnTest : public RasterTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(SpriteTurnTest, ItsTextureTurnsWithIt) {
  const Ref<Platform::Camera> camera = MakeCamera();
  const Vector3 centre{0.0f, 1.0f, 0.0f};
  Ref<Platform::SpriteRenderer> sprite = MakeSprite("Sprite", centre, FourColours());
  // A quaternion takes half the angle, in radians, hence 360 and not 180. For 90 degrees half is
  // about 0.785, and both sine and cosine are about 0.707.
  const float half = GetParam().Degrees * 3.14159265f / 360.0f;
  sprite->GameObject()->SetLocalRotation({0.0f, 0.0f, std::sin(half), std::cos(half)});
  DrawAll();
  // Each quarter's middle, turned as the object is.
  const auto at = [&](float dx, float dy) {
    // The sample points go through the object's own transform, so the expected colours are the
    // same for every angle. At 90 degrees the local point (-0.5, -0.5) turns to (0.5, -0.5), lands
    // at world (0.5, 0.5) with this centre, and must still be red.
    return At(camera->WorldToScreenPoint(sprite->GameObject()->TransformPoint({dx, dy, 0.0f})));
  };
  EXPECT_EQ(at(-0.5f, -0.5f), c_Red);
  EXPECT_EQ(at(0.5f, -0.5f), c_Green);
  EXPECT_EQ(at(-0.5f, 0.5f), c_Blue);
  EXPECT_EQ(at(0.5f, 0.5f), c_White);
  // Local (1.2, 1.2) is past the corner at (1, 1) on both axes, so it is outside the sprite
  // however far it is turned.
  EXPECT_EQ(at(1.2f, 1.2f), c_Background);
}

INSTANTIATE_TEST_SUITE_P(Turns, SpriteTurnTest,
                         ::testing::Values(TurnCase{"Quarter", 90.0f}, TurnCase{"Eighth", 45.0f},
                                           TurnCase{"Backwards", -30.0f}),
                         CaseName());

// Three overlapping sprites made red, green, blue (in that scene order) with a sorting layer, an order
// in layer and a depth each; the one on top shows.
struct OrderCase {
  const char* Name;
  // Sorting layer, order in layer and world z, in that order. A smaller z is nearer to the camera,
  // as NearerOnTopWhenTied shows with red at -1.
  std::tuple<int, int, float> Red, Green, Blue;
  Color32 Top;
};

class SpriteOrderTest : public RasterTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SpriteOrderTest, DrawsByLayerThenOrderThenDistance) {
  const OrderCase& c = GetParam();
  const Ref<Platform::Camera> camera = MakeCamera();
  const auto make = [](const char* name, const Color32& colour, const std::tuple<int, int, float>& sort) {
    // The three sprites share x and y and differ only in z, so all of them cover the one pixel
    // that is read at the end.
    Ref<Platform::SpriteRenderer> sprite = MakeSprite(name, {0.0f, 0.0f, std::get<2>(sort)}, Solid(colour));
    sprite->SetSortingLayer(std::get<0>(sort));
    sprite->SetSortingOrder(std::get<1>(sort));
  };
  make("Red", c_Red, c.Red);
  make("Green", c_Green, c.Green);
  make("Blue", c_Blue, c.Blue);
  DrawAll();
  EXPECT_EQ(At(camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f})), c.Top);
}

// In each case but the first, the winner would lose by some weaker rule. HigherLayerOnTop gives
// red layer 1 and order 0 against orders 5 and 9, so the layer is compared before the order.
// OrderBeatsDistance puts red farthest away at z 2, yet its order 1 wins. NearerOnTopWhenTied
// makes red first, so scene order alone would show blue. Only a full tie falls back to scene
// order, with the last one made on top.
INSTANTIATE_TEST_SUITE_P(
    Orders, SpriteOrderTest,
    ::testing::Values(OrderCase{"SceneOrderLastOnTop", {0, 0, 0.0f}, {0, 0, 0.0f}, {0, 0, 0.0f}, c_Blue},
                      OrderCase{"HigherLayerOnTop", {1, 0, 0.0f}, {0, 5, 0.0f}, {0, 9, 0.0f}, c_Red},
                      OrderCase{"HigherOrderOnTop", {0, 0, 0.0f}, {0, 3, 0.0f}, {0, 2, 0.0f}, c_Green},
                      OrderCase{"NegativeLayerBelow", {0, 0, 0.0f}, {-1, 9, 0.0f}, {-1, 0, 0.0f}, c_Red},
                      OrderCase{"NearerOnTopWhenTied", {0, 0, -1.0f}, {0, 0, 0.0f}, {0, 0, 1.0f}, c_Red},
                      OrderCase{"OrderBeatsDistance", {0, 1, 2.0f}, {0, 0, -1.0f}, {0, 0, 0.0f}, c_Red}),
    CaseName());

TEST_F(RasterTest, ASpriteWithoutTextureDrawsALabelledPlaceholderOfItsSize) {
  const Ref<Platform::Camera> camera = MakeCamera();
  // 4 x 2 world units: 120 x 60 pixels, centred on the screen's middle.
  ObjectRef object = Scene::CreateObject("Placeholder");
  object->AddScript<Platform::SpriteRenderer>()->SetSprite(
      std::make_shared<Platform::UI::Sprite>("Bench", Vector2{4.0f, 2.0f}, nullptr, 1.0f));
  DrawAll();
  const Vector3 low = camera->WorldToScreenPoint({-2.0f, -1.0f, 0.0f});
  const Vector3 high = camera->WorldToScreenPoint({2.0f, 1.0f, 0.0f});
  // The casts cut the corners to whole pixels, so the checks below keep one pixel away from the
  // box's edges on either side.
  const int x0 = static_cast<int>(low.x), y0 = static_cast<int>(low.y);
  const int x1 = static_cast<int>(high.x), y1 = static_cast<int>(high.y);
  const auto isBackground = [](const Color32& c) { return c == c_Background; };
  // Every pixel of its box is drawn, nothing around it.
  EXPECT_EQ(Count(x0 + 1, y0 + 1, x1 - 1, y1 - 1, isBackground), 0);
  // The upper bounds of Count are exclusive: rows 0 to y0 - 2 make y0 - 1 full rows, and each of
  // their pixels must be background. The next check does the same for the rows above the box.
  EXPECT_EQ(Count(0, 0, c_Width, y0 - 1, isBackground), c_Width * (y0 - 1));
  EXPECT_EQ(Count(0, y1 + 1, c_Width, c_Height, isBackground), c_Width * (c_Height - y1 - 1));
  // The outline, the fill and the label's pixels: more than two colours, the brightest in the middle.
  std::set<std::tuple<int, int, int>> colours;
  // The set folds equal colours together, so its size is the number of different colours in the
  // box; alpha is left out.
  for (int y = y0 + 1; y < y1 - 1; ++y)
    for (int x = x0 + 1; x < x1 - 1; ++x)
      colours.insert({At(x, y).r, At(x, y).g, At(x, y).b});
  EXPECT_GT(colours.size(), 2u);
  const Color32 edge = At(x0, (y0 + y1) / 2);
  // Four pixels in from the corner is past the outline and still clear of the label in the middle,
  // so this pixel is plain fill.
  const Color32 fill = At(x0 + 4, y0 + 4);
  // With the same four pixels taken off each side the outline is not counted, and whatever differs
  // from the fill belongs to the label. Of the roughly 112 x 52 pixels left, more than 20 must
  // differ, a low bar that does not depend on the exact glyph shapes.
  const int label = Count(x0 + 4, y0 + 4, x1 - 4, y1 - 4, [&](const Color32& c) { return c != fill; });
  EXPECT_NE(edge, fill);
  EXPECT_GT(label, 20);
}

TEST_F(RasterTest, AQuadDrawsInItsMaterialsColour) {
  const Ref<Platform::Camera> camera = MakeCamera();
  ObjectRef quad = Platform::UI::Primitives::CreateQuad();
  // Scaled by 2 the quad reaches one unit from its centre, so 0.9 is inside and 1.1 outside. If
  // the scale were ignored, the points at 0.9 would show background.
  quad->SetLocalScale({2.0f, 2.0f, 1.0f});
  auto material = std::make_shared<Platform::Material>("Blue");
  // The material's channels run from 0 to 1, and 1.0 must come out as the byte 255 for the exact
  // match with c_Blue.
  material->SetColor("_Color", {0.0f, 0.0f, 1.0f, 1.0f});
  quad->GetScript<Platform::MeshRenderer>()->SetSharedMaterial(material);
  DrawAll();
  EXPECT_EQ(At(camera->WorldToScreenPoint({0.9f, 0.9f, 0.0f})), c_Blue);
  EXPECT_EQ(At(camera->WorldToScreenPoint({-0.9f, -0.9f, 0.0f})), c_Blue);
  EXPECT_EQ(At(camera->WorldToScreenPoint({1.1f, 0.0f, 0.0f})), c_Background);
}

// Each way a renderer is hidden, and it draws nothing.
enum class EHide { InactiveObject, InactiveParent, DisabledRenderer, CulledLayer };

class HiddenSpriteTest : public RasterTest, public ::testing::WithParamInterface<EHide> {};

TEST_P(HiddenSpriteTest, DrawsNothing) {
  const Ref<Platform::Camera> camera = MakeCamera();
  ObjectRef parent = Scene::CreateObject("Parent");
  Ref<Platform::SpriteRenderer> sprite = MakeSprite("Sprite", {}, Solid(c_Red));
  // Every case has the parent, so the cases differ only in what the switch does.
  sprite->GameObject()->SetParent(parent);
  switch (GetParam()) {
    case EHide::InactiveObject:
      sprite->GameObject()->SetActive(false);
      break;
    case EHide::InactiveParent:
      // The sprite's own active state is left alone here; it must be hidden through its parent.
      parent->SetActive(false);
      break;
    case EHide::DisabledRenderer:
      sprite->SetEnabled(false);
      break;
    case EHide::CulledLayer:
      sprite->GameObject()->SetLayer(5);
      // The mask has a bit for each layer. Clearing only bit 5 leaves the camera drawing every
      // layer but the sprite's.
      camera->SetCullingMask(~(1 << 5));
      break;
  }
  DrawAll();
  // The whole screen is counted, so a sprite drawn in the wrong place or as a placeholder would
  // fail as well.
  EXPECT_EQ(Count(0, 0, c_Width, c_Height, [](const Color32& c) { return c != c_Background; }), 0);
}

INSTANTIATE_TEST_SUITE_P(Hides, HiddenSpriteTest,
                         ::testing::Values(EHide::InactiveObject, EHide::InactiveParent,
                                           EHide::DisabledRenderer, EHide::CulledLayer));

TEST_F(RasterTest, InstalledAsTheRenderPassRasterizerItDrawsEachFrame) {
  const Ref<Platform::Camera> camera = MakeCamera();
  MakeSprite("Sprite", {}, Solid(c_Green));
  // The other tests draw through DrawAll; here the frame's own render pass calls the rasteriser.
  // The lambda keeps a pointer to the fixture, so it may be called only while this test object
  // lives.
  Platform::RenderPass::SetRasterizer(
      [this](const Platform::Camera& c, Platform::RenderTexture* t) { m_Rasterizer->Draw(c, t); });
  Platform::Headless::Step();
  // SDL queues draw commands, and the flush carries them out before the pixels are read.
  SDL_RenderFlush(m_Renderer);
  EXPECT_EQ(At(camera->WorldToScreenPoint({})), c_Green);
  EXPECT_EQ(At(0, 0), c_Background);
}

}  // namespace
}  // namespace PlatformTests::WindowTesting
