// The local date: the headless default, a date set by a test, refused dates, and the system clock of a
// backend that keeps the default.

#include <gmock/gmock.h>

#include "platform/device/LocalDate.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::DateTime;
using Platform::LocalDate;
namespace Headless = Platform::Headless;

// Checks the date the game reads through the installed backend: the headless one returns a fixed
// value that only a valid new date or a reset changes, while without it the system clock is read.
class LocalDateTest : public PlatformTest {};

TEST_F(LocalDateTest, TheHeadlessDateIsFixedUntilSetAndResetBringsBackTheDefault) {
  EXPECT_EQ(LocalDate::Now(), (DateTime{2000, 1, 1, 0, 0, 0}));
  Headless::SetLocalDate({2024, 3, 5, 17, 45, 9});
  // Ten frames pass without moving the clock, so a date stays put however long a test runs.
  Headless::Step(10);
  EXPECT_EQ(LocalDate::Now(), (DateTime{2024, 3, 5, 17, 45, 9}));
  Headless::Reset();
  EXPECT_EQ(LocalDate::Now(), (DateTime{2000, 1, 1, 0, 0, 0}));
}

TEST_F(LocalDateTest, DatesThatDoNotExistAreRefused) {
  Headless::SetLocalDate({2024, 3, 5, 0, 0, 0});
  // Each entry has one field out of range, such as 29 February in 2023, which is not a leap year,
  // or hour 24.
  const DateTime refused[] = {{2023, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},
                              {2024, 4, 31, 0, 0, 0}, {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},
                              {2024, 1, 1, 0, 0, -1}, {0, 1, 1, 0, 0, 0},     {2024, 1, 0, 0, 0, 0}};
  for (const DateTime& date : refused) {
    EXPECT_FALSE(date.IsValid());
    Headless::SetLocalDate(date);
  }
  EXPECT_EQ(LocalDate::Now(), (DateTime{2024, 3, 5, 0, 0, 0}));
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), std::size(refused));
  EXPECT_TRUE((DateTime{2024, 2, 29, 23, 59, 59}).IsValid());
}

TEST_F(LocalDateTest, ABackendKeepingTheDefaultReadsAValidDateFromTheSystemClock) {
  Platform::Backend::Install(nullptr);
  const DateTime now = LocalDate::Now();
  // Put back before the checks, so the headless backend is installed again whatever they find.
  Platform::Backend::Install(&Headless::Device());
  EXPECT_TRUE(now.IsValid());
  EXPECT_GE(now.Year, 2024);
}

}  // namespace
}  // namespace PlatformTests
