#pragma once
// AtlasMaker: packs textures into square atlases, writes each atlas as a PNG file and records where
// every texture landed in a generated descriptor source (and, for the platform packer, a JSON frame
// list). TextureSorter: the name order of the textures (case-insensitive, then ordinal, stable).
// Two packers: the platform's (Texture2D::PackTextures: one atlas of s_SizeMax a side) and a tree
// packer that places the textures one by one in name order over as many atlases as needed.
// Invariants: every pixel written is clipped to its atlas; pixels no texture covers are transparent
// black. Settings are class-wide, set to their defaults once and again by ClassResets
// (ResetSettings); s_PaddingHalfSize is computed from s_Padding only then. The tree path may change
// s_Format for good.
// Ownership: static; results are the caller's. Main thread only.
// Failures: logged on Tools or Error (no texture, a failed pack or insertion); an input that is not a
// texture raises std::bad_cast before anything is packed; file errors reach the caller.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/resources/Texture2D.h"

namespace RQTools {

class AtlasMaker {
 public:
  using TexturePtr = std::shared_ptr<Platform::Texture2D>;

  static int s_SizeMax;
  static int s_Padding;
  static int s_PaddingHalfSize;
  static int s_MarginNibbling;
  static int s_OverScale;
  static Platform::ETextureFormat s_Format;
  // The folders of the outputs, relative to the application's data folder (Application::DataPath(),
  // as the OBJ export), never the persistent one where the saves live: s_TexPathOut holds the PNG
  // and the JSON frame list (under s_FileName/), s_ScriptPathOut the descriptor source.
  static std::string s_TexPathOut;
  static std::string s_ScriptPathOut;
  static std::string s_FileName;
  static std::string s_Class;
  static bool s_UsePackTexture;
  static bool s_ExportAsScript;
  static bool s_ExportAsJson;

  struct STexture {
    TexturePtr texture;
    Platform::Vector2 offset{0.0f, 0.0f};
    int atlas = -1;
  };

  struct SIndex {
    int texInd = 0;
    int width = 0;
    int height = 0;
    std::string name;
  };

  struct SNode {
    std::vector<SNode> children;  // none or two
    Platform::Rect rect;
    int texture = -1;
    bool full = false;
    // The largest width and the largest height among the subtree's free leaves (not always of one
    // leaf): a texture wider or higher cannot go anywhere below, so the search skips the subtree.
    float freeWidth = 0.0f;
    float freeHeight = 0.0f;

    static SNode Free(const Platform::Rect& rect) { return SNode{{}, rect, -1, false, rect.width, rect.height}; }
  };

  class TextureSorter {
   public:
    explicit TextureSorter(TexturePtr texture = {}) : m_Texture(std::move(texture)) {}
    const TexturePtr& Texture() const noexcept { return m_Texture; }
    // Negative, zero or positive as a's name comes before, with or after b's; zero when either is
    // missing.
    static int Compare(const TextureSorter& a, const TextureSorter& b);
    static int CompareNames(std::string_view a, std::string_view b);
    // A new comparer of wrappers (strict order: a before b).
    static std::function<bool(const TextureSorter&, const TextureSorter&)> TextureSorterHelper() {
      return [](const TextureSorter& a, const TextureSorter& b) { return Compare(a, b) < 0; };
    }

   private:
    TexturePtr m_Texture;
  };

  struct TreeResult {
    std::vector<SNode> roots;
    std::vector<TexturePtr> atlases;
  };

  static TexturePtr MakeAtlas(std::span<const std::shared_ptr<Platform::Resource>> objects);
  static TexturePtr MakeAtlas(std::span<const std::shared_ptr<Platform::Resource>> objects, const std::string& pngPath);
  static TexturePtr MakeAtlasPackTexture(std::span<const TexturePtr> textures, const std::string& pngPath);
  static TexturePtr MakeAtlasManual(std::span<const TexturePtr> textures, const std::string& pngPath);
  static std::string ComputePath();
  static int SupOrEgalPow2(int n) noexcept;

  // The tree path over `textures` (their offsets and atlases are filled in); with `exporting`, the
  // PNGs go to `pngPath` (numbered when there are several) and the descriptors are written: C++
  // files "<class name>.cpp" that register their records by class name (SpriteData.h) when compiled
  // into an executable.
  static TreeResult Process(std::vector<STexture>& textures, bool exporting, const std::string& pngPath);
  // The tree packer's placement alone (the atlas roots; none without a texture, silently).
  static std::vector<SNode> Place(std::span<const STexture> textures);

  // The text of a float in a descriptor line (shortest round trip, always a valid C++ literal body).
  static std::string FloatToString(float value);
  // The JSON frame list of the pack path for these names and (nibbled) rectangles.
  static std::string RectsAsJson(std::span<const TexturePtr> textures, std::span<const Platform::Rect> rects);
  // The PNG path of atlas `index` of `count`: with two atlases or more, atlas i's PNG (and descriptor)
  // takes the number i + 1 on two digits ("01").
  static std::string NumberedPath(const std::string& pngPath, int index, int count);

  static void ResetSettings();

 private:
  static std::vector<TexturePtr> SortTextures(std::span<const std::shared_ptr<Platform::Resource>> objects);
  static void CreateAtlas(std::vector<SNode>& atlases, int size);
  static bool InsertTexture(SNode& node, const SIndex& entry, std::span<const STexture> textures);
  static bool GrowAtlas(SNode& root, SNode& grown);
  static void WriteInAtlas(const SNode& node, int atlasIndex, Platform::Texture2D& atlas, std::vector<STexture>& textures);
  static void ExportManual(const TreeResult& result, std::span<const STexture> textures, const std::string& pngPath);
  static void ExportNode(const SNode& node, float side, std::span<const STexture> textures, std::string& lines);
  static void ExportTextureAsPNG(const Platform::Texture2D& texture, const std::string& path);
  static void ExportBytes(const std::string& path, std::span<const std::uint8_t> bytes);
  static void NibbleMargin(std::vector<Platform::Rect>& rects, const Platform::Texture2D& atlas);
  static void ExportAtlasAsScript(const std::string& className, const std::string& lines);
  static std::string SpriteLine(const std::string& name, const Platform::Rect& values);
};

}  // namespace RQTools
