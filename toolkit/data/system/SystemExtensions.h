#pragma once
// SystemExtensions: utility operations on tables, lists, numbers and dates (static): typed reads from
// tables with defaults, range tests, clamping converters that log when they clamp, epoch time, list
// helpers and the byte checksum of a list's typed binary form.
// Invariants: tables are ValueTable (a derived, change-tracking table works the same), untyped lists
// ValueList; values compare by Value's own equality. Typed reads never convert: a stored value of
// another type is logged and the default is given. Dates are local clock readings (DateTime, 100 ns
// ticks) without a time zone (see DateOrigine).
// Ownership: every operation works on the caller's tables and lists and keeps nothing of them; the
// only class-wide state is the date origin, fixed at first use. Randomize draws from the engine's
// random source (Platform::Random). Main thread only.
// Failures: a typed read of another type (on Error, both full type names), a Null key of a checked
// read (the validity check), a clamp (on Warning) are logged; each operation names what it raises.

#include <algorithm>
#include <chrono>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <ratio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/Random.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {

// 100-nanosecond ticks.
using DateTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// A local date and time: a clock reading with no time zone attached.
using DateTime = std::chrono::local_time<DateTicks>;

class SystemExtensions {
 public:
  // --- Table access -------------------------------------------------------------------------------

  // The stored value (also a stored Null) when the key is present; otherwise stores `defaultValue`
  // under the key when `addIfMissing` and gives `defaultValue`. A Null key raises
  // std::invalid_argument.
  static Value ReadValue(ValueTable& table, const Value& key, const Value& defaultValue, bool addIfMissing);
  // The same after the key check (EngineExtensions::IsValid): a Null key gives `defaultValue`.
  static Value ReadValueSimple(ValueTable& table, const Value& key, const Value& defaultValue,
                               bool addIfMissing);
  // Typed reads, V being a type a Value holds (bool, an integer of the exact kind, float, double,
  // std::string, a vector, an enumeration, std::shared_ptr of a list, table or array, or Value).
  // A Null key (the validity check) gives `defaultValue`; a stored Null gives
  // V's zero value; a stored V gives it; a stored value of another type logs and gives
  // `defaultValue`, leaving it in place; a missing key is added with `defaultValue` when
  // `addIfMissing`.
  template <class V>
  static V ReadValue(ValueTable& table, const Value& key, V defaultValue, bool addIfMissing) {
    return TypedRead<V>(table, key, std::move(defaultValue), addIfMissing, "Hashtable.ReadValue.key");
  }
  // The same, under a key check of its own name.
  template <class T>
  static T ReadRQValue(ValueTable& table, const Value& key, T defaultValue, bool addIfMissing) {
    return TypedRead<T>(table, key, std::move(defaultValue), addIfMissing, "Hashtable.ReadRQValue.key");
  }
  // Stores `value` under `key`, replacing any value.
  static void WriteValue(ValueTable& table, Value key, Value value);
  // The first key, in the table's order, whose stored value is not Null and equals `value`; Null for
  // a Null `value` or no match.
  static Value GetKey(const ValueTable& table, const Value& value);
  // The entries of `table` that `other` lacks or holds with a different value, in `table`'s order.
  // A value that is itself a table is preceded by its own differences against what `other` holds
  // under the key (an empty table when that is not a table). Nesting deeper than 256 raises
  // std::length_error.
  static std::vector<ValueTable::Entry> CheckDiff(const ValueTable& table, const ValueTable& other);

  // --- Range tests and comparisons ----------------------------------------------------------------

  // The collection is present and 0 <= idx < its count.
  template <class C>
  static bool IsInRange(const C* col, int idx) {
    return col != nullptr && idx >= 0 && static_cast<std::size_t>(idx) < CountOf(*col);
  }
  template <class C>
  static bool IsInRange(const C& col, int idx) {
    return IsInRange(&col, idx);
  }
  // min <= value <= max; the bounds exclusive or inclusive as asked. Float and int arguments are
  // compared exactly (every float and int is a double).
  static bool IsBetween(double value, double min, double max) { return min <= value && value <= max; }
  static bool IsBetween(double value, double min, double max, bool exclusive) {
    return IsBetween(value, min, max, exclusive, exclusive);
  }
  static bool IsBetween(double value, double min, double max, bool minExclusive, bool maxExclusive) {
    return (minExclusive ? min < value : min <= value) && (maxExclusive ? value < max : value <= max);
  }
  // |obj - f| <= precision, in the arguments' own precision.
  static bool MoreOrLessEquals(float obj, float f, float precision);
  static bool MoreOrLessEquals(double obj, double f, double precision);

  // --- Converters ---------------------------------------------------------------------------------

