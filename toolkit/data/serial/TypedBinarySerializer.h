#pragma once
// TypedBinarySerializer: dynamic values (numbers, strings, vectors, arrays, lists and tables, nested
// freely) as bytes in which every value starts with a one-byte type tag (EType), and back: the form
// of Binary save files and network messages, and the input of the list checksum (static). The stored
// form, byte for byte, and the reading rules: docs/formats/typed-binary.md.
// Invariants: everything written can be read back; both ways follow at most c_MaxDepth levels of
// containers that hold elements. Every reader takes the data, a position `index` that it moves past
// what it read, and an error flag that it clears and then sets on a failure it logs (in an element too).
// Ownership: ToBinary gives a new byte list, AppendBinary appends to the caller's; readers look at
// the data during the call only and give values of their own. Stateless; any thread, except that the
// failure lines are timed log lines, which RQLog takes on the main thread only.
// Failures: a wrong tag is logged on Error, sets the flag and gives a default or Null; malformed data
// raises BoundsError before anything is allocated; a writer raises for what the form cannot hold.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/Vector.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/serial/BoundsError.h"
#include "toolkit/data/serial/StringUtf16.h"

namespace RQTools {

// The tag byte of the typed form. Key and Value mark the two halves of a table entry; Count is
// written for a value without a form.
RQ_ENUM(RQTools, EType, std::uint8_t, Int, Float, String, Hashtable, ArrayList, Key, Value, Vector3, Double,
        Byte, Short, Vector2, ByteArray, IntArray, FloatArray, StringUtf16, UInt, Count)

class TypedBinarySerializer {
  RQ_TYPE_NAME(RQTools, TypedBinarySerializer)

 public:
  using Bytes = std::vector<std::uint8_t>;
  using Data = std::span<const std::uint8_t>;
  using ByteArray = Value::ByteArray;
  using IntArray = Value::IntArray;
  using FloatArray = Value::FloatArray;

  static constexpr int c_MaxDepth = 256;
  // The most bytes or elements of one string, array, list or table: the reader takes every count as
  // a 32-bit signed Int, and one of 0 or less as an empty container.
  static constexpr std::size_t c_MaxCount = 2147483647;

  // --- Writing: each call gives a new byte list; typed defaults to true ---------------------------
  // Writers raise std::overflow_error for a typed UInt above 2147483647 and std::length_error for
  // nesting deeper than c_MaxDepth (a list or table that holds itself) or a string, array, list or
  // table of more than c_MaxCount bytes or elements.

  // By the value's kind. A kind without a form (Null, Bool, SByte, UShort, Long, ULong, Char,
  // enumeration members, callables), also inside a list or table, is logged on Error (untimed)
  // with its text and full type name, and the Count tag is written in its place; HasForm tells
  // beforehand.
  template <std::same_as<Value> V>
  static Bytes ToBinary(const V& obj, bool typed = true) {
    Bytes out;
    AppendBinary(out, obj, typed);
    return out;
  }
  static Bytes ToBinary(std::uint8_t obj, bool typed = true);
  static Bytes ToBinary(std::int16_t obj, bool typed = true);
  static Bytes ToBinary(std::uint32_t obj, bool typed = true);
  static Bytes ToBinary(std::int32_t obj, bool typed = true);
  static Bytes ToBinary(float obj, bool typed = true);
  static Bytes ToBinary(double obj, bool typed = true);
  static Bytes ToBinary(const std::string& obj, bool typed = true);
  static Bytes ToBinary(std::string_view obj, bool typed = true);
  static Bytes ToBinary(const char* obj, bool typed = true);  // null: the empty text
  static Bytes ToBinary(const StringUtf16& obj, bool typed = true);
  static Bytes ToBinary(const Platform::Vector2& obj, bool typed = true);
  static Bytes ToBinary(const Platform::Vector3& obj, bool typed = true);
  static Bytes ToBinary(std::span<const std::uint8_t> obj, bool typed = true);  // byte array
  static Bytes ToBinary(std::span<const std::int32_t> obj, bool typed = true);  // int array
  static Bytes ToBinary(std::span<const float> obj, bool typed = true);         // float array
  static Bytes ToBinary(const ValueTable* obj, bool typed = true);              // null: count 0
  static Bytes ToBinary(const ValueList* obj, bool typed = true);               // null: count 0
  static Bytes ToBinary(std::span<const Value> obj, bool typed = true);         // any other collection

  // Appends the form of a value to `out`; on an exception `out` is left as it was.
  static void AppendBinary(Bytes& out, const Value& obj, bool typed = true);

  // True when the value and everything inside it has a form of its own, so that writing it logs
  // nothing and writes no Count tag in its place (a table's Null values are skipped by
  // the writer and pass; a nesting deeper than c_MaxDepth does not).
  static bool HasForm(const Value& value);

