// The rasteriser's interface: an image where its rectangle is on the screen, filled by its fill
// amount; rich text in its runs' colours inside its rectangle; a scroll view's content clipped to its
// viewport; canvases by sort order over the world; hidden objects and graphics draw nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/math/Rect.h"
#include "platform/resources/RenderTexture.h"
#include "platform/resources/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/platform/window/RasterTestSupport.h"

namespace PlatformTests::WindowTesting {
namespace {

using Platform::Rect;
namespace UI = Platform::UI;

// The same colours in both forms: floats to set on a graphic, bytes to compare with the pixels.
// The channels are only 0 or 1, so the conversion to 0 or 255 involves no rounding.
constexpr Color c_RedColour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color c_BlueColour{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color32 c_Red{255, 0, 0, 255};
constexpr Color32 c_Blue{0, 0, 255, 255};

// The interface tests' builders: a root canvas, and a child placed at screen pixels.
ObjectRef MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
  return UITesting::UITest::MakeCanvas(name, sortingOrder);
}
ObjectRef Place(const ObjectRef& parent, const std::string& name, const Rect& place) {
  return UITesting::UITest::Place(parent, name, place);
}

// Adds the image to a new child placed relative to its parent. Without a sprite it is a solid
// block of its colour, so tests can count its pixels exactly.
Ref<UI::Image> MakeImage(const ObjectRef& parent, const std::string& name, const Rect& place,
                         const Color& colour) {
  Ref<UI::Image> image = Place(parent, name, place)->AddScript<UI::Image>();
  image->SetColor(colour);
  return image;
}

// A pixel counts as drawn when it differs from the background, so a graphic in the background's
// own colour would go unnoticed.
bool IsBackground(const Color32& c) {
  return c == c_Background;
}

class InterfaceTest : public RasterTest {
 protected:
  // The upper bounds are exclusive, so a rectangle 100 wide from x 20 covers columns 20 to 119.
  // The edges are cut to whole pixels, so tests should pass whole numbers.
  int DrawnIn(const Rect& rect) const {
    return Count(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.XMax()),
                 static_cast<int>(rect.YMax()), [](const Color32& c) { return !IsBackground(c); });
  }
  // Counts the whole screen and takes away the rectangle's share. The result is meaningful only
  // for a rectangle that lies wholly on the screen.
  int DrawnOutside(const Rect& rect) const { return DrawnIn({0, 0, c_Width, c_Height}) - DrawnIn(rect); }
};

TEST_F(InterfaceTest, AnImageDrawsOnItsScreenRectangle) {
  MakeCamera();
  ObjectRef canvas = MakeCanvas();
  const Ref<UI::Image> image = MakeImage(canvas, "Image", {20, 30, 100, 40}, c_RedColour);
  DrawAll();
  const Rect screen = image->GetRectTransform()->ScreenRect();
  EXPECT_EQ(screen, (Rect{20, 30, 100, 40}));
  EXPECT_EQ(At(20, 30), c_Red);
  // The last pixel inside: 20 + 100 - 1 across and 30 + 40 - 1 up. Together with the first corner
  // and the two counts, this leaves no room for a shift or a size that is off by one.
  EXPECT_EQ(At(119, 69), c_Red);
  EXPECT_EQ(DrawnIn(screen), 100 * 40);
  EXPECT_EQ(DrawnOutside(screen), 0);
}

TEST_F(InterfaceTest, AScaledCanvasChildDrawsWhereItsRectTransformSays) {
  MakeCamera();
  ObjectRef canvas = MakeCanvas();
  ObjectRef group = Place(canvas, "Group", {10, 10, 100, 100});
  // The scale applies to the child's offset as well as to its size. Across, 10 + 20 * 0.5 = 20
  // with width 40 * 0.5 = 20; up, 10 + 10 * 2 = 30 with height 30 * 2 = 60.
  group->SetLocalScale({0.5f, 2.0f, 1.0f});
  const Ref<UI::Image> image = MakeImage(group, "Image", {20, 10, 40, 30}, c_BlueColour);
  DrawAll();
  const Rect screen = image->GetRectTransform()->ScreenRect();
  EXPECT_EQ(screen, (Rect{20, 30, 20, 60}));
  EXPECT_EQ(DrawnIn(screen), 20 * 60);
  EXPECT_EQ(DrawnOutside(screen), 0);
}

// Amount is the fill set on the image, and DrawnColumns is how many of its columns should then
// hold colour.
struct FillCase {
  const char* Name;
  UI::Image::EType Type;
  float Amount;
  int DrawnColumns;  // of the image's 100
};

class ImageFillTest : public InterfaceTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFillTest, AFilledImageDrawsItsFillAmount) {
  const FillCase& c = GetParam();
  MakeCamera();
  const Ref<UI::Image> image = MakeImage(MakeCanvas(), "Bar", {50, 100, 100, 20}, c_RedColour);
  image->SetType(c.Type);
  image->SetFillAmount(c.Amount);
  DrawAll();
  EXPECT_EQ(DrawnIn({50, 100, 100, 20}), c.DrawnColumns * 20);
  // The same count in just the leftmost columns shows that the fill is one solid block from the
  // left. For Half, both the whole bar and its first 50 columns must hold 50 * 20 = 1000 pixels.
  EXPECT_EQ(DrawnIn({50, 100, static_cast<float>(c.DrawnColumns), 20}),
            c.DrawnColumns * 20);  // from the left
  EXPECT_EQ(DrawnOutside({50, 100, 100, 20}), 0);
}

