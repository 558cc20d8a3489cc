// PNG decoding into a texture: what the encoder writes reads back pixel for pixel, bottom row first;
// a picture without alpha reads opaque; damaged, cut-off and oversized bytes are refused with a fault
// and no texture, never a crash.

#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/resources/Texture2D.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::Color32;
using Platform::ETextureFormat;
using Platform::Texture2D;
using Bytes = std::vector<std::uint8_t>;

// A 3 x 2 picture whose every pixel tells its place: red = x, green = y, alpha = 100 + x.
Texture2D Marked(ETextureFormat format = ETextureFormat::ARGB32) {
  Texture2D texture(3, 2, format, false, "Marked");
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      texture.SetPixel(x, y, Color32{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 9,
                                     static_cast<std::uint8_t>(100 + x)});
  return texture;
}

std::uint32_t Crc(const std::uint8_t* data, std::size_t length) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The picture's header chunk (right after the 8-byte signature) saying `width` x `height`, with its
// checksum made right again, so only the size is wrong.
Bytes WithHeaderSize(Bytes bytes, std::uint32_t width, std::uint32_t height) {
  constexpr std::size_t c_Type = 12;  // signature, then the chunk's length
  PutBigEndian(bytes, c_Type + 4, width);
  PutBigEndian(bytes, c_Type + 8, height);
  PutBigEndian(bytes, c_Type + 4 + 13, Crc(&bytes[c_Type], 4 + 13));
  return bytes;
}

class PngDecodeTest : public PlatformTest {};

TEST_F(PngDecodeTest, WhatTheEncoderWritesReadsBackBottomRowFirst) {
  const Texture2D original = Marked();
  std::string fault;
  const auto decoded = Texture2D::DecodePNG(original.EncodeToPNG(), "Back", fault);
  ASSERT_TRUE(decoded) << fault;
  EXPECT_EQ(decoded->Name(), "Back");
  EXPECT_EQ(decoded->Format(), ETextureFormat::ARGB32);
  EXPECT_EQ(decoded->Width(), 3);
  EXPECT_EQ(decoded->Height(), 2);
  const auto a = original.GetPixels32();
  const auto b = decoded->GetPixels32();
  EXPECT_EQ(std::vector<Color32>(b.begin(), b.end()), std::vector<Color32>(a.begin(), a.end()));
  EXPECT_EQ(decoded->GetPixel(2, 1), (Color32{2, 1, 9, 102}));
  EXPECT_TRUE(EntriesAt(Platform::ELogLevel::Error).empty());
}

TEST_F(PngDecodeTest, APictureWithoutAlphaReadsOpaque) {
  std::string fault;
  const auto decoded = Texture2D::DecodePNG(Marked(ETextureFormat::RGB24).EncodeToPNG(), "Opaque", fault);
  ASSERT_TRUE(decoded) << fault;
  EXPECT_EQ(decoded->GetPixel(1, 0), (Color32{1, 0, 9, 255}));
}

struct Damage {
  const char* Name;
  std::function<Bytes(const Bytes&)> Make;
  const char* Fault;  // a part of the fault
};

class PngDamageTest : public PlatformTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PngDamageTest, IsRefusedWithAFaultAndNoTexture) {
  const Bytes good = Marked().EncodeToPNG();
  ASSERT_GT(good.size(), 40u);
  std::string fault;
  EXPECT_EQ(Texture2D::DecodePNG(GetParam().Make(good), "Bad", fault), nullptr);
  EXPECT_THAT(fault, ::testing::HasSubstr(GetParam().Fault));
  EXPECT_TRUE(EntriesAt(Platform::ELogLevel::Error).empty()) << "the caller names the file";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PngDamageTest,
    ::testing::Values(
        Damage{"Empty", [](const Bytes&) { return Bytes(); }, "empty"},
        Damage{"BadSignature",
               [](const Bytes& good) {
                 Bytes bad = good;
                 bad[1] = 'J';
                 return bad;
               },
               "not a PNG"},
        Damage{"TextNotAPicture", [](const Bytes&) { return Bytes{'h', 'e', 'l', 'l', 'o'}; }, "not a PNG"},
        Damage{"CutInTheHeader", [](const Bytes& good) { return Bytes(good.begin(), good.begin() + 20); },
               "not a PNG"},
        Damage{"CutInThePixels", [](const Bytes& good) { return Bytes(good.begin(), good.end() - 20); },
               "pixels do not read"},
        Damage{"PixelsDamaged",
               [](const Bytes& good) {
                 Bytes bad = good;
                 bad[bad.size() - 20] ^= 0xFF;  // inside the compressed pixels: their checksum fails
                 return bad;
               },
               "pixels do not read"},
        Damage{"TooWide", [](const Bytes& good) { return WithHeaderSize(good, Texture2D::c_MaxSize + 1, 2); },
               "beyond"},
        Damage{"TooTall",
               [](const Bytes& good) { return WithHeaderSize(good, 3, 20000); }, "beyond"},
        Damage{"Huge",
               [](const Bytes& good) { return WithHeaderSize(good, 0x7FFFFFFFu, 0x7FFFFFFFu); }, "PNG"}),
    CaseName());

}  // namespace
}  // namespace PlatformTests
