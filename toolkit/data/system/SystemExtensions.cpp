/*
 * Implements the non-template half of the table, conversion, date and checksum helpers. Table
 * reads go through Find and store only when a missing key is to be added, while the diff walks
 * nested tables recursively into one flat list. Numeric converters clamp or round explicitly
 * before the narrowing cast. Date conversions work on integer 100 ns ticks relative to an origin
 * that is computed once and then cached; that cache is the one piece of state the functions share,
 * and ResetState empties it.
 */
#include "toolkit/data/system/SystemExtensions.h"

#include <array>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>

#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/serial/TypedBinarySerializer.h"

namespace RQTools {
namespace {

// Depth counts from 0 at the outermost table, so levels 0 to 255 are walked and reaching 256
// raises. This also ends the recursion for a table that contains itself.
constexpr int c_MaxDiffDepth = 256;
constexpr double c_TicksPerSecond = 1e7;
constexpr double c_TicksPerMillisecond = 1e4;

// 10^n; exact for 0 <= n <= 22.
double PowerOfTen(int n) {
  constexpr std::array<double, 23> c_Exact{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // 10^22 is the largest power of ten a double holds exactly; other exponents fall through to
  // std::pow, which may round.
  if (n >= 0 && n < static_cast<int>(c_Exact.size())) return c_Exact[static_cast<std::size_t>(n)];
  return std::pow(10.0, n);
}

// `value` times 10^decimals, as one correctly rounded operation.
double Scale(double value, int decimals) {
  // Negative decimals divide by the positive power because 0.1, 0.01 and so on have no exact
  // double. 29 with -2 is 29 / 100, rounded once, instead of 29 times an already rounded 0.01.
  return decimals >= 0 ? value * PowerOfTen(decimals) : value / PowerOfTen(-decimals);
}

// The nearest integer, halves to the even one, saturated to the int range; NaN gives 0. Done by
// hand so that it does not depend on the floating-point rounding mode.
int RoundHalfEvenToInt(double value) {
  if (std::isnan(value)) return 0;
  constexpr double c_Min = static_cast<double>(std::numeric_limits<int>::min());
  constexpr double c_Max = static_cast<double>(std::numeric_limits<int>::max());
  // Saturation must come before the cast below: converting a double outside the int range is
  // undefined behaviour. Infinities end here too.
  if (value <= c_Min) return std::numeric_limits<int>::min();
  if (value >= c_Max) return std::numeric_limits<int>::max();
  const double below = std::floor(value);
  const double fraction = value - below;  // exact in this range
  double rounded = below;
  // 12.5 has the even floor 12 and stays 12; 13.5 goes up to 14. For -2.5 the floor is -3, fmod
  // gives -1, which is not 0, so the result is -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1.0;
  return rounded >= c_Max ? std::numeric_limits<int>::max() : static_cast<int>(rounded);
}

struct DateState {
  std::optional<DateTime> origin;
};

DateState& Dates() {
  return ClassState<DateState, &SystemExtensions::ResetState>();
}

// 1970-01-01 00:00 UTC as the local clock shows it.
DateTime LocalEpoch() {
  const std::time_t zero = 0;
  std::tm local{};
  // A failed conversion falls back to a zero DateTime, which reads 1970-01-01 00:00.
  if (::localtime_r(&zero, &local) == nullptr) return DateTime{};
  using namespace std::chrono;
  // std::tm counts years from 1900 and months from 0, so 70 and 0 become January 1970. In a zone
  // five hours behind UTC the reading is 1969-12-31 19:00.
  const year_month_day date{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                            day(static_cast<unsigned>(local.tm_mday))};
  const local_days days{date};
  return DateTime(days) + hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec);
}

double TicksBetween(DateTime obj, DateTime origin) {
  std::int64_t difference = 0;
  // Subtracting as integers keeps single ticks exact even for large readings. Only when the 64-bit
  // difference overflows are the two counts converted first, at the cost of low digits.
  if (__builtin_sub_overflow(obj.time_since_epoch().count(), origin.time_since_epoch().count(), &difference))
    return static_cast<double>(obj.time_since_epoch().count()) -
           static_cast<double>(origin.time_since_epoch().count());
  return static_cast<double>(difference);
}

DateTime AddTicks(DateTime origin, double ticks) {
  // 2^63 as a double; anything at or beyond it does not fit the ticks.
  constexpr double c_Limit = 9223372036854775808.0;
  const double rounded = std::round(ticks);
  // Checked before the cast to int64, which is undefined for values that do not fit. The lower
  // bound itself is allowed since -2^63 is a valid count; NaN and infinities fail isfinite.
  if (!std::isfinite(rounded) || rounded >= c_Limit || rounded < -c_Limit)
    throw std::out_of_range("SystemExtensions: the date is beyond the range of a date");
  std::int64_t sum = 0;
  // Both operands can fit while their sum does not, so the addition needs its own check.
  if (__builtin_add_overflow(origin.time_since_epoch().count(), static_cast<std::int64_t>(rounded), &sum))
    throw std::out_of_range("SystemExtensions: the date is beyond the range of a date");
  return DateTime(DateTicks(sum));
}

void AppendDiff(const ValueTable& table, const ValueTable& other, std::vector<ValueTable::Entry>& diffs,
                int depth) {
  if (depth >= c_MaxDiffDepth)
    throw std::length_error("SystemExtensions::CheckDiff: tables nested deeper than 256 levels");
  // Stands in when the other side has no table under the key, so every entry of the nested table
  // is reported as a difference.
  static const ValueTable s_Empty;
  for (const ValueTable::Entry& entry : table) {
    const Value* theirs = other.Find(entry.key);
    // Tables compare by identity, so two separate tables with the same numbers in them do not
    // match here: the recursion adds nothing, yet the outer entry is still reported.
    if (theirs != nullptr && *theirs == entry.value) continue;
    if (const ValueTable* nested = entry.value.TryGetTable()) {
      const ValueTable* otherNested = theirs != nullptr ? theirs->TryGetTable() : nullptr;
      AppendDiff(*nested, otherNested != nullptr ? *otherNested : s_Empty, diffs, depth + 1);
    }
    // Pushed after the recursion, so inner differences precede the entry that holds them. They
    // carry only their own key, with no path to the enclosing table.
    diffs.push_back(entry);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Table access
// ---------------------------------------------------------------------------------------------

Value SystemExtensions::ReadValue(ValueTable& table, const Value& key, const Value& defaultValue,
                                  bool addIfMissing) {
  if (key.IsNull()) throw std::invalid_argument("SystemExtensions::ReadValue: the key is null");
  if (const Value* stored = table.Find(key)) return *stored;
  if (addIfMissing) table.Set(key, defaultValue);
  return defaultValue;
}

Value SystemExtensions::ReadValueSimple(ValueTable& table, const Value& key, const Value& defaultValue,
                                        bool addIfMissing) {
  // A Null key is handed over as a null pointer so that the check can refuse it; passing it on to
  // ReadValue would raise.
  if (!EngineExtensions::IsValid(key.IsNull() ? nullptr : &key, "Hashtable.ReadValueSimple.key"))
    return defaultValue;
  return ReadValue(table, key, defaultValue, addIfMissing);
}

void SystemExtensions::WriteValue(ValueTable& table, Value key, Value value) {
  // Uses Set, not RQHashtable::SetValue, so writing to a change-tracking table this way neither
  // marks it nor tells its parents.
  table.Set(std::move(key), std::move(value));
}

Value SystemExtensions::GetKey(const ValueTable& table, const Value& value) {
  if (value.IsNull()) return {};
  for (const ValueTable::Entry& entry : table)
    if (!entry.value.IsNull() && entry.value == value) return entry.key;
  return {};
}

std::vector<ValueTable::Entry> SystemExtensions::CheckDiff(const ValueTable& table, const ValueTable& other) {
  std::vector<ValueTable::Entry> diffs;
  AppendDiff(table, other, diffs, 0);
  return diffs;
}

void SystemExtensions::ReportWrongType(std::string_view storedType, std::string_view wantedType) {
  RQLog::Log(LogCategory::c_Error, "Hastable.ReadValue - Trying to convert '" + std::string(storedType) +
                                       "' to '" + std::string(wantedType) + "'");
}

// ---------------------------------------------------------------------------------------------
// Comparisons and converters
// ---------------------------------------------------------------------------------------------

bool SystemExtensions::MoreOrLessEquals(float obj, float f, float precision) {
  // The bound is inclusive. A NaN on either side gives false, and so do two equal infinities,
  // whose difference is NaN.
  return std::fabs(obj - f) <= precision;
}

bool SystemExtensions::MoreOrLessEquals(double obj, double f, double precision) {
  return std::fabs(obj - f) <= precision;
}

std::uint8_t SystemExtensions::ToByte(int value) {
  if (value < 0) {
    RQLog::Log(LogCategory::c_Warning, "byte underflow - " + std::to_string(value));
    return 0;
  }
  if (value > 255) {
    RQLog::Log(LogCategory::c_Warning, "byte overflow - " + std::to_string(value));
    return 255;
  }
  return static_cast<std::uint8_t>(value);
}

std::uint8_t SystemExtensions::ToByte(std::int16_t value) {
  // Widened to int so that both ends are clamped and logged in one place: -1 gives 0 and 300 gives
  // 255.
  return ToByte(static_cast<int>(value));
}

std::int16_t SystemExtensions::ToShort(int value) {
  if (value < std::numeric_limits<std::int16_t>::min()) {
    RQLog::Log(LogCategory::c_Warning, "short underflow - " + std::to_string(value));
    return std::numeric_limits<std::int16_t>::min();
  }
  if (value > std::numeric_limits<std::int16_t>::max()) {
    RQLog::Log(LogCategory::c_Warning, "short overflow - " + std::to_string(value));
    return std::numeric_limits<std::int16_t>::max();
  }
  return static_cast<std::int16_t>(value);
}

// Rounds the value the float really holds, not its decimal spelling: 0.35f is slightly below 0.35,
// so with 1 decimal it scales to just under 3.5 and gives 3.
int SystemExtensions::ToInt(float obj, int decimals) {
  // A float has 24 significant bits and 10^9 = 2^9 * 5^9 adds 21, so for decimals up to 9 the
  // product is exact in double and the halves are seen exactly.
  return RoundHalfEvenToInt(Scale(static_cast<double>(obj), decimals));
}

float SystemExtensions::ToFloat(int obj, int decimals) {
  // The sign flip makes Scale divide: 1234 with 2 decimals gives 12.34. The division is done in
  // double and narrowed to float last.
  return static_cast<float>(Scale(static_cast<double>(obj), -decimals));
}

// ---------------------------------------------------------------------------------------------
// Epoch time
// ---------------------------------------------------------------------------------------------

DateTime SystemExtensions::DateOrigine() {
  DateState& state = Dates();
  // Later changes of the device's time zone do not move the origin, so dates converted with the
  // default origin stay consistent with each other until ResetState.
  if (!state.origin) state.origin = LocalEpoch();
  return *state.origin;
}

double SystemExtensions::TotalSeconds(DateTime obj, DateTime origin) {
  return TicksBetween(obj, origin) / c_TicksPerSecond;
}

double SystemExtensions::TotalMilliseconds(DateTime obj, DateTime origin) {
  return TicksBetween(obj, origin) / c_TicksPerMillisecond;
}

DateTime SystemExtensions::ToDateTimeFromSeconds(double obj, DateTime origin) {
  // Fractions survive down to one tick: 1.5 seconds become 15,000,000 ticks, and AddTicks rounds
  // whatever is finer.
  return AddTicks(origin, obj * c_TicksPerSecond);
}

DateTime SystemExtensions::ToDateTimeFromMilliseconds(double obj, DateTime origin) {
  return AddTicks(origin, obj * c_TicksPerMillisecond);
}

// ---------------------------------------------------------------------------------------------
// Checksum and state
// ---------------------------------------------------------------------------------------------

int SystemExtensions::Checksum(const ValueList* col) {
  if (col == nullptr) return 0;
  // Unsigned so that overflow wraps, where a signed sum would be undefined. A total of 2^31 or
  // more comes out negative after the final cast.
  std::uint32_t sum = 0;
  for (const std::uint8_t byte : TypedBinarySerializer::ToBinary(col, true))
    sum += byte;
  return static_cast<std::int32_t>(sum);
}

void SystemExtensions::ResetState() {
  Dates().origin.reset();
}

}  // namespace RQTools
