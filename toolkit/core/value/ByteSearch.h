#pragma once
// ByteSearch: finding the next byte of a small set in a text sixteen bytes at a time, for a scanner
// that passes over long runs of plain text (the localisation's cleaning).
// Invariants: a Block is the compilers' portable vector of sixteen bytes (GCC and Clang), which they
// turn into the machine's vector instructions (SSE2, NEON) or plain code where there are none; the
// first flag of a block is found whatever the byte order.
// Ownership: pure functions. Failures: none.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace RQTools::ByteSearch {

inline constexpr std::size_t c_BlockSize = 16;
using Block = unsigned char __attribute__((vector_size(c_BlockSize)));
using Flags = decltype(std::declval<Block>() == std::declval<Block>());

inline Block LoadBlock(const char* p) noexcept {
  Block block;
  std::memcpy(&block, p, sizeof block);
  return block;
}

// The index of the first flagged byte, or c_BlockSize for none. With SSE2, one mask of the sixteen
// flags' top bits; elsewhere the two halves of the block in turn.
inline std::size_t FirstFlagged(Flags flags) noexcept {
#if defined(__SSE2__)
  __m128i bytes;
  std::memcpy(&bytes, &flags, sizeof bytes);
  // A bit past the sixteen: no flag gives c_BlockSize, with no branch.
  const auto mask = static_cast<unsigned>(_mm_movemask_epi8(bytes)) | (1u << c_BlockSize);
  return static_cast<std::size_t>(std::countr_zero(mask));
#else
  std::uint64_t halves[2];
  static_assert(sizeof halves == sizeof flags);
  std::memcpy(halves, &flags, sizeof halves);
  for (std::size_t h = 0; h < 2; ++h) {
    if (halves[h] == 0) continue;
    const int bits = std::endian::native == std::endian::little ? std::countr_zero(halves[h])
                                                                : std::countl_zero(halves[h]);
    return 8 * h + static_cast<std::size_t>(bits) / 8;
  }
  return c_BlockSize;
#endif
}

// The flags as a mask: bit k for the block's byte k. With SSE2, the flags' top bits in one step.
inline std::uint32_t FlagMask(Flags flags) noexcept {
#if defined(__SSE2__)
  __m128i bytes;
  std::memcpy(&bytes, &flags, sizeof bytes);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes));
#else
  std::uint32_t mask = 0;
  for (std::size_t k = 0; k < c_BlockSize; ++k)
    if (flags[k] != 0) mask |= std::uint32_t{1} << k;
  return mask;
#endif
}

// The index of the first byte of `text` from `at` on that the search takes, or the text's size. The
// set comes in two forms: `flagsOf(p)`, the flags of the sixteen bytes from `p` (a Flags of 0 or -1
// per byte, made by comparing Blocks: `(block == '&') | (block < 0x20)`), and `isByte(c)`, the test
// of one byte for the first bytes of the text, before a block can look back. Each must take every
// byte the caller has to stop at; either may take more (the caller then finds nothing to do there).
// `flagsOf` may read `Before` bytes before its block and `After` bytes after it; the last block is
// tested on a copy, with NUL bytes after the text's end.
template <std::size_t Before = 0, std::size_t After = 0, class FlagsOf, class IsByte>
std::size_t FindFirst(std::string_view text, std::size_t at, FlagsOf&& flagsOf, IsByte&& isByte) {
  const std::size_t n = text.size();
  for (; at < Before && at < n; ++at)
    if (isByte(static_cast<unsigned char>(text[at]))) return at;
  for (; at + c_BlockSize + After <= n; at += c_BlockSize) {
    const std::size_t first = FirstFlagged(flagsOf(text.data() + at));
    if (first < c_BlockSize) return at + first;
  }
  if (at >= n) return n;
  char last[Before + c_BlockSize + After] = {};
  std::memcpy(last, text.data() + at - Before, n - (at - Before));
  const std::size_t first = FirstFlagged(flagsOf(last + Before));
  return first < n - at ? at + first : n;
}

}  // namespace RQTools::ByteSearch
