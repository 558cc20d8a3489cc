#pragma once
// Shared fixture of the rasteriser's tests: a fresh headless engine with a small screen, and a
// software SDL renderer drawing into a surface of the screen's size (no display), read back as
// screen pixels (x right, y up from the bottom left).

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "platform/headless/Headless.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/window/WindowFonts.h"
#include "platform/window/WindowRasterizer.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests::WindowTesting {

using Platform::Color;
using Platform::Color32;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using Platform::Vector2;
using Platform::Vector3;

constexpr int c_Width = 200;
constexpr int c_Height = 300;
constexpr Color32 c_Background{0, 0, 0, 255};

class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Headless::Reset();
    Platform::Headless::SetScreen(c_Width, c_Height);
    m_Surface = SDL_CreateRGBSurfaceWithFormat(0, c_Width, c_Height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(m_Surface, nullptr);
    m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
    ASSERT_NE(m_Renderer, nullptr);
    m_Rasterizer = std::make_unique<Platform::Window::WindowRasterizer>(m_Renderer, m_Fonts);
  }
  void TearDown() override {
    m_Rasterizer.reset();
    if (m_Renderer != nullptr) SDL_DestroyRenderer(m_Renderer);
    if (m_Surface != nullptr) SDL_FreeSurface(m_Surface);
    Platform::Headless::Reset();
  }

  // The main camera: orthographic, 5 units half-height (30 pixels a unit on this screen), at z = -10
  // looking along +z, clearing to opaque black.
  static Ref<Platform::Camera> MakeCamera(const std::string& name = "MainCamera") {
    ObjectRef object = Scene::CreateObject(name);
    object->SetLocalPosition({0.0f, 0.0f, -10.0f});
    Ref<Platform::Camera> camera = object->AddScript<Platform::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    camera->SetClearFlags(Platform::ECameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    return camera;
  }

  // Draws every camera as the render pass does, and flushes the renderer into the surface.
  void DrawAll() {
    for (const Ref<Platform::Camera>& camera : Platform::Camera::AllCameras())
      m_Rasterizer->Draw(*camera, nullptr);
    SDL_RenderFlush(m_Renderer);
  }

  Color32 At(int x, int y) const {
    if (x < 0 || y < 0 || x >= c_Width || y >= c_Height) return {};
    const auto* row =
        static_cast<const std::uint8_t*>(m_Surface->pixels) + (c_Height - 1 - y) * m_Surface->pitch;
    const std::uint8_t* pixel = row + x * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
  }
  Color32 At(const Vector3& screen) const {
    return At(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
  }

  // The pixels of [x0, x1) x [y0, y1) (screen pixels, y up) that satisfy `test`.
  template <class Test>
  int Count(int x0, int y0, int x1, int y1, Test test) const {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        count += test(At(x, y)) ? 1 : 0;
    return count;
  }

  Platform::Window::WindowFonts m_Fonts;
  SDL_Surface* m_Surface = nullptr;
  SDL_Renderer* m_Renderer = nullptr;
  std::unique_ptr<Platform::Window::WindowRasterizer> m_Rasterizer;
};

}  // namespace PlatformTests::WindowTesting

namespace Platform {
inline void PrintTo(const Color32& c, std::ostream* out) {
  *out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace Platform