  static std::uint8_t ToByte(int value);  // clamped to 0..255, logging when it clamps
  static std::uint8_t ToByte(std::int16_t value);
  static std::uint8_t ToByte(bool value) { return value ? 1 : 0; }
  static std::int16_t ToShort(int value);  // clamped to -32768..32767, logging when it clamps
  static bool ToBool(int value) { return value != 0; }
  static bool ToBool(std::uint8_t value) { return value != 0; }
  static int ToInt(bool value) { return value ? 1 : 0; }
  // Scales by 10^decimals and rounds to the nearest integer, halves to the even neighbour (1.25
  // with 1 decimal gives 12, 0.29 with 2 gives 29); the scaling is exact for decimals 0..9 and
  // saturates at the int range (NaN gives 0).
  static int ToInt(float obj, int decimals);
  static float ToFloat(int obj, int decimals);

  // --- Epoch time ---------------------------------------------------------------------------------
  // Differences are taken on the clock readings, with no zone conversion. A conversion to a date
  // beyond the ticks' range raises std::out_of_range.

  // 1970-01-01 00:00 UTC as the device's local time, fixed at first use (until a class reset).
  static DateTime DateOrigine();
  static double TotalSeconds(DateTime obj) { return TotalSeconds(obj, DateOrigine()); }
  static double TotalSeconds(DateTime obj, DateTime origin);
  static double TotalMilliseconds(DateTime obj) { return TotalMilliseconds(obj, DateOrigine()); }
  static double TotalMilliseconds(DateTime obj, DateTime origin);
  static DateTime ToDateTimeFromSeconds(double obj) { return ToDateTimeFromSeconds(obj, DateOrigine()); }
  static DateTime ToDateTimeFromSeconds(double obj, DateTime origin);
  static DateTime ToDateTimeFromMilliseconds(double obj) {
    return ToDateTimeFromMilliseconds(obj, DateOrigine());
  }
  static DateTime ToDateTimeFromMilliseconds(double obj, DateTime origin);

  // --- Lists --------------------------------------------------------------------------------------