  // --- Reading ------------------------------------------------------------------------------------
  // Data that ends early, a length or count beyond the data, a negative string length and nesting
  // deeper than c_MaxDepth raise BoundsError before anything is allocated, `index` at the read that
  // ran short; a repeated table key raises std::invalid_argument.

  // The dispatcher: the reader of the tag at `index` (not consumed). 5, 6, 17 and bytes above are
  // logged as unexpected, set `error` and give Null.
  static Value ParseBinary(Data data, bool typed, std::size_t& index, bool& error);
  static Value ParseBinary(Data data, std::size_t& index, bool& error) {
    return ParseBinary(data, true, index, error);
  }
  // The root of a saved file: the typed value at 0 when it is a table; otherwise logs the root's
  // type and gives nullptr.
  static std::shared_ptr<ValueTable> ParseBinary(Data data);

  // Per-type readers. Typed, a wrong tag logs the kind expected and the tag found, sets `error` and
  // gives the type's default: 0, the empty text, an empty StringUtf16, a zero vector, nullptr for
  // arrays, an empty table or list.
  static std::uint8_t ParseBinaryByte(Data data, bool typed, std::size_t& index, bool& error);
  static std::int16_t ParseBinaryShort(Data data, bool typed, std::size_t& index, bool& error);
  static std::uint32_t ParseBinaryUInt(Data data, bool typed, std::size_t& index, bool& error);
  static std::int32_t ParseBinaryInt(Data data, bool typed, std::size_t& index, bool& error);
  static float ParseBinaryFloat(Data data, bool typed, std::size_t& index, bool& error);
  static double ParseBinaryDouble(Data data, bool typed, std::size_t& index, bool& error);
  static std::string ParseBinaryString(Data data, bool typed, std::size_t& index, bool& error);
  static StringUtf16 ParseBinaryStringUtf16(Data data, bool typed, std::size_t& index, bool& error);
  static Platform::Vector2 ParseBinaryVector2(Data data, bool typed, std::size_t& index, bool& error);
  static Platform::Vector3 ParseBinaryVector3(Data data, bool typed, std::size_t& index, bool& error);
  static std::shared_ptr<ByteArray> ParseBinaryByteArray(Data data, bool typed, std::size_t& index,
                                                         bool& error);
  static std::shared_ptr<IntArray> ParseBinaryIntArray(Data data, bool typed, std::size_t& index,
                                                       bool& error);
  static std::shared_ptr<FloatArray> ParseBinaryFloatArray(Data data, bool typed, std::size_t& index,
                                                           bool& error);
  // Empty data gives an empty table or list without reading. A failing key or value (or element)
  // empties the container; a missing 05 or 06 marker keeps the entries read so far.
  static std::shared_ptr<ValueTable> ParseBinaryHashtable(Data data, bool typed, std::size_t& index,
                                                          bool& error);
  static std::shared_ptr<ValueList> ParseBinaryArrayList(Data data, bool typed, std::size_t& index,
                                                         bool& error);

  // The same, typed.
  static std::uint8_t ParseBinaryByte(Data data, std::size_t& index, bool& error) {
    return ParseBinaryByte(data, true, index, error);
  }
  static std::int16_t ParseBinaryShort(Data data, std::size_t& index, bool& error) {
    return ParseBinaryShort(data, true, index, error);
  }
  static std::uint32_t ParseBinaryUInt(Data data, std::size_t& index, bool& error) {
    return ParseBinaryUInt(data, true, index, error);
  }
  static std::int32_t ParseBinaryInt(Data data, std::size_t& index, bool& error) {
    return ParseBinaryInt(data, true, index, error);
  }
  static float ParseBinaryFloat(Data data, std::size_t& index, bool& error) {
    return ParseBinaryFloat(data, true, index, error);
  }
  static double ParseBinaryDouble(Data data, std::size_t& index, bool& error) {
    return ParseBinaryDouble(data, true, index, error);
  }
  static std::string ParseBinaryString(Data data, std::size_t& index, bool& error) {
    return ParseBinaryString(data, true, index, error);
  }
  static StringUtf16 ParseBinaryStringUtf16(Data data, std::size_t& index, bool& error) {
    return ParseBinaryStringUtf16(data, true, index, error);
  }
  static Platform::Vector2 ParseBinaryVector2(Data data, std::size_t& index, bool& error) {
    return ParseBinaryVector2(data, true, index, error);
  }
  static Platform::Vector3 ParseBinaryVector3(Data data, std::size_t& index, bool& error) {
    return ParseBinaryVector3(data, true, index, error);
  }
  static std::shared_ptr<ByteArray> ParseBinaryByteArray(Data data, std::size_t& index, bool& error) {
    return ParseBinaryByteArray(data, true, index, error);
  }
  static std::shared_ptr<IntArray> ParseBinaryIntArray(Data data, std::size_t& index, bool& error) {
    return ParseBinaryIntArray(data, true, index, error);
  }
  static std::shared_ptr<FloatArray> ParseBinaryFloatArray(Data data, std::size_t& index, bool& error) {
    return ParseBinaryFloatArray(data, true, index, error);
  }
  static std::shared_ptr<ValueTable> ParseBinaryHashtable(Data data, std::size_t& index, bool& error) {
    return ParseBinaryHashtable(data, true, index, error);
  }
  static std::shared_ptr<ValueList> ParseBinaryArrayList(Data data, std::size_t& index, bool& error) {
    return ParseBinaryArrayList(data, true, index, error);
  }
  // Typed, from position 0.
  static std::shared_ptr<ValueTable> ParseBinaryHashtable(Data data);
  static std::shared_ptr<ValueList> ParseBinaryArrayList(Data data);

