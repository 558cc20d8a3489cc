#pragma once
// WindowTextures: the rasteriser's cache of SDL textures: one per engine texture (Texture2D) and one
// per line of text in a font and size, each made at its first use and reused after.
//
// Invariants: a picture's SDL texture is made once and made again only when the picture was applied
// since (Texture2D::Apply); rows are turned top-down as SDL keeps them, and a picture of fewer than
// c_LeastSide pixels a side has each pixel repeated (the same look, whole UVs unchanged). The cache holds
// weak references: Sweep drops the textures of pictures that are gone and the lines not used for c_LineSweeps
// sweeps. Ownership: owns every SDL texture it made; they live until swept or the cache is destroyed, which
// must happen before the renderer's. Not copyable. Main thread only.
// Failures: a picture without pixels, a line that does not render, or an SDL failure gives null.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/resources/Texture2D.h"
#include "platform/window/WindowFonts.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Platform::Window {

class WindowTextures {
 public:
  // Sweeps a line may go unused before it is dropped.
  static constexpr std::uint64_t c_LineSweeps = 120;
  // A picture narrower than this is uploaded with its pixels repeated (see Upload), when its longer
  // side repeated stays within c_MaxRepeatedSide.
  static constexpr int c_LeastSide = 4;
  static constexpr int c_MaxRepeatedSide = 4096;

  explicit WindowTextures(SDL_Renderer* renderer) : m_Renderer(renderer) {}
  ~WindowTextures();
  WindowTextures(const WindowTextures&) = delete;
  WindowTextures& operator=(const WindowTextures&) = delete;

  // The SDL texture showing `texture` (blended, scaled as its filter mode says); null for none.
  SDL_Texture* Get(const std::shared_ptr<const Texture2D>& texture);

  // One line of text drawn white on transparent (WindowFonts::RenderLine), to tint; its size in pixels.
  struct Line {
    SDL_Texture* Texture = nullptr;
    int Width = 0;
    int Height = 0;
  };
  Line GetLine(const WindowFonts& fonts, std::string_view text, std::string_view font, float size);

  void Sweep();
  std::size_t TextureCount() const noexcept { return m_Pictures.size(); }
  std::size_t LineCount() const noexcept { return m_Lines.size(); }

 private:
  struct Picture {
    std::weak_ptr<const Texture2D> Source;
    int Applied = 0;
    SDL_Texture* Texture = nullptr;
  };
  struct CachedLine {
    Line Drawn;
    std::uint64_t Used = 0;
  };
  using LineKey = std::tuple<std::string, std::string, int>;
  using LineView = std::tuple<std::string_view, std::string_view, int>;
  // Orders stored keys and looked-up views alike, so a lookup builds no string.
  struct LineOrder {
    using is_transparent = void;
    static LineView View(const LineKey& key) noexcept {
      return {std::get<0>(key), std::get<1>(key), std::get<2>(key)};
    }
    static const LineView& View(const LineView& view) noexcept { return view; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const noexcept {
      return View(a) < View(b);
    }
  };

  SDL_Texture* Upload(const Texture2D& texture) const;

  SDL_Renderer* m_Renderer;
  std::map<const Texture2D*, Picture> m_Pictures;
  std::map<LineKey, CachedLine, LineOrder> m_Lines;
  std::uint64_t m_Sweeps = 0;
};

}  // namespace Platform::Window
