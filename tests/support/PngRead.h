#pragma once
// Reads PNG bytes back with libpng, for tests that check what an encoder wrote.

#include <png.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace RQTest {

struct DecodedPng {
  int width = 0;
  int height = 0;
  int channels = 0;               // 3 (RGB) or 4 (RGBA)
  std::vector<std::uint8_t> rows;  // top row first, `channels` bytes a pixel
};

// Nullopt when the bytes are not an 8-bit RGB or RGBA PNG that libpng reads.
inline std::optional<DecodedPng> DecodePng(std::span<const std::uint8_t> bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  DecodedPng decoded;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  decoded.channels = alpha ? 4 : 3;
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  decoded.rows.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, decoded.rows.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return decoded;
}

}  // namespace RQTest