  // The per-type reader chosen by T: std::uint8_t, std::int16_t, std::uint32_t, std::int32_t,
  // float, double, std::string, StringUtf16, Vector2, Vector3, the shared arrays, tables and lists
  // (as std::shared_ptr); an enumeration is read as an Int. Any other T is logged on
  // Error with its name and gives a default T.
  template <class T>
  static T ParseBinaryTemplated(Data data, bool typed, std::size_t& index, bool& error);

  // --- Text helpers -------------------------------------------------------------------------------

  // Standard Base64 with padding, no line breaks; the empty text for no bytes.
  static std::string ToBinaryString(std::span<const std::uint8_t> obj);
  // An empty array for the empty text; else the Base64 decoding (blanks and line breaks between the
  // characters are skipped). Text that is not Base64 raises std::invalid_argument.
  static Bytes FromBinaryString(std::string_view obj);

 private:
  static void ReportUnhandledType(std::string_view typeName);

  template <class T>
  static std::string_view NameForLog() {
    if constexpr (HasTypeName<T>)
      return T::c_TypeName;
    else if constexpr (std::is_default_constructible_v<T> && std::is_constructible_v<Value, T>)
      return Value(T{}).TypeName();
    else
      static_assert(HasTypeName<T>, "ParseBinaryTemplated: declare T's names with RQ_TYPE_NAME");
  }
};

template <class T>
T TypedBinarySerializer::ParseBinaryTemplated(Data data, bool typed, std::size_t& index, bool& error) {
  if constexpr (std::same_as<T, std::uint8_t>)
    return ParseBinaryByte(data, typed, index, error);
  else if constexpr (std::same_as<T, std::int16_t>)
    return ParseBinaryShort(data, typed, index, error);
  else if constexpr (std::same_as<T, std::uint32_t>)
    return ParseBinaryUInt(data, typed, index, error);
  else if constexpr (std::same_as<T, std::int32_t>)
    return ParseBinaryInt(data, typed, index, error);
  else if constexpr (std::same_as<T, float>)
    return ParseBinaryFloat(data, typed, index, error);
  else if constexpr (std::same_as<T, double>)
    return ParseBinaryDouble(data, typed, index, error);
  else if constexpr (std::same_as<T, std::string>)
    return ParseBinaryString(data, typed, index, error);
  else if constexpr (std::same_as<T, StringUtf16>)
    return ParseBinaryStringUtf16(data, typed, index, error);
  else if constexpr (std::same_as<T, Platform::Vector2>)
    return ParseBinaryVector2(data, typed, index, error);
  else if constexpr (std::same_as<T, Platform::Vector3>)
    return ParseBinaryVector3(data, typed, index, error);
  else if constexpr (std::same_as<T, std::shared_ptr<ByteArray>>)
    return ParseBinaryByteArray(data, typed, index, error);
  else if constexpr (std::same_as<T, std::shared_ptr<IntArray>>)
    return ParseBinaryIntArray(data, typed, index, error);
  else if constexpr (std::same_as<T, std::shared_ptr<FloatArray>>)
    return ParseBinaryFloatArray(data, typed, index, error);
  else if constexpr (std::same_as<T, std::shared_ptr<ValueTable>>)
    return ParseBinaryHashtable(data, typed, index, error);
  else if constexpr (std::same_as<T, std::shared_ptr<ValueList>>)
    return ParseBinaryArrayList(data, typed, index, error);
  else if constexpr (IsRQEnum<T>)
    return static_cast<T>(ParseBinaryInt(data, typed, index, error));
  else {
    error = false;
    ReportUnhandledType(NameForLog<T>());
    return T{};
  }
}

}  // namespace RQTools
