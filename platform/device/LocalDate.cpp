/*
 * Tells whether a date and time of day exist in the calendar, and takes the present one from the
 * installed backend.
 */
#include "platform/device/LocalDate.h"

#include <chrono>

#include "platform/device/Backend.h"

namespace Platform {

bool DateTime::IsValid() const noexcept {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1) return false;
  if (Hour < 0 || Hour > 23 || Minute < 0 || Minute > 59 || Second < 0 || Second > 59) return false;
  const std::chrono::year_month_day date{std::chrono::year(Year),
                                         std::chrono::month(static_cast<unsigned>(Month)),
                                         std::chrono::day(static_cast<unsigned>(Day))};
  // Catches days that the month lacks: 2023-02-29 passes the range tests above but fails here.
  return date.ok();
}

DateTime LocalDate::Now() {
  return Backend::Current().LocalNow();
}

}  // namespace Platform
