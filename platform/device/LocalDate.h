#pragma once
// LocalDate: the device's calendar date and time of day, in its own time zone (screenshot names and the
// like; never for measuring time, which the engine's clocks do).
//
// Invariants: Now() asks the installed backend (Backend.h) on each call. A DateTime from it is a real
// date (IsValid): month 1-12, a day that the month has, hour 0-23, minute and second 0-59. The headless
// backend answers the date a test set, fixed until set again (default 2000-01-01 00:00:00), so runs do
// not depend on the wall clock; a backend that keeps the default reads the system clock in the local
// time zone.
// Ownership: plain values. Main thread only.
// Failures: none are reported here; the headless setter refuses a date that is not valid (Headless.h).
// A system clock that cannot be read gives the default date.

namespace Platform {

struct DateTime {
  int Year = 2000;
  int Month = 1;  // 1-12
  int Day = 1;    // 1-31, as the month allows
  int Hour = 0;
  int Minute = 0;
  int Second = 0;

  // A real date and time of day, as described above (any year from 1 to 9999).
  bool IsValid() const noexcept;

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

class LocalDate {
 public:
  LocalDate() = delete;

  static DateTime Now();
};

}  // namespace Platform
