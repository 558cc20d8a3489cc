/*
 * Counts the wrapped UTF-8 text's UTF-16 code units anew on each call, capping at INT_MAX a count
 * the cast could not hold.
 */
#include "toolkit/data/serial/StringUtf16.h"

#include <limits>

#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {

int StringUtf16::Length() const noexcept {
  const std::size_t units = Utf16Length(m_Value);
  return units > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                           : static_cast<int>(units);
}

}  // namespace RQTools
