/*
 * Keeps a picture as one array of 32-bit colours and moves it to and from colour arrays, the
 * active render target, PNG bytes and a packed sheet. The recorded size and the array's length
 * change together, in the constructor and in PackTextures, and the index arithmetic relies on
 * that. SetPixel is the clipping write that ReadPixels and PackTextures go through, while GetPixel
 * is the read that hides stored alpha for formats without it. PNG starts at the top row and the
 * array at the bottom one, so both encoder and decoder flip the rows.
 */
#include "platform/resources/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/device/Console.h"
#include "platform/resources/RectPacker.h"
#include "platform/resources/RenderTexture.h"

namespace Platform {

namespace {

bool HasAlpha(ETextureFormat format) noexcept {
  return format == ETextureFormat::ARGB32 || format == ETextureFormat::RGBA32 || format == ETextureFormat::DXT5;
}

// libpng reports errors through a callback that must not return; the encoder below catches this.
struct PngError {};

void PngFail(png_structp, png_const_charp) { throw PngError{}; }
void PngWarn(png_structp, png_const_charp) {}

// libpng delivers the encoded file in pieces. The pointer given to png_set_write_fn comes back
// through png_get_io_ptr, and each piece is appended to that vector.
void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Bytes already sit in memory, so there is nothing to flush. It is still passed, because libpng
// replaces a null flush callback with one that treats the pointer as a FILE.
void PngFlush(png_structp) {}

}  // namespace

Texture2D::Texture2D(int width, int height, std::string name)
    : Texture2D(width, height, ETextureFormat::ARGB32, true, std::move(name)) {}

Texture2D::Texture2D(int width, int height, ETextureFormat format, bool mipChain, std::string name)
    : Texture(std::move(name)), m_Format(format), m_MipChain(mipChain) {
  // Returning before SetSize leaves both sides 0 and the array empty, so they still agree: 16385 x
  // 4 becomes 0 x 0, not 0 x 4.
  if (!IsValidSize(width) || !IsValidSize(height)) {
    Console::Write(ELogLevel::Error, "Texture2D: " + std::to_string(width) + " x " + std::to_string(height) +
                                         " is not a size in 0.." + std::to_string(c_MaxSize) +
                                         "; the texture is made 0 x 0");
    return;
  }
  SetSize(width, height);
  // Both at most 2^14, so the product fits easily.
  m_Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{});
}

Color32 Texture2D::GetPixel(int x, int y) const noexcept {
  // Must come before the clamps: with a width of 0 the upper bound would be -1, below the lower
  // one, which std::clamp does not allow. For a width of 4, x = -3 reads column 0 and x = 9 reads
  // column 3.
  if (m_Pixels.empty()) return {};
  const int column = std::clamp(x, 0, Width() - 1);
  const int row = std::clamp(y, 0, Height() - 1);
  Color32 color = m_Pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(Width()) +
                           static_cast<std::size_t>(column)];
  if (m_Format == ETextureFormat::RGB24 || m_Format == ETextureFormat::DXT1) color.a = 255;
  return color;
}

bool Texture2D::SetPixel(int x, int y, const Color32& color) noexcept {
  // On a 0 x 0 texture this turns every coordinate away, so the empty array is never indexed.
  if (x < 0 || x >= Width() || y < 0 || y >= Height()) return false;
  m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(x)] =
      color;
  return true;
}

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
  if (pixels.size() != m_Pixels.size()) {
    Console::Write(ELogLevel::Error, "Texture2D '" + Name() + "': SetPixels32 got " +
                                         std::to_string(pixels.size()) + " colours for " +
                                         std::to_string(Width()) + " x " + std::to_string(Height()) +
                                         " pixels; nothing changed");
    return false;
  }
  std::copy(pixels.begin(), pixels.end(), m_Pixels.begin());
  return true;
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> colors;
  colors.reserve(m_Pixels.size());
  const bool opaque = !HasAlpha(m_Format);
  for (Color32 pixel : m_Pixels) {
    // The loop variable is a copy, so the stored alpha stays as written.
    if (opaque) pixel.a = 255;
    colors.push_back(ToColor(pixel));
  }
  return colors;
}

bool Texture2D::SetPixels(std::span<const Color> pixels) {
  if (pixels.size() != m_Pixels.size()) {
    Console::Write(ELogLevel::Error, "Texture2D '" + Name() + "': SetPixels got " + std::to_string(pixels.size()) +
                                         " colours for " + std::to_string(Width()) + " x " +
                                         std::to_string(Height()) + " pixels; nothing changed");
    return false;
  }
  std::transform(pixels.begin(), pixels.end(), m_Pixels.begin(), [](const Color& c) { return ToColor32(c); });
  return true;
}

void Texture2D::Apply(bool, bool) noexcept { ++m_AppliedCount; }

void Texture2D::Compress(bool) noexcept {
  // Calling it again changes nothing: DXT5 counts as having alpha and stays DXT5, and DXT1 stays
  // DXT1.
  m_Format = HasAlpha(m_Format) ? ETextureFormat::DXT5 : ETextureFormat::DXT1;
}