// Half an amount on a Simple or Sliced image still draws all 100 columns, because only the Filled
// type looks at it.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFillTest,
    ::testing::Values(FillCase{"Half", UI::Image::EType::Filled, 0.5f, 50},
                      FillCase{"Quarter", UI::Image::EType::Filled, 0.25f, 25},
                      FillCase{"Empty", UI::Image::EType::Filled, 0.0f, 0},
                      FillCase{"Full", UI::Image::EType::Filled, 1.0f, 100},
                      FillCase{"SimpleIgnoresTheAmount", UI::Image::EType::Simple, 0.5f, 100},
                      FillCase{"SlicedDrawnSimply", UI::Image::EType::Sliced, 0.5f, 100}),
    CaseName());

TEST_F(InterfaceTest, AnImageShowsItsSpritesTextureTinted) {
  MakeCamera();
  auto texture = std::make_shared<Platform::Texture2D>(2, 1, "Halves");
  texture->SetPixel(0, 0, Color32{255, 255, 255, 255});
  texture->SetPixel(1, 0, Color32{0, 255, 0, 255});
  // Point filtering keeps a hard edge between the two texels. Each one covers 50 columns of the
  // image, so the samples at x 25 and 75 show one texel's pure colour; smoothing could blend the
  // two.
  texture->SetFilterMode(Platform::EFilterMode::Point);
  const Ref<UI::Image> image = MakeImage(MakeCanvas(), "Image", {0, 0, 100, 50}, {1.0f, 0.0f, 1.0f, 1.0f});
  image->SetSprite(std::make_shared<UI::Sprite>("Halves", Vector2{2, 1}, texture));
  DrawAll();
  EXPECT_EQ(At(25, 25), (Color32{255, 0, 255, 255}));  // white tinted magenta
  EXPECT_EQ(At(75, 25), (Color32{0, 0, 0, 255}));      // green tinted magenta: black
}

TEST_F(InterfaceTest, AnImageWhoseSpriteHasNoTextureDrawsAPlaceholder) {
  MakeCamera();
  const Ref<UI::Image> image = MakeImage(MakeCanvas(), "Panel", {20, 20, 160, 80}, {0.2f, 0.2f, 0.2f, 1.0f});
  // This sprite is given a size but no texture, which is what makes the rasteriser fall back to
  // the placeholder.
  image->SetSprite(std::make_shared<UI::Sprite>("Panel", Vector2{16, 8}));
  DrawAll();
  // The image's colour under the placeholder's fill, then the outline and the label in the sprite's
  // own colour.
  const Color32 fill = At(30, 30);
  EXPECT_NE(fill, c_Background);
  // 0.2 * 255 = 51, so this is the image's plain colour. The fill must differ from it, or the
  // placeholder would look like an ordinary image without a sprite.
  EXPECT_NE(fill, (Color32{51, 51, 51, 255}));
  // A pixel on the left edge, halfway up, where the outline runs.
  EXPECT_NE(At(20, 60), fill);
  // The area is drawn in by four pixels on each side to keep the outline out of the count, so the
  // differing pixels that remain belong to the label.
  EXPECT_GT(Count(24, 24, 176, 96, [&](const Color32& c) { return c != fill; }), 20);
  EXPECT_EQ(DrawnOutside({20, 20, 160, 80}), 0);
}

