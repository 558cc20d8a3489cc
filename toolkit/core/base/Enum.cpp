/*
 * Writes enumeration values as text, trying the member names first and falling back to decimal
 * digits.
 */
#include "toolkit/core/base/Enum.h"

#include <charconv>

namespace RQTools {

std::string EnumDetail::ValueText(const EnumTypeInfo& info, std::int64_t value) {
  if (const auto index = IndexOf(info, value)) return std::string(info.memberNames[*index]);
  // 20 characters hold the longest 64-bit number, sign included, so to_chars always fits.
  char buffer[24];
  // An unsigned value above the signed range arrives negative: -1 has to print as
  // 18446744073709551615.
  const auto result = info.isSigned
                          ? std::to_chars(buffer, buffer + sizeof(buffer), value)
                          : std::to_chars(buffer, buffer + sizeof(buffer), static_cast<std::uint64_t>(value));
  return std::string(buffer, result.ptr);
}

std::string EnumType::ValueText(std::int64_t value) const {
  // A null handle has no signedness to consult, so the number is written as signed.
  if (m_Info == nullptr) return std::to_string(value);
  return EnumDetail::ValueText(*m_Info, value);
}

}  // namespace RQTools
