/*
 * Turns the text of one sheet cell into a Value by switching on the kind of the member's type.
 * Scalar kinds go to small helpers that trim where needed and replace a failed parse with zero.
 * Lists and arrays are split at commas, and each piece goes back through Convert with the element
 * type, so one set of rules serves cells and elements alike. Nothing is kept between calls.
 */
#include "toolkit/data/sheet/TBLConverter.h"

#include <optional>

#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/value/NumberText.h"
#include "toolkit/core/value/StrExtensions.h"

namespace RQTools {

namespace {

std::string_view Trim(std::string_view text) noexcept {
  return StrExtensions::TrimWhiteSpace(text);
}

// Folds only the letters A to Z, so the result does not depend on the locale; other bytes must
// match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

template <class T>
Value Integer(std::string_view text) {
  return Value(ParseIntInvariant<T>(Trim(text)).value_or(T{0}));
}

template <class F>
Value Floating(std::string_view text) {
  if constexpr (std::same_as<F, float>)
    return Value(EngineExtensions::TryParseFloatAnyStyle(text).value_or(0.0f));
  return Value(EngineExtensions::TryParseDoubleAnyStyle(text).value_or(0.0));
}

// Calls `part` for each piece of the text between commas, empty pieces included.
template <class F>
void ForEachPart(std::string_view text, F&& part) {
  // Runs at least once: "a,,b" gives "a", "" and "b", and a trailing comma gives a last empty
  // piece.
  for (;;) {
    const std::size_t comma = text.find(',');
    part(text.substr(0, comma));
    if (comma == std::string_view::npos) return;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

Value TBLConverterAOT::Convert(std::string_view value, const TBLType& type) const {
  // Comes before the switch so that an empty cell is Null for every kind, even String and the
  // numbers. A cell holding one blank is not empty: as Int32 it gives 0.
  if (value.empty()) return Value();
  switch (type.Kind) {
    case ETBLKind::String:
      return Value(value);
    case ETBLKind::Enum: {
      const std::optional<std::int64_t> member = type.Enumeration.ParseIgnoreCase(Trim(value));
      return member ? Value::FromEnum(type.Enumeration, *member) : Value();
    }
    case ETBLKind::Bool: {
      const std::string_view text = Trim(value);
      return Value(EqualsIgnoreCase(text, "True"));
    }
    case ETBLKind::Int16:
      return Integer<std::int16_t>(value);
    case ETBLKind::UInt16:
      return Integer<std::uint16_t>(value);
    case ETBLKind::Int32:
      return Integer<std::int32_t>(value);
    case ETBLKind::UInt32:
      return Integer<std::uint32_t>(value);
    case ETBLKind::Int64:
      return Integer<std::int64_t>(value);
    case ETBLKind::UInt64:
      return Integer<std::uint64_t>(value);
    case ETBLKind::Float:
      return Floating<float>(value);
    case ETBLKind::Double:
      return Floating<double>(value);
    case ETBLKind::List:
    case ETBLKind::Array: {
      if (type.Element == nullptr) return Value();
      auto list = std::make_shared<ValueList>();
      const bool keepNulls = type.Kind == ETBLKind::Array;
      ForEachPart(value, [&](std::string_view part) {
        Value converted = Convert(part, *type.Element);
        // An Int32 cell "1,,3" becomes 1, 3 as a List but 1, Null, 3 as an Array, where positions
        // matter. In "1,x,3" the middle piece is 0 in both, because a failed number is not Null.
        if (keepNulls || !converted.IsNull()) list->Add(std::move(converted));
      });
      return Value(std::move(list));
    }
    case ETBLKind::Other:
      break;
  }
  return Value();
}

}  // namespace RQTools