TEST_F(InterfaceTest, RichTextDrawsItsRunsColoursInsideItsRectangle) {
  MakeCamera();
  ObjectRef object = Place(MakeCanvas(), "Label", {20, 100, 160, 60});
  const Ref<UI::RichText> text = object->AddScript<UI::RichText>();
  text->SetFontSize(20.0f);
  text->SetColor(c_BlueColour);
  // The tag colours only the first word; the rest falls back to the colour set on the text itself.
  text->SetText("<color=#FF0000>Red</color> blue");
  DrawAll();
  // Smoothed glyph edges blend with the background, so the tests look for a strong main channel
  // and weak others instead of an exact colour.
  const auto reddish = [](const Color32& c) { return c.r > 128 && c.b < 64 && c.g < 64; };
  const auto bluish = [](const Color32& c) { return c.b > 128 && c.r < 64 && c.g < 64; };
  EXPECT_GT(Count(20, 100, 180, 160, reddish), 20);
  EXPECT_GT(Count(20, 100, 180, 160, bluish), 20);
  EXPECT_EQ(DrawnOutside({20, 100, 160, 60}), 0);
  // The first line stands at the rectangle's top: its lower half holds nothing.
  EXPECT_EQ(DrawnIn({20, 100, 160, 25}), 0);
  // Red comes first on the line, blue after it.
  int firstRed = c_Width, firstBlue = c_Width;
  // Both marks start at the screen's width, meaning not found, and each shrinks to the leftmost
  // column that holds its colour. The whole rectangle is scanned because the glyphs' exact rows
  // depend on the font.
  for (int x = 20; x < 180; ++x)
    for (int y = 100; y < 160; ++y) {
      if (reddish(At(x, y))) firstRed = std::min(firstRed, x);
      if (bluish(At(x, y))) firstBlue = std::min(firstBlue, x);
    }
  EXPECT_LT(firstRed, firstBlue);
}

TEST_F(InterfaceTest, PlainTextDrawsInItsColour) {
  MakeCamera();
  ObjectRef object = Place(MakeCanvas(), "Label", {10, 200, 180, 40});
  const Ref<UI::Text> text = object->AddScript<UI::Text>();
  text->SetText("Hello");
  text->SetFontSize(18.0f);
  text->SetColor(c_RedColour);
  DrawAll();
  // Asks for more than a handful of reddish pixels without fixing a number, since the exact count
  // depends on the font's shapes.
  EXPECT_GT(Count(10, 200, 190, 240, [](const Color32& c) { return c.r > 128 && c.g < 64; }), 20);
  EXPECT_EQ(DrawnOutside({10, 200, 180, 40}), 0);
}

TEST_F(InterfaceTest, AScrollViewsContentDrawsOnlyInsideItsViewport) {
  MakeCamera();
  ObjectRef canvas = MakeCanvas();
  ObjectRef view = Place(canvas, "View", {50, 50, 100, 100});
  const Ref<UI::ScrollRect> scroll = view->AddScript<UI::ScrollRect>();
  ObjectRef viewport = Place(view, "Viewport", {10, 10, 80, 80});
  // The viewport sits 10 inside the view, so on the screen it covers 60 to 140 both ways.
  scroll->SetViewport(viewport);
  // Reaches from -40 to 360 on the screen, well past the viewport on each side, so content that
  // escapes the clip would show in the outside count.
  const Ref<UI::Image> content = MakeImage(viewport, "Content", {-100, -100, 400, 400}, c_RedColour);
  scroll->SetContent(content->GameObject());
  DrawAll();
  EXPECT_EQ(DrawnIn({60, 60, 80, 80}), 80 * 80);
  EXPECT_EQ(DrawnOutside({60, 60, 80, 80}), 0);
}