  // Shuffles in place: while n > 1, i = Random::Range(0, n), n -= 1, swap elements i and n.
  template <class L>
  static void Randomize(L& list) {
    int n = static_cast<int>(CountOf(list));
    while (n > 1) {
      const int i = Platform::Random::Range(0, n);
      --n;
      using std::swap;
      swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(n)]);
    }
  }
  // Inserts `item` into a list kept in ascending order: appended when it is not below the last
  // element, put first when it is below or equal to the first, else before the first element not
  // below it.
  template <std::totally_ordered T>
  static void AddSorted(std::vector<T>& list, T item) {
    if (list.empty() || !(item < list.back())) {
      list.push_back(std::move(item));
    } else if (!(list.front() < item)) {
      list.insert(list.begin(), std::move(item));
    } else {
      const auto at = std::lower_bound(list.begin(), list.end(), item);
      list.insert(at, std::move(item));
    }
  }
  // Removes and gives the first element; std::out_of_range when the list is empty.
  template <class T, class A>
  static T Dequeue(std::vector<T, A>& list) {
    if (list.empty()) throw std::out_of_range("SystemExtensions::Dequeue: the list is empty");
    T first = std::move(list.front());
    list.erase(list.begin());
    return first;
  }
  template <class T>
  static T Dequeue(std::list<T>& list) {
    if (list.empty()) throw std::out_of_range("SystemExtensions::Dequeue: the list is empty");
    T first = std::move(list.front());
    list.pop_front();
    return first;
  }
  static Value Dequeue(ValueList& list) { return Dequeue(list.Items()); }
  // Removes and gives the last element; std::out_of_range when the list is empty.
  template <class T, class A>
  static T Pop(std::vector<T, A>& list) {
    if (list.empty()) throw std::out_of_range("SystemExtensions::Pop: the list is empty");
    T last = std::move(list.back());
    list.pop_back();
    return last;
  }
  template <class T>
  static T Pop(std::list<T>& list) {
    if (list.empty()) throw std::out_of_range("SystemExtensions::Pop: the list is empty");
    T last = std::move(list.back());
    list.pop_back();
    return last;
  }
  static Value Pop(ValueList& list) { return Pop(list.Items()); }
  // A table from each index (an Int) to the element at it.
  template <class T, class A>
  static ValueTable ToDictionary(const std::vector<T, A>& list) {
    ValueTable table;
    for (std::size_t i = 0; i < list.size(); ++i)
      table.Add(static_cast<std::int32_t>(i), Value(list[i]));
    return table;
  }
  static ValueTable ToDictionary(const ValueList& list) { return ToDictionary(list.Items()); }
  // The elements as T, in order: a Null element gives T's zero value, any other element that is
  // not a T raises BadValueAccess.
  template <class T>
  static std::vector<T> ToList(const ValueList& list) {
    std::vector<T> typed;
    typed.reserve(list.Count());
    for (const Value& item : list)
      typed.push_back(item.IsNull() ? T{} : As<T>(item));
    return typed;
  }
  // True when `reference` holds the member `v` of enumeration T.
  template <IsRQEnum T>
  static bool EqualsEnum(const Value& reference, T v) noexcept {
    const auto member = reference.TryAs<T>();
    return member.has_value() && *member == v;
  }

  // The sum of the bytes (each 0..255) of the list's typed binary form, wrapping in 32 bits; 0 for
  // a missing list. Equal typed forms give equal checksums, whatever the order of their bytes. The
  // writer's failures pass through: an element without a form is logged and counted as its marker
  // byte; a UInt above 2147483647 raises std::overflow_error, nesting deeper than 256 (a list that
  // holds itself) std::length_error.
  static int Checksum(const ValueList* col);

  // Puts the date origin back to "not yet fixed" (tests).
  static void ResetState();

  // --- Typed values (also used by the change-tracked table's typed read) -------------------------
  // V as Value holds it (the types of the typed reads above).
  template <class V>
  static bool Holds(const Value& stored) {
    if constexpr (std::same_as<V, Value>)
      return true;
    else if constexpr (std::same_as<V, std::shared_ptr<ValueList>>)
      return stored.Kind() == EValueKind::List;
    else if constexpr (std::same_as<V, std::shared_ptr<ValueTable>>)
      return stored.Kind() == EValueKind::Table;
    else if constexpr (std::same_as<V, std::shared_ptr<Value::ByteArray>>)
      return stored.Kind() == EValueKind::ByteArray;
    else if constexpr (std::same_as<V, std::shared_ptr<Value::IntArray>>)
      return stored.Kind() == EValueKind::IntArray;
    else if constexpr (std::same_as<V, std::shared_ptr<Value::FloatArray>>)
      return stored.Kind() == EValueKind::FloatArray;
    else
      return stored.Is<V>();
  }
  template <class V>
  static V As(const Value& stored) {
    if constexpr (std::same_as<V, Value>)
      return stored;
    else if constexpr (std::same_as<V, std::shared_ptr<ValueList>>)
      return stored.AsList();
    else if constexpr (std::same_as<V, std::shared_ptr<ValueTable>>)
      return stored.AsTable();
    else if constexpr (std::same_as<V, std::shared_ptr<Value::ByteArray>>)
      return stored.AsByteArray();
    else if constexpr (std::same_as<V, std::shared_ptr<Value::IntArray>>)
      return stored.AsIntArray();
    else if constexpr (std::same_as<V, std::shared_ptr<Value::FloatArray>>)
      return stored.AsFloatArray();
    else
      return V(stored.As<V>());
  }
  // V's namespace-qualified name, as the conversion line gives it.
  template <class V>
  static std::string_view FullNameOf() {
    if constexpr (std::same_as<V, Value>)
      return "System.Object";
    else if constexpr (std::same_as<V, std::shared_ptr<ValueList>>)
      return ValueList::c_FullTypeName;
    else if constexpr (std::same_as<V, std::shared_ptr<ValueTable>>)
      return ValueTable::c_FullTypeName;
    else if constexpr (std::same_as<V, std::shared_ptr<Value::ByteArray>>)
      return Value::KindFullTypeName(EValueKind::ByteArray);
    else if constexpr (std::same_as<V, std::shared_ptr<Value::IntArray>>)
      return Value::KindFullTypeName(EValueKind::IntArray);
    else if constexpr (std::same_as<V, std::shared_ptr<Value::FloatArray>>)
      return Value::KindFullTypeName(EValueKind::FloatArray);
    else if constexpr (IsRQEnum<V>)
      return EnumFullTypeName<V>();
    else
      return Value(V{}).FullTypeName();
  }


 private:
  template <class C>
  static std::size_t CountOf(const C& col) {
    if constexpr (requires { col.Count(); })
      return col.Count();
    else
      return std::size(col);
  }

  template <class V>
  static V TypedRead(ValueTable& table, const Value& key, V defaultValue, bool addIfMissing,
                     std::string_view keyName) {
    if (!EngineExtensions::IsValid(key.IsNull() ? nullptr : &key, keyName)) return defaultValue;
    if (const Value* stored = table.Find(key)) {
      if (stored->IsNull()) return V{};
      if (Holds<V>(*stored)) return As<V>(*stored);
      ReportWrongType(stored->FullTypeName(), FullNameOf<V>());
      return defaultValue;
    }
    if (addIfMissing) table.Set(key, Value(defaultValue));
    return defaultValue;
  }
  static void ReportWrongType(std::string_view storedType, std::string_view wantedType);
};

}  // namespace RQTools
