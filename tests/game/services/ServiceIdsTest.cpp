// The service ids' data asset: the forms of each id, the reader that takes a whole set and refuses a
// missing, unknown, repeated or misformed field, and the empty set with its line when there is none.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/services/ServiceIds.h"
#include "platform/content/DataAssetReaders.h"
#include "platform/headless/Headless.h"
#include "tests/support/FreshProcessTest.h"

namespace {

using DEZuri::ServiceIds;
using ::testing::HasSubstr;

// A complete set the reader accepts, which the refusal cases then spoil one field at a time. They
// reach some fields by index (2 BannerPlacementId, 3 TestDeviceId, 7 OhayooOpenUserId, 8
// OhayooBannerAdUnit), so the order of the entries must be kept. The three placement ids share the
// fifteen digits before the underscore, as the reader demands.
Platform::FieldValues Fields() {
  return {{"RewardedVideoPlacementId", std::string("123456789012345_000000000000001")},
          {"InterstitialPlacementId", std::string("123456789012345_000000000000002")},
          {"BannerPlacementId", std::string("123456789012345_000000000000003")},
          {"TestDeviceId", std::string("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0")},
          {"AdMobInterstitialUnitId", std::string("ca-app-pub-")},
          {"AdMobRewardedVideoUnitId", std::string("ca-app-pub-")},
          {"AdMobBannerUnitId", std::string("ca-app-pub-")},
          {"OhayooOpenUserId", std::string("5129384")},
          {"OhayooBannerAdUnit", std::string("1")},
          {"OhayooInterstitialAdUnit", std::string("2")},
          {"OhayooRewardedAdUnit", std::string("3")}};
}

// The last test relies on the fresh start: no asset registered by another test and an empty
// console to count lines in.
class ServiceIdsTest : public RQTest::FreshProcessTest {};

TEST_F(ServiceIdsTest, TheForms) {
  struct Case {
    // A plain function pointer, so that one table can run the four checks.
    bool (*form)(std::string_view);
    const char* id;
    bool ok;
  };
  // The refused ids mostly differ from a good one in a single respect. The second placement id
  // splits 14 and 16 digits but is 31 characters long like the good one, so the place of the
  // underscore decides, not the length. The third GUID likewise keeps 36 characters and four
  // hyphens with one hyphen moved to the end. Upper-case hex digits are refused for GUIDs and ad
  // unit ids, and the AdMob form takes the bare prefix but not a full unit id.
  for (const Case& c : {
           Case{&ServiceIds::IsPlacementId, "123456789012345_123456789012345", true},
           Case{&ServiceIds::IsPlacementId, "12345678901234_1234567890123456", false},
           Case{&ServiceIds::IsPlacementId, "123456789012345-123456789012345", false},
           Case{&ServiceIds::IsPlacementId, "12345678901234a_123456789012345", false},
           Case{&ServiceIds::IsPlacementId, "", false},
           Case{&ServiceIds::IsGuid, "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", true},
           Case{&ServiceIds::IsGuid, "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", false},
           Case{&ServiceIds::IsGuid, "0f1e2d3c4b5a-6978-8796-a5b4c3d2e1f0-", false},
           Case{&ServiceIds::IsGuid, "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f", false},
           Case{&ServiceIds::IsAdUnitId, "0123456789abcdef0123456789abcdef", true},
           Case{&ServiceIds::IsAdUnitId, "0123456789ABCDEF0123456789abcdef", false},
           Case{&ServiceIds::IsAdUnitId, "0123456789abcdef0123456789abcde", false},
           Case{&ServiceIds::IsAdMobUnitId, "ca-app-pub-", true},
           Case{&ServiceIds::IsAdMobUnitId, "ca-app-pub-1234567890123456/1234567890", false},
       }) {
    EXPECT_EQ(c.form(c.id), c.ok) << c.id;
  }
}

TEST_F(ServiceIdsTest, TheReaderTakesAWholeSet) {
  const auto resource = ServiceIds::Read(Fields());
  // The reader hands back the general resource type, so the cast also proves that a ServiceIds was
  // made.
  const auto* ids = dynamic_cast<const ServiceIds*>(resource.get());
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(ids->BannerPlacementId, "123456789012345_000000000000003");
  EXPECT_EQ(ids->TestDeviceId, "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
  EXPECT_EQ(ids->OhayooRewardedAdUnit, "3");
  // Read was called directly above and needs no registration. This part checks that content naming
  // the type "DEZuri.ServiceIds" would find the reader.
  ServiceIds::RegisterReader();
  EXPECT_TRUE(Platform::DataAssetReaders::IsRegistered("DEZuri.ServiceIds"));
}

TEST_F(ServiceIdsTest, TheReaderRefusesAFaultySetNamingTheField) {
  struct Case {
    const char* name;
    // Changes a good set in place so that it has one fault, which leaves no doubt about the
    // message to expect.
    void (*spoil)(Platform::FieldValues&);
    const char* fault;
  };
  // Some faults lie outside the text of a single field. The repeated field carries the same value
  // as the first and is still refused; the number 5129384 has the right digits but the wrong type;
  // and the last banner id is well formed alone, yet begins with 999999999999999 where the other
  // two begin with 123456789012345.
  for (const Case& c : {
           Case{"missing", [](Platform::FieldValues& f) { f.erase(f.begin() + 3); }, "the field TestDeviceId is missing"},
           Case{"unknown", [](Platform::FieldValues& f) { f.emplace_back("Extra", std::string("x")); },
                "a ServiceIds has no field Extra"},
           Case{"repeated", [](Platform::FieldValues& f) { f.push_back(f.front()); },
                "the field RewardedVideoPlacementId is given twice"},
           Case{"not a text", [](Platform::FieldValues& f) { f[7].second = std::int64_t{5129384}; },
                "the field OhayooOpenUserId is a string"},
           Case{"empty", [](Platform::FieldValues& f) { f[8].second = std::string(); },
                "the field OhayooBannerAdUnit is not in its form"},
           Case{"misformed", [](Platform::FieldValues& f) { f[3].second = std::string("not-a-guid"); },
                "the field TestDeviceId is not in its form (a lower-case GUID text)"},
           Case{"two applications", [](Platform::FieldValues& f) { f[2].second = std::string("999999999999999_000000000000003"); },
                "the three placement ids begin with the same application id"},
       }) {
    SCOPED_TRACE(c.name);
    // A new copy for each row, so that no fault carries over to the next.
    Platform::FieldValues fields = Fields();
    c.spoil(fields);
    try {
      ServiceIds::Read(fields);
      // Reached only when Read returned without throwing. The failure is noted and the remaining
      // rows still run.
      ADD_FAILURE() << "not refused";
    } catch (const std::invalid_argument& e) {
      // Only the part that names the field and the fault is compared, so the message may say more
      // around it.
      EXPECT_THAT(e.what(), HasSubstr(c.fault));
    }
  }
}

TEST_F(ServiceIdsTest, WithoutTheAssetTheIdsAreEmptyWithOneErrorLine) {
  // With no asset the caller still gets an object, not null, and can read its fields without a
  // check.
  const auto ids = ServiceIds::Current();
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(ids->RewardedVideoPlacementId, "");
  const auto entries = Platform::Headless::ConsoleEntries();
  // Exactly one line, and an assertion rather than an expectation because entries[0] is read next.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Error);
  EXPECT_THAT(entries[0].Text, HasSubstr("Services/ServiceIds"));
}

}  // namespace
