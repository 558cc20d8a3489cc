/*
 * Walks a text that the constructor converts once to UTF-16, so that later reads are plain index
 * steps on m_Idx. Peek, NotRead and ReadLine test InText before they index, and ReadSucceed clamps
 * instead, which is what lets Seek store any value unchecked.
 */
#include "toolkit/data/text/Reader.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {

Reader::Reader(std::string_view str) : m_Str(Utf8ToUtf16(str)) {
  m_Length = static_cast<std::int32_t>(std::min<std::size_t>(
      m_Str.size(), static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
}

int Reader::Peek() const noexcept {
  return InText() ? static_cast<int>(m_Str[static_cast<std::size_t>(m_Idx)]) : -1;
}

int Reader::Read() noexcept {
  const int unit = Peek();
  if (unit >= 0) ++m_Idx;
  return unit;
}

std::string Reader::NotRead() const {
  if (!InText()) return {};
  const auto from = static_cast<std::size_t>(m_Idx);
  return Utf16ToUtf8(std::u16string_view(m_Str).substr(from, static_cast<std::size_t>(m_Length) - from));
}

std::string Reader::ReadSucceed() const {
  const int end = std::clamp(m_Idx, 0, m_Length);
  return Utf16ToUtf8(std::u16string_view(m_Str).substr(0, static_cast<std::size_t>(end)));
}

std::string Reader::ReadLine() {
  if (!InText()) {
    m_Idx = m_Length;
    return {};
  }
  const std::u16string_view text = std::u16string_view(m_Str).substr(0, static_cast<std::size_t>(m_Length));
  const auto from = static_cast<std::size_t>(m_Idx);
  const std::size_t feed = text.find(u'\n', from);
  if (feed == std::u16string_view::npos) {
    m_Idx = m_Length;
    return Utf16ToUtf8(text.substr(from));
  }
  // From 0 in "ab\ncd" the feed is at 2: "ab" is returned and the cursor becomes 3, the start of
  // the next line.
  m_Idx = static_cast<std::int32_t>(feed + 1);
  return Utf16ToUtf8(text.substr(from, feed - from));
}

}  // namespace RQTools
