// Fuzz target of the JSON text reader. Any input either reads, raises MiniJson::ParseError or
// fails with an error index within the text. What is read writes again, and after one rewrite
// (which turns wide integers into decimals) the text is stable: read and written again, it is
// the same text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/data/serial/MiniJson.h"

namespace {

using RQTools::MiniJson;
using RQTools::Value;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::optional<Value> Read(std::string_view text, bool highPrecision) {
  try {
    return MiniJson::JsonDecode(text, highPrecision);
  } catch (const MiniJson::ParseError&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool highPrecision = (data[0] & 1) != 0;
  const int level = (data[0] & 2) != 0 ? 0 : -1;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::optional<Value> value = Read(text, highPrecision);
  Check(value.has_value() == MiniJson::LastDecodeSuccessful());
  (void)MiniJson::GetLastErrorSnippet();
  if (!value) {
    Check(MiniJson::GetLastErrorIndex() >= 0 &&
          static_cast<std::size_t>(MiniJson::GetLastErrorIndex()) <= size);
    return 0;
  }

  const std::optional<std::string> first = MiniJson::JsonEncode(*value, level, -1);
  Check(first.has_value());
  const std::optional<Value> again = MiniJson::JsonDecode(*first, highPrecision);
  Check(again.has_value());
  const std::optional<std::string> second = MiniJson::JsonEncode(*again, level, -1);
  Check(second.has_value());
  const std::optional<Value> third = MiniJson::JsonDecode(*second, highPrecision);
  Check(third.has_value());
  Check(MiniJson::JsonEncode(*third, level, -1) == second);
  return 0;
}