TEST_F(InterfaceTest, AScrollRectWithoutViewportClipsToItsOwnRectangle) {
  MakeCamera();
  ObjectRef view = Place(MakeCanvas(), "View", {50, 50, 100, 100});
  // No viewport is set, so the clip has to come from the scroll view's own rectangle.
  view->AddScript<UI::ScrollRect>();
  MakeImage(view, "Content", {-50, -50, 300, 300}, c_RedColour);
  ObjectRef after = Place(MakeCanvas("After"), "After", {0, 0, 10, 10});
  after->AddScript<UI::Image>()->SetColor(c_BlueColour);
  DrawAll();
  EXPECT_EQ(DrawnIn({50, 50, 100, 100}), 100 * 100);
  // The clip ends with the scroll view: a later canvas draws outside it.
  EXPECT_EQ(At(5, 5), c_Blue);
  // The only pixels outside the view are the 10 by 10 image of the later canvas; a greater count
  // would mean that the content leaked.
  EXPECT_EQ(DrawnOutside({50, 50, 100, 100}), 10 * 10);
}

TEST_F(InterfaceTest, AnOverlayCanvasDrawsOverTheWorld) {
  MakeCamera();
  auto white = std::make_shared<Platform::Texture2D>(1, 1, "White");
  white->SetPixel(0, 0, Color32{255, 255, 255, 255});
  // A sprite over the whole screen, made after the canvas: the canvas still covers it.
  MakeImage(MakeCanvas(), "Centre", {90, 140, 20, 20}, c_BlueColour);
  ObjectRef world = Scene::CreateObject("World");
  world->AddScript<Platform::SpriteRenderer>()->SetSprite(
      std::make_shared<UI::Sprite>("World", Vector2{20, 20}, white, 1.0f));
  DrawAll();
  // The middle of the blue image, which covers 90 to 110 by 140 to 160. The point (10, 10) lies
  // outside it and shows the world's white sprite, so both were drawn and the canvas came last.
  EXPECT_EQ(At(100, 150), c_Blue);
  EXPECT_EQ(At(10, 10), (Color32{255, 255, 255, 255}));
}

TEST_F(InterfaceTest, CanvasesDrawBySortOrder) {
  MakeCamera();
  // The canvases are made out of order on purpose: drawn in the order of creation, Middle would
  // cover High where they overlap.
  MakeImage(MakeCanvas("High", 5), "High", {0, 0, 50, 50}, c_RedColour);
  MakeImage(MakeCanvas("Low", -1), "Low", {0, 0, 50, 50}, c_BlueColour);
  MakeImage(MakeCanvas("Middle", 0), "Middle", {25, 25, 50, 50}, c_BlueColour);
  DrawAll();
  EXPECT_EQ(At(10, 10), c_Red);
  // All three images cover this point, and the highest order wins. At (60, 60) only Middle
  // reaches.
  EXPECT_EQ(At(30, 30), c_Red);
  EXPECT_EQ(At(60, 60), c_Blue);
}

TEST_F(InterfaceTest, GraphicsDrawInHierarchyOrder) {
  MakeCamera();
  ObjectRef canvas = MakeCanvas();
  const Ref<UI::Image> back = MakeImage(canvas, "Back", {0, 0, 100, 100}, c_BlueColour);
  // The child lies wholly within its parent, so its red can be seen only if the parent is drawn
  // first.
  MakeImage(back->GameObject(), "Child", {10, 10, 20, 20}, c_RedColour);
  MakeImage(canvas, "Front", {50, 50, 100, 100}, c_BlueColour);
  DrawAll();
  EXPECT_EQ(At(15, 15), c_Red);
  EXPECT_EQ(At(75, 75), c_Blue);
}

TEST_F(InterfaceTest, ACameraCanvasDrawsWithItsCameraOnly) {
  const Ref<Platform::Camera> camera = MakeCamera();
  ObjectRef canvas = MakeCanvas();
  // In this mode the canvas belongs to the camera set on the next line and must be drawn in that
  // camera's pass alone.
  canvas->GetScript<UI::Canvas>()->SetRenderMode(UI::Canvas::ERenderMode::ScreenSpaceCamera);
  canvas->GetScript<UI::Canvas>()->SetWorldCamera(camera->GameObject());
  MakeImage(canvas, "Image", {0, 0, 10, 10}, c_RedColour);
  // A second camera drawn after the first clears nothing; the camera canvas is not drawn again over it.
  const Ref<Platform::Camera> other = MakeCamera("Other");
  other->SetClearFlags(Platform::ECameraClearFlags::Nothing);
  // The other camera goes first, onto an untouched surface. It clears nothing, so a pixel that is
  // still transparent black proves that the canvas was not drawn with it.
  m_Rasterizer->Draw(*other, nullptr);
  // SDL may batch its drawing commands, so they are flushed before a pixel is read.
  SDL_RenderFlush(m_Renderer);
  EXPECT_EQ(At(5, 5), (Color32{0, 0, 0, 0}));
  m_Rasterizer->Draw(*camera, nullptr);
  SDL_RenderFlush(m_Renderer);
  EXPECT_EQ(At(5, 5), c_Red);
}

