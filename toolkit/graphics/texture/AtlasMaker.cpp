/*
 * Turns a set of textures into one or more atlas images plus generated text that says where each
 * texture landed. Inputs are checked and sorted by name, then s_UsePackTexture sends them either
 * to the platform packer or to the tree packer. The tree path runs in stages: Place builds trees
 * of rectangles, WriteInAtlas copies pixels by walking them, and ExportManual walks them again to
 * write the files. Both paths meet in the output helpers at the end, which format descriptor lines
 * and save bytes. The static settings are read throughout, so they must be set before a run
 * starts.
 */
#include "toolkit/graphics/texture/AtlasMaker.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <typeinfo>

#include "platform/device/Application.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/io/IO.h"

namespace RQTools {

using Platform::ETextureFormat;
using Platform::Rect;
using Platform::Texture2D;

int AtlasMaker::s_SizeMax;
int AtlasMaker::s_Padding;
int AtlasMaker::s_PaddingHalfSize;
int AtlasMaker::s_MarginNibbling;
int AtlasMaker::s_OverScale;
ETextureFormat AtlasMaker::s_Format;
std::string AtlasMaker::s_TexPathOut;
std::string AtlasMaker::s_ScriptPathOut;
std::string AtlasMaker::s_FileName;
std::string AtlasMaker::s_Class;
bool AtlasMaker::s_UsePackTexture;
bool AtlasMaker::s_ExportAsScript;
bool AtlasMaker::s_ExportAsJson;

namespace {

// Runs during static initialisation to fill in the defaults and register the reset. It has to stay
// below the static members: within one source file dynamic initialisation follows the order of
// definition, so the strings are already constructed when ResetSettings assigns them.
const bool s_Defaults = [] {
  AtlasMaker::ResetSettings();
  return ClassResets::Register(&AtlasMaker::ResetSettings);
}();

// A C++ string literal holding `text` exactly.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // The byte is read unsigned so that characters from 0x80 up are not taken for negative values,
    // which would pass the control-character test below; they are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      // An octal escape ends after three digits, whereas a hexadecimal one would swallow any hex
      // digits that follow. A line feed before the digit 1 becomes \0121, which still reads as two
      // characters.
      std::array<char, 8> octal{};
      std::snprintf(octal.data(), octal.size(), "\\%03o", byte);
      out += octal.data();
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The smaller side decides. With s_Padding 2 and s_SizeMax 2048, a 2048 x 100 texture is padded,
// while a 2048 x 2048 one is not, as it already fills the largest atlas.
bool NeedsPadding(int width, int height) {
  return AtlasMaker::s_Padding >= 1 && std::min(width, height) < AtlasMaker::s_SizeMax;
}

std::string ScriptFolder() {
  return Platform::Application::DataPath() + "/" + AtlasMaker::s_ScriptPathOut;
}

}  // namespace

void AtlasMaker::ResetSettings() {
  s_SizeMax = 2048;
  s_Padding = 0;
  // Derived here once, so it must follow the assignment of s_Padding. Code that later sets
  // s_Padding to 4 has to set this to 2 itself for textures to be shifted inside their cells.
  s_PaddingHalfSize = s_Padding / 2;
  s_MarginNibbling = 0;
  s_OverScale = 0;
  s_Format = ETextureFormat::ARGB32;
  s_TexPathOut.clear();
  s_ScriptPathOut.clear();
  s_FileName = "FileName";
  s_Class = "SpriteData";
  s_UsePackTexture = true;
  s_ExportAsScript = true;
  s_ExportAsJson = false;
}

// Three rules apply in turn: the first differing letter ignoring case, then the shorter name
// first, then the plain byte order. So "ab" comes before "ABC", and "Abc" before "abc" because
// only the last rule separates them. Zero is left for identical names alone.
int AtlasMaker::TextureSorter::CompareNames(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    const int la = std::tolower(static_cast<unsigned char>(a[k]));
    const int lb = std::tolower(static_cast<unsigned char>(b[k]));
    if (la != lb) return la < lb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int ordinal = a.compare(b);
  return ordinal < 0 ? -1 : (ordinal > 0 ? 1 : 0);
}

// A missing texture ties with everything, which is no usable sort order. SortTextures refuses null
// entries beforehand, so its sort does not meet this case.
int AtlasMaker::TextureSorter::Compare(const TextureSorter& a, const TextureSorter& b) {
  if (!a.m_Texture || !b.m_Texture) return 0;
  return CompareNames(a.m_Texture->Name(), b.m_Texture->Name());
}

// Rounds up to a power of two: for 300 the loop stops at 256 and the result is 512, while 256
// returns itself. Values up to 1 give 1.
int AtlasMaker::SupOrEgalPow2(int n) noexcept {
  constexpr int c_Largest = 1 << 30;
  if (n <= 1) return 1;
  // This cap keeps the doubling below within int: past this point n is under 2^30, so neither the
  // loop nor the final doubling can overflow.
  if (n >= c_Largest) return c_Largest;
  int high = 1;
  while (high * 2 <= n) high *= 2;
  return high == n ? n : high * 2;
}

std::string AtlasMaker::ComputePath() {
  std::string path = Platform::Application::DataPath() + "/" + s_TexPathOut;
  // Adds the separator only when the folder setting did not bring one. With data folder "/D",
  // s_TexPathOut "Tex" and s_FileName "UI" the result is "/D/Tex/UI/UI.png", and "Tex/" gives the
  // same.
  if (path.empty() || path.back() != '/') path += "/";
  path += s_FileName + "/" + s_FileName + ".png";
  IO::CreateDirectory(path);
  return path;
}

std::vector<AtlasMaker::TexturePtr> AtlasMaker::SortTextures(
    std::span<const std::shared_ptr<Platform::Resource>> objects) {
  std::vector<TexturePtr> textures;
  for (const auto& object : objects) {
    auto texture = std::dynamic_pointer_cast<Texture2D>(object);
    // A null object fails the cast too, so it raises the same exception as an object of another
    // type.
    if (!texture) throw std::bad_cast();
    textures.push_back(std::move(texture));
  }
  std::stable_sort(textures.begin(), textures.end(), [](const TexturePtr& a, const TexturePtr& b) {
    return TextureSorter::Compare(TextureSorter(a), TextureSorter(b)) < 0;
  });
  return textures;
}

AtlasMaker::TexturePtr AtlasMaker::MakeAtlas(std::span<const std::shared_ptr<Platform::Resource>> objects) {
  // Sorting comes first so that a bad input throws before ComputePath touches the disk.
  const auto textures = SortTextures(objects);
  const std::string path = ComputePath();
  return s_UsePackTexture ? MakeAtlasPackTexture(textures, path) : MakeAtlasManual(textures, path);
}

AtlasMaker::TexturePtr AtlasMaker::MakeAtlas(std::span<const std::shared_ptr<Platform::Resource>> objects,
                                             const std::string& pngPath) {
  // Only the image path is the caller's here. The descriptor and the JSON list still take their
  // folders and names from the settings.
  const auto textures = SortTextures(objects);
  return s_UsePackTexture ? MakeAtlasPackTexture(textures, pngPath) : MakeAtlasManual(textures, pngPath);
}

// --- Pack path ------------------------------------------------------------------------------------------

AtlasMaker::TexturePtr AtlasMaker::MakeAtlasPackTexture(std::span<const TexturePtr> textures,
                                                        const std::string& pngPath) {
  auto atlas = std::make_shared<Texture2D>(s_SizeMax, s_SizeMax);
  auto rects = atlas->PackTextures(textures, s_Padding, s_SizeMax);
  // Rectangles are matched to textures by index alone, so a differing count would attach names to
  // the wrong places. In that case the atlas is returned but no file is written.
  if (rects.empty() || rects.size() != textures.size()) {
    RQLog::LogRed(LogCategory::c_Error, "MakeAtlasPackTexture fails: " + std::to_string(rects.size()) + " / " +
                                            std::to_string(textures.size()));
    return atlas;
  }
  ExportTextureAsPNG(*atlas, pngPath);
  // Shrinks only the recorded rectangles, not the image, and has to run before the two text
  // outputs so that both carry the reduced values.
  NibbleMargin(rects, *atlas);
  if (s_ExportAsScript) {
    std::string lines;
    for (std::size_t k = 0; k < textures.size(); ++k) lines += SpriteLine(textures[k]->Name(), rects[k]);
    ExportAtlasAsScript(s_FileName, lines);
  }
  if (s_ExportAsJson) {
    const std::string folder = Platform::Application::DataPath() + "/" + s_TexPathOut + "/" + s_FileName;
    const std::string text = RectsAsJson(textures, rects);
    IO::SaveFile(folder, s_FileName + ".txt", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  return atlas;
}

void AtlasMaker::NibbleMargin(std::vector<Rect>& rects, const Texture2D& atlas) {
  const auto w = static_cast<float>(atlas.Width());
  const auto h = static_cast<float>(atlas.Height());
  // Rectangles are fractions of the atlas, so texel counts are divided by its size. With a margin
  // of 2, no overscale and an atlas 1024 wide, x moves right by 2/1024 and the width loses 4/1024,
  // one margin for each side.
  const float px = static_cast<float>(s_MarginNibbling) / w;
  const float py = static_cast<float>(s_MarginNibbling) / h;
  const float ox = static_cast<float>(s_OverScale) / w;
  const float oy = static_cast<float>(s_OverScale) / h;
  for (Rect& r : rects) r = Rect{r.x + px + ox, r.y + py + oy, r.width - 2 * (px + ox), r.height - 2 * (py + oy)};
}

std::string AtlasMaker::RectsAsJson(std::span<const TexturePtr> textures, std::span<const Rect> rects) {
  // Turns a fraction into whole texels by truncation: 0.25 with s_SizeMax 2048 gives 512.
  const auto px = [](float v) { return std::to_string(static_cast<int>(v * static_cast<float>(s_SizeMax))); };
  const auto quote = [](std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  };
  std::string json = "{\"frames\": {\n\n";
  for (std::size_t k = 0; k < textures.size() && k < rects.size(); ++k) {
    const std::string x = px(rects[k].x), y = px(rects[k].y), w = px(rects[k].width), h = px(rects[k].height);
    json += quote(textures[k]->Name()) + ":\n{\n";
    json += "\t\"frame\": {\"x\":" + x + ",\"y\":" + y + ",\"w\":" + w + ",\"h\":" + h + "},\n";
    json += "\t\"rotated\": false,\n";
    json += "\t\"trimmed\": false,\n";
    json += "\t\"spriteSourceSize\": {\"x\":0,\"y\":0,\"w\":" + w + ",\"h\":" + h + "},\n";
    json += "\t\"sourceSize\": {\"w\":" + w + ",\"h\":" + h + "}\n";
    // The last frame carries one more brace, which closes the "frames" object: two textures end in
    // "}," and then "}},". This relies on as many rectangles as textures and at least one of them,
    // which the pack path has checked.
    json += (k + 1 == textures.size() ? "}},\n" : "},\n");
  }
  const std::string size = std::to_string(s_SizeMax);
  json += "\"meta\": {\n";
  json += "\t\"app\": \"AtlasMaker\",\n";
  json += "\t\"version\": \"1.0\",\n";
  json += "\t\"image\": " + quote(s_FileName + ".png") + ",\n";
  json += "\t\"format\": \"RGBA8888\",\n";
  json += "\t\"size\": {\"w\":" + size + ",\"h\":" + size + "},\n";
  json += "\t\"scale\": \"1\",\n";
  json += "\t\"smartupdate\": \"Inexisting\"\n";
  json += "}\n}";
  return json;
}

// --- Tree path ------------------------------------------------------------------------------------------

AtlasMaker::TexturePtr AtlasMaker::MakeAtlasManual(std::span<const TexturePtr> textures, const std::string& pngPath) {
  std::vector<STexture> entries;
  // Atlas -1 means not placed; WriteInAtlas fills in the atlas and the offset of each texture it
  // finds in a tree.
  for (const auto& texture : textures) entries.push_back(STexture{texture, {0.0f, 0.0f}, -1});
  auto result = Process(entries, true, pngPath);
  return result.atlases.empty() ? nullptr : result.atlases.front();
}

void AtlasMaker::CreateAtlas(std::vector<SNode>& atlases, int size) {
  // The side is a power of two: a first entry of 300 x 120 passes 300 and opens a 512 x 512 root
  // that is one free leaf.
  const auto side = static_cast<float>(SupOrEgalPow2(size));
  atlases.push_back(SNode::Free(Rect{0.0f, 0.0f, side, side}));
}

namespace {

// Width and height are maximised separately, so this must be called from the bottom up, after the
// children's own values are settled.
void UpdateFree(AtlasMaker::SNode& node) {
  node.freeWidth = std::max(node.children[0].freeWidth, node.children[1].freeWidth);
  node.freeHeight = std::max(node.children[0].freeHeight, node.children[1].freeHeight);
}

}  // namespace

// Searches depth first for a free leaf and cuts it down to the entry's size. The tests use the
// texture's own size and the cuts use the entry's padded size. A failed call leaves the tree as it
// was, because a leaf that passes the first test is always filled.
bool AtlasMaker::InsertTexture(SNode& node, const SIndex& entry, std::span<const STexture> textures) {
  const Texture2D& texture = *textures[static_cast<std::size_t>(entry.texInd)].texture;
  const auto tw = static_cast<float>(texture.Width());
  const auto th = static_cast<float>(texture.Height());
  if (node.full || node.texture != -1 || node.rect.width < tw || node.rect.height < th) return false;
  if (!node.children.empty()) {
    // A quick refusal that saves walking the subtree. Passing it is no promise of room, since the
    // two limits may come from different leaves.
    if (node.freeWidth < tw || node.freeHeight < th) return false;
    const bool placed =
        InsertTexture(node.children[0], entry, textures) || InsertTexture(node.children[1], entry, textures);
    if (placed) UpdateFree(node);
    return placed;
  }
  const Rect r = node.rect;
  const auto eh = static_cast<float>(entry.height);
  const auto ew = static_cast<float>(entry.width);
  // Cuts one direction per call, height first, and recurses into the first part. For a 100 x 50
  // entry in a free 256 x 256 leaf, the first cut gives a 256 x 50 strip above 206 free rows in y
  // order; the second cuts the strip into the 100 x 50 leaf that is taken and 156 x 50 left free.
  if (r.height > eh || r.width > ew) {
    if (r.height > eh)
      node.children = {SNode::Free(Rect{r.x, r.y, r.width, eh}), SNode::Free(Rect{r.x, r.y + eh, r.width, r.height - eh})};
    else
      node.children = {SNode::Free(Rect{r.x, r.y, ew, r.height}), SNode::Free(Rect{r.x + ew, r.y, r.width - ew, r.height})};
    const bool placed = InsertTexture(node.children[0], entry, textures);
    UpdateFree(node);
    return placed;
  }
  node.full = true;
  node.texture = entry.texInd;
  // Zero free sizes take this leaf out of its ancestors' maxima, so later searches can skip
  // subtrees that are used up.
  node.freeWidth = 0.0f;
  node.freeHeight = 0.0f;
  // Moves the origin inwards by half the padding, so that part of the spare space lies before the
  // texture and the rest after it. WriteInAtlas and ExportNode both read this shifted origin.
  if (s_Padding > 0 && std::min(entry.width, entry.height) < s_SizeMax) {
    const auto hp = static_cast<float>(s_PaddingHalfSize);
    node.rect = Rect{r.x + hp, r.y + hp, r.width - hp, r.height - hp};
  }
  return true;
}

// Doubles the side by wrapping the old root in a new one. The old root stays at the origin, so
// textures already placed keep their positions. From 512, a 1024 x 512 band holds the old root and
// a free square at x 512, and a free 1024 x 512 band follows at y 512.
bool AtlasMaker::GrowAtlas(SNode& root, SNode& grown) {
  grown = SNode{};
  // Refusal comes before anything is moved, so the caller's root is still intact when this returns
  // false.
  if (root.rect.width >= static_cast<float>(s_SizeMax)) return false;
  const float w = root.rect.width;
  const float h = root.rect.height;
  SNode left = SNode::Free(Rect{0.0f, 0.0f, 2 * w, h});
  left.children.push_back(std::move(root));
  left.children.push_back(SNode::Free(Rect{w, 0.0f, w, h}));
  UpdateFree(left);
  grown = SNode::Free(Rect{0.0f, 0.0f, 2 * w, 2 * w});
  grown.children.push_back(std::move(left));
  grown.children.push_back(SNode::Free(Rect{0.0f, h, 2 * w, 2 * w - h}));
  UpdateFree(grown);
  return true;
}

std::vector<AtlasMaker::SNode> AtlasMaker::Place(std::span<const STexture> textures) {
  std::vector<SNode> atlases;
  std::vector<SIndex> index;
  for (std::size_t k = 0; k < textures.size(); ++k) {
    const Texture2D& texture = *textures[k].texture;
    // texInd keeps the position in the caller's list, so sorting the index does not lose track of
    // which texture an entry means.
    SIndex entry{static_cast<int>(k), texture.Width(), texture.Height(), texture.Name()};
    if (NeedsPadding(entry.width, entry.height)) {
      entry.width += s_Padding;
      entry.height += s_Padding;
    }
    index.push_back(std::move(entry));
  }
  std::stable_sort(index.begin(), index.end(),
                   [](const SIndex& a, const SIndex& b) { return TextureSorter::CompareNames(a.name, b.name) < 0; });
  if (index.empty()) return atlases;
  CreateAtlas(atlases, std::max(index.front().width, index.front().height));
  // Existing atlases are tried in order, so a small texture can still fill a gap in an early one.
  // Only the last atlas is ever enlarged, and a new one is opened once that growth is refused.
  for (const SIndex& entry : index) {
    bool placed = false;
    for (SNode& root : atlases) {
      if (InsertTexture(root, entry, textures)) {
        placed = true;
        break;
      }
    }
    if (placed) continue;
    SNode grown;
    if (GrowAtlas(atlases.back(), grown)) {
      placed = InsertTexture(grown, entry, textures);
      // The old root was moved into the grown tree, so this assignment is needed whether or not
      // the insertion succeeded.
      atlases.back() = std::move(grown);
    } else {
      CreateAtlas(atlases, std::max(entry.width, entry.height));
      placed = InsertTexture(atlases.back(), entry, textures);
    }
    // The texture is then in no tree: it gets no pixels and no descriptor line, and the loop goes
    // on with the next entry.
    if (!placed) RQLog::LogRed(LogCategory::c_Error, "Error in InsertTexture");
  }
  return atlases;
}

AtlasMaker::TreeResult AtlasMaker::Process(std::vector<STexture>& textures, bool exporting, const std::string& pngPath) {
  TreeResult result;
  // Past this check Place returns at least one root, which the call to front() at the end depends
  // on.
  if (textures.empty()) {
    RQLog::Log("Tools", "AtlasMaker::Process : no texture selected");
    return result;
  }
  result.roots = Place(textures);
  auto& atlases = result.roots;

  // The image is encoded as PNG from this texture, so exporting falls back to an uncompressed
  // format. As a result the compression below happens only when nothing is exported.
  if (exporting && s_Format != ETextureFormat::ARGB32 && s_Format != ETextureFormat::RGB24)
    s_Format = ETextureFormat::ARGB32;
  const bool compress = s_Format == ETextureFormat::DXT1 || s_Format == ETextureFormat::DXT5;
  for (std::size_t a = 0; a < atlases.size(); ++a) {
    auto atlas = std::make_shared<Texture2D>(static_cast<int>(std::floor(atlases[a].rect.width)),
                                             static_cast<int>(std::floor(atlases[a].rect.height)),
                                             compress ? ETextureFormat::ARGB32 : s_Format, false);
    // Pixels are written into an uncompressed texture first and compressed afterwards, since block
    // formats cannot be set pixel by pixel. Roots and atlases keep the same index, which
    // ExportManual relies on.
    WriteInAtlas(atlases[a], static_cast<int>(a), *atlas, textures);
    if (compress) atlas->Compress(false);
    atlas->Apply();
    result.atlases.push_back(std::move(atlas));
  }
  if (exporting) ExportManual(result, textures, pngPath);
  result.atlases.front()->SetFilterMode(Platform::EFilterMode::Point);
  return result;
}

void AtlasMaker::WriteInAtlas(const SNode& node, int atlasIndex, Texture2D& atlas, std::vector<STexture>& textures) {
  for (const SNode& child : node.children) WriteInAtlas(child, atlasIndex, atlas, textures);
  // Inner nodes and free leaves have no texture, so only taken leaves go further.
  if (node.texture < 0) return;
  STexture& entry = textures[static_cast<std::size_t>(node.texture)];
  entry.atlas = atlasIndex;
  entry.offset = {node.rect.x, node.rect.y};
  const Texture2D& texture = *entry.texture;
  const int x0 = static_cast<int>(std::floor(node.rect.x));
  const int y0 = static_cast<int>(std::floor(node.rect.y));
  const int w = texture.Width();
  const int h = texture.Height();
  const auto pixels = texture.GetPixels32();
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) atlas.SetPixel(x0 + i, y0 + j, pixels[static_cast<std::size_t>(j * w + i)]);
  if (!NeedsPadding(w, h)) return;
  const Platform::Color32 clear{};
  // Clears a frame two texels wide around the texture. For x0 10 and width 4 the columns are 8, 9,
  // 14 and 15; the four outermost corner texels are left alone. Coordinates beyond the atlas edge
  // are possible here and rely on clipping.
  for (int x = x0 - 1; x <= x0 + w; ++x)
    for (const int y : {y0 - 1, y0 - 2, y0 + h, y0 + h + 1}) atlas.SetPixel(x, y, clear);
  for (int y = y0 - 1; y <= y0 + h; ++y)
    for (const int x : {x0 - 1, x0 - 2, x0 + w, x0 + w + 1}) atlas.SetPixel(x, y, clear);
}

std::string AtlasMaker::NumberedPath(const std::string& pngPath, int index, int count) {
  if (count < 2) return pngPath;
  std::array<char, 16> number{};
  std::snprintf(number.data(), number.size(), "%02d", index + 1);
  const std::string suffix = ".png";
  // The number goes before the extension: index 0 of 3 turns "UI.png" into "UI01.png". The match
  // is case-sensitive, and a path without this ending gets the number at its end.
  if (pngPath.size() >= suffix.size() && pngPath.compare(pngPath.size() - suffix.size(), suffix.size(), suffix) == 0)
    return pngPath.substr(0, pngPath.size() - suffix.size()) + number.data() + suffix;
  return pngPath + number.data();
}

void AtlasMaker::ExportManual(const TreeResult& result, std::span<const STexture> textures, const std::string& pngPath) {
  const int count = static_cast<int>(result.atlases.size());
  for (int a = 0; a < count; ++a) {
    const auto& atlas = *result.atlases[static_cast<std::size_t>(a)];
    ExportTextureAsPNG(atlas, NumberedPath(pngPath, a, count));
    std::string className = s_FileName;
    // Uses the same numbering as NumberedPath, so that image and descriptor of one atlas carry the
    // same number.
    if (count >= 2) {
      std::array<char, 16> number{};
      std::snprintf(number.data(), number.size(), "%02d", a + 1);
      className += number.data();
    }
    std::string lines;
    ExportNode(result.roots[static_cast<std::size_t>(a)], static_cast<float>(atlas.Width()), textures, lines);
    ExportAtlasAsScript(className, lines);
  }
}

void AtlasMaker::ExportNode(const SNode& node, float side, std::span<const STexture> textures, std::string& lines) {
  for (const SNode& child : node.children) ExportNode(child, side, textures, lines);
  if (node.texture < 0) return;
  const Texture2D& texture = *textures[static_cast<std::size_t>(node.texture)].texture;
  std::string name = texture.Name();
  // The descriptor of this path therefore lists "icon-a" as "icon_a"; the pack path keeps names
  // unchanged.
  std::replace(name.begin(), name.end(), '-', '_');
  // One side serves both axes because tree atlases are square. The size comes from the texture,
  // not from the node, whose rectangle may include padding: a 256 wide texture in a 1024 atlas
  // gives 0.25.
  lines += SpriteLine(name, Rect{node.rect.x / side, node.rect.y / side, static_cast<float>(texture.Width()) / side,
                                 static_cast<float>(texture.Height()) / side});
}

// --- Outputs --------------------------------------------------------------------------------------------

std::string AtlasMaker::FloatToString(float value) {
  std::array<char, 64> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text = error == std::errc{} ? std::string(buffer.data(), end) : std::string("0");
  // A whole number such as 1 prints without a point, and "1f" is not a valid C++ literal, so it
  // becomes "1.0". A text with an exponent, such as "1e+20", is valid as it stands; the n leaves
  // inf and nan unchanged.
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return text;
}

std::string AtlasMaker::SpriteLine(const std::string& name, const Rect& v) {
  return "\tdescriptor.Add<" + s_Class + ">(" + Quoted(name) + ", " + FloatToString(v.x) + "f, " +
         FloatToString(v.y) + "f, " + FloatToString(v.width) + "f, " + FloatToString(v.height) + "f);\n";
}

void AtlasMaker::ExportAtlasAsScript(const std::string& className, const std::string& lines) {
  const std::string folder = ScriptFolder();
  const std::string fileName = className + ".cpp";
  const std::string path = folder + "/" + fileName;
  if (IO::FileExists(path)) IO::DeleteFile(path);
  // The class name goes into the macro call unquoted, unlike the sprite names, which SpriteLine
  // has already escaped.
  const std::string text = "#include \"toolkit/graphics/texture/SpriteData.h\"\n" "RQ_ATLAS_DESCRIPTOR(" + className +
                           ")\n{\n" + lines + "}";
  IO::SaveFile(folder, fileName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void AtlasMaker::ExportTextureAsPNG(const Texture2D& texture, const std::string& path) {
  const auto bytes = texture.EncodeToPNG();
  ExportBytes(path, bytes);
}

void AtlasMaker::ExportBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  // Splits the path because SaveFile takes the folder and the file name separately.
  const std::filesystem::path full(path);
  IO::SaveFile(full.parent_path().string(), full.filename().string(), bytes);
}

}  // namespace RQTools