bool Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
  const auto target = RenderTexture::Active();
  if (!target) return false;
  // The casts drop fractions towards zero: 2.9 starts at pixel 2, and -0.5 at pixel 0.
  const int sx = static_cast<int>(source.x);
  const int sy = static_cast<int>(source.y);
  const int sw = static_cast<int>(source.width);
  const int sh = static_cast<int>(source.height);
  for (int j = 0; j < sh; ++j) {
    for (int i = 0; i < sw; ++i) {
      const int fromX = sx + i;
      const int fromY = sy + j;
      // A source pixel outside the target is skipped, so its destination keeps its colour;
      // SetPixel clips the destination side. With sx = -2, sw = 5 and destX = 0, columns 0 and 1
      // stay untouched and columns 2 to 4 receive target columns 0 to 2.
      if (fromX < 0 || fromY < 0 || fromX >= target->Width() || fromY >= target->Height()) continue;
      SetPixel(destX + i, destY + j, target->GetPixel(fromX, fromY));
    }
  }
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<std::uint8_t> out;
  if (m_Pixels.empty()) {
    Console::Write(ELogLevel::Error, "Texture2D '" + Name() + "': EncodeToPNG of a texture without pixels");
    return out;
  }
  const bool rgb = m_Format == ETextureFormat::RGB24 || m_Format == ETextureFormat::DXT1;
  const int channels = rgb ? 3 : 4;
  const auto width = static_cast<std::size_t>(Width());
  std::vector<png_byte> row(width * static_cast<std::size_t>(channels));
  // Both structs are created outside the try block so that the destroy call below can reach them
  // after success and failure alike.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  try {
    if (!png || !info) throw PngError{};
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(Width()), static_cast<png_uint_32>(Height()), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Element 0 belongs to the bottom row, so a height of 3 is written as rows 2, 1, 0.
    for (int y = Height() - 1; y >= 0; --y) {
      const Color32* source = &m_Pixels[static_cast<std::size_t>(y) * width];
      for (std::size_t x = 0; x < width; ++x) {
        png_byte* to = &row[x * static_cast<std::size_t>(channels)];
        to[0] = source[x].r;
        to[1] = source[x].g;
        to[2] = source[x].b;
        if (!rgb) to[3] = source[x].a;
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } catch (const PngError&) {
    // Pieces written before the failure are dropped, so the caller gets an empty result and not a
    // truncated file.
    out.clear();
    Console::Write(ELogLevel::Error, "Texture2D '" + Name() + "': the PNG encoder failed");
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return out;
}

std::shared_ptr<Texture2D> Texture2D::DecodePNG(std::span<const std::uint8_t> bytes, std::string name,
                                               std::string& fault) {
  // libpng's simplified reader keeps its own error recovery inside the library, so nothing unwinds
  // through C here; png_image_free releases what a failed read left.
  png_image image{};
  // libpng's simplified reader requires the version to be set and the other fields zeroed before
  // the first call.
  image.version = PNG_IMAGE_VERSION;
  // Each caller builds `why` as its own string before the call, so image.message has been copied
  // by the time the image is freed.
  const auto fail = [&](std::string why) -> std::shared_ptr<Texture2D> {
    fault = std::move(why);
    png_image_free(&image);
    return nullptr;
  };
  if (bytes.empty()) return fail("it is empty, not a PNG");
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
    return fail(std::string("it is not a PNG that reads: ") + image.message);
  // Checked before the texture is made, so a header claiming a huge size allocates no pixels, and
  // the constructor below cannot fall back to 0 x 0 and leave the reader no room.
  if (image.width < 1 || image.height < 1 || image.width > static_cast<png_uint_32>(c_MaxSize) ||
      image.height > static_cast<png_uint_32>(c_MaxSize))
    return fail("its size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " is beyond " + std::to_string(c_MaxSize) + " x " + std::to_string(c_MaxSize) + " pixels");
  // Replaces the file's own format, which the begin call filled in, so that libpng converts to
  // four bytes a pixel. It must precede the stride, which is computed from it: a width of 100
  // gives 400 bytes a row.
  image.format = PNG_FORMAT_RGBA;
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  auto texture = std::make_shared<Texture2D>(width, height, std::move(name));
  static_assert(sizeof(Color32) == 4, "a Color32 is the 4 bytes r, g, b, a");
  // A negative stride stores the rows bottom-up, the texture's own order, so the bytes land in place.
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (png_image_finish_read(&image, nullptr, texture->m_Pixels.data(), stride, nullptr) == 0)
    return fail(std::string("its pixels do not read: ") + image.message);
  png_image_free(&image);
  return texture;
}

std::vector<Rect> Texture2D::PackTextures(std::span<const std::shared_ptr<Texture2D>> textures, int padding,
                                          int maxSize) {
  const int side = std::clamp(maxSize, 1, c_MaxSize);
  std::vector<RectPacker::Size> sizes;
  sizes.reserve(textures.size());
  for (const auto& texture : textures) {
    if (!texture) return {};
    sizes.push_back({texture->Width(), texture->Height()});
  }
  // Placement is settled before this texture is touched, which is what keeps it unchanged when the
  // answer is empty.
  const auto placed = RectPacker::Pack(sizes, std::max(padding, 0), side);
  if (!placed) return {};

  SetSize(side, side);
  m_Pixels.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), Color32{});
  std::vector<Rect> rects;
  rects.reserve(textures.size());
  // Divisor for the fractions: a texture 64 wide placed at x = 128 on a side of 512 gets x 0.25
  // and width 0.125.
  const auto s = static_cast<float>(side);
  for (std::size_t k = 0; k < textures.size(); ++k) {
    const Texture2D& texture = *textures[k];
    // Placements are matched to textures by index. Copying through GetPixel makes pixels from
    // RGB24 and DXT1 sources opaque here.
    const auto [x, y] = (*placed)[k];
    for (int j = 0; j < texture.Height(); ++j)
      for (int i = 0; i < texture.Width(); ++i) SetPixel(x + i, y + j, texture.GetPixel(i, j));
    rects.push_back({static_cast<float>(x) / s, static_cast<float>(y) / s, static_cast<float>(texture.Width()) / s,
                     static_cast<float>(texture.Height()) / s});
  }
  return rects;
}

}  // namespace Platform
