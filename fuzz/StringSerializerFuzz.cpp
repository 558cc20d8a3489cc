// Fuzz target of the string serializer's readers. The first byte picks the order of the kinds read;
// the rest is the text, read value after value from the start. Every read either gives a value or
// raises StringSerializerError, and the index never leaves [0, length + 1]. Each string read is
// written again and reads back to itself, the whole written text consumed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/serial/StringSerializer.h"

namespace {

using RQTools::StringSerializer;
using RQTools::Value;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckStringRoundTrip(const std::string& text) {
  const std::string written = StringSerializer::Serialize(text);
  for (const char c : written)
    Check(c >= 32 && c <= 126);
  int idx = 0;
  std::string again;
  StringSerializer::UnSerializeS(written, idx, again);
  Check(again == text);
  Check(idx == static_cast<int>(written.size()));
}

template <class T>
void ReadOne(std::string_view text, int& idx) {
  T value{};
  StringSerializer::UnSerialize(text, idx, value);
}

// Reads one value of the kind `selector` names.
void ReadKind(unsigned selector, std::string_view text, int& idx) {
  switch (selector % 16) {
    case 0:
      ReadOne<std::uint8_t>(text, idx);
      break;
    case 1:
      ReadOne<std::int16_t>(text, idx);
      break;
    case 2:
      ReadOne<bool>(text, idx);
      break;
    case 3:
      ReadOne<std::uint32_t>(text, idx);
      break;
    case 4:
      ReadOne<std::int32_t>(text, idx);
      break;
    case 5:
      ReadOne<std::int64_t>(text, idx);
      break;
    case 6:
      ReadOne<float>(text, idx);
      break;
    case 7:
      ReadOne<double>(text, idx);
      break;
    case 8:
      ReadOne<Platform::Vector2>(text, idx);
      break;
    case 9:
      ReadOne<Platform::Vector3>(text, idx);
      break;
    case 10:
      ReadOne<Platform::Color>(text, idx);
      break;
    case 11:
      ReadOne<Platform::Quaternion>(text, idx);
      break;
    case 12: {
      Value value = Value::StringUtf16("");
      StringSerializer::UnSerializeS(text, idx, value);
      CheckStringRoundTrip(value.AsString());
      break;
    }
    case 13: {
      Value value = Value(Platform::Vector3{});
      StringSerializer::UnSerializeS(text, idx, value);
      break;
    }
    case 14:
      StringSerializer::EatWhitespace(text, idx);
      [[fallthrough]];
    default: {
      std::string value;
      StringSerializer::UnSerializeS(text, idx, value);
      CheckStringRoundTrip(value);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool s_Quiet = (RQTools::RQLog::SetIsLog(false), true);  // no console or trace growth
  (void)s_Quiet;
  if (size == 0) return 0;
  const unsigned order = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int end = static_cast<int>(text.size()) + 1;

  int idx = 0;
  for (unsigned step = 0; step < 64 && idx < end; ++step) {
    try {
      ReadKind(order + step * 7, text, idx);
    } catch (const RQTools::StringSerializerError&) {
      Check(idx >= 0 && idx <= end);
      break;
    }
    Check(idx >= 0 && idx <= end);
  }
  return 0;
}