TEST_F(InterfaceTest, OverlayCanvasesDrawOnceOverEveryCamera) {
  const Ref<Platform::Camera> first = MakeCamera();
  MakeImage(MakeCanvas(), "Overlay", {0, 0, 10, 10}, c_RedColour);
  // A second camera that clears the screen: drawn with the first camera, the overlay would be gone.
  const Ref<Platform::Camera> second = MakeCamera("Second");
  second->SetBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
  DrawAll();
  EXPECT_EQ(At(5, 5), c_Red);
  // Outside the overlay the second camera's blue clear stands, which shows that it did wipe the
  // screen and that the overlay came after it.
  EXPECT_EQ(At(50, 50), c_Blue);
  (void)first;
}

TEST_F(InterfaceTest, ACameraWithATargetTextureClearsItAndLeavesTheScreen) {
  const Ref<Platform::Camera> camera = MakeCamera();
  camera->SetBackgroundColor({0.0f, 1.0f, 0.0f, 1.0f});
  auto target = std::make_shared<Platform::RenderTexture>(4, 4, 0);
  ASSERT_TRUE(target->Create());  // as the render pass creates it first
  camera->SetTargetTexture(target);
  // The overlay would cover the whole 4 by 4 target if it were drawn there, so the green pixel
  // below also shows that it was left out.
  MakeImage(MakeCanvas(), "Overlay", {0, 0, 10, 10}, c_RedColour);
  // Draws this one camera directly instead of calling DrawAll, so that neither the target nor the
  // screen receives anything from another step.
  m_Rasterizer->Draw(*camera, target.get());
  SDL_RenderFlush(m_Renderer);
  EXPECT_EQ(target->GetPixel(1, 1), (Color32{0, 255, 0, 255}));
  // The screen's surface as it was made: transparent black everywhere.
  EXPECT_EQ(Count(0, 0, c_Width, c_Height, [](const Color32& c) { return c != Color32{}; }), 0);
}

// The ways to hide an image, from its own object, script and colour up to its parent and its
// canvas. A new value needs a case in the switch below as well as an entry in the instantiation.
enum class EHide { InactiveObject, InactiveParent, DisabledGraphic, DisabledCanvas, TransparentColour };

class HiddenGraphicTest : public InterfaceTest, public ::testing::WithParamInterface<EHide> {};

TEST_P(HiddenGraphicTest, DrawsNothing) {
  MakeCamera();
  ObjectRef canvas = MakeCanvas();
  // The extra level between canvas and image lets the inactive parent case switch off an ancestor
  // while the image itself stays active.
  ObjectRef parent = Place(canvas, "Parent", {0, 0, 200, 300});
  const Ref<UI::Image> image = MakeImage(parent, "Image", {10, 10, 50, 50}, c_RedColour);
  switch (GetParam()) {
    case EHide::InactiveObject:
      image->GameObject()->SetActive(false);
      break;
    case EHide::InactiveParent:
      parent->SetActive(false);
      break;
    case EHide::DisabledGraphic:
      image->SetEnabled(false);
      break;
    case EHide::DisabledCanvas:
      canvas->GetScript<UI::Canvas>()->SetEnabled(false);
      break;
    case EHide::TransparentColour:
      // Only the alpha is 0. The object, the graphic and the canvas all stay on, so this case
      // rests on the colour alone.
      image->SetColor({1.0f, 0.0f, 0.0f, 0.0f});
      break;
  }
  DrawAll();
  // The camera still clears the screen, so every pixel must hold the background, not merely lack
  // red.
  EXPECT_EQ(DrawnIn({0, 0, c_Width, c_Height}), 0);
}

INSTANTIATE_TEST_SUITE_P(Hides, HiddenGraphicTest,
                         ::testing::Values(EHide::InactiveObject, EHide::InactiveParent,
                                           EHide::DisabledGraphic, EHide::DisabledCanvas,
                                           EHide::TransparentColour));

}  // namespace
}  // namespace PlatformTests::WindowTesting
