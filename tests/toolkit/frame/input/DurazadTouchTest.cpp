// The touch records: the manager and its tolerances, a tap's life on a desktop and on a phone, the
// sticky Moved flag from exactly the tolerance on, compaction and its count events, touches that vanish or
// are first seen late, failures of one touch, the once-per-frame update with its components first, the scroll
// wheel, and the checks of the invalidation operations.

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/device/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/CaseName.h"
#include "tests/toolkit/frame/InputTestSupport.h"
#include "toolkit/core/managers/Finder.h"

namespace InputTests {
namespace {

using Platform::ETouchPhase;
using Platform::Touch;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::StartsWith;

using DurazadTouchTest = InputTest;

// The phase of each current record and its Moved flag, frame by frame.
struct Record {
  // The phase in this frame alone. It can return to Stationary after a move, so it cannot show by
  // itself whether the finger ever moved.
  EPhase phase;
  // Stays set from the first move that reaches the tolerance until the touch is gone. A Leave with
  // this flag false is what counts as a tap.
  bool moved;
  friend bool operator==(const Record&, const Record&) = default;
};
// googletest finds this overload through the argument's namespace, so a failed comparison prints
// the phase name and the flag instead of raw bytes.
void PrintTo(const Record& r, std::ostream* out) {
  *out << RQTools::EnumName(r.phase) << (r.moved ? " moved" : " still");
}

// Reads the first record and checks that it is the sole one. The count check does not stop the
// test, and the array has a first element even with no touch, so a wrong count is reported
// together with whatever slot 0 holds.
Record Only() {
  const auto records = Durazad::Touches();
  EXPECT_EQ(Durazad::TouchCount(), 1);
  return {records[0].Phase, records[0].Moved};
}

TEST_F(DurazadTouchTest, TheManagerHasItsSceneObjectUnderTheCoreSystems) {
  StartDesktop();
  const Platform::ObjectRef root = RQTools::Finder::FindRoot("Durazad");
  // Fatal, because the next lines dereference the object.
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Name(), "Durazad");
  EXPECT_EQ(root->Parent()->Name(), "CoreSystems");
  EXPECT_EQ(Durazad::Instance(), manager);
}

// One platform and density with the values expected from them. A single tolerance serves both
// finger tolerances, as they are equal in each row.
struct ToleranceCase {
  const char* name;
  ERuntimePlatform platform;
  float dpi;
  float tolerance;
  float dpiScale;
};
// The Windows and OSX rows expect a fixed 5 px, Linux and WebGL 1 px. The phone rows scale with
// density by 0.08: 420 * 0.08 = 33.6 and 125 * 0.08 = 10. The scale is dpi / 160, so 420 gives
// 2.625 and 144 gives 0.9. The rows at 96, 90 and 0 dpi are treated as 160 instead, hence a scale
// of 1 and, on phones, 160 * 0.08 = 12.8.
const ToleranceCase c_ToleranceCases[] = {
    {"WindowsEditorAt96", ERuntimePlatform::WindowsEditor, 96.0f, 5.0f, 1.0f},
    {"WindowsPlayerAt420", ERuntimePlatform::WindowsPlayer, 420.0f, 5.0f, 2.625f},
    {"OSXEditorAt144", ERuntimePlatform::OSXEditor, 144.0f, 5.0f, 0.9f},
    {"OSXPlayerAt160", ERuntimePlatform::OSXPlayer, 160.0f, 5.0f, 1.0f},
    {"LinuxPlayerAt420", ERuntimePlatform::LinuxPlayer, 420.0f, 1.0f, 2.625f},
    {"WebGLAt420", ERuntimePlatform::WebGL, 420.0f, 1.0f, 2.625f},
    {"AndroidAt420", ERuntimePlatform::Android, 420.0f, 33.6f, 2.625f},
    {"IPhoneAt125", ERuntimePlatform::IPhone, 125.0f, 10.0f, 0.78125f},
    {"AndroidAt90", ERuntimePlatform::Android, 90.0f, 12.8f, 1.0f},
    {"IPhoneWithoutDensity", ERuntimePlatform::IPhone, 0.0f, 12.8f, 1.0f}};

class DurazadToleranceTest : public InputTest, public ::testing::WithParamInterface<ToleranceCase> {};

TEST_P(DurazadToleranceTest, TheFingerToleranceDependsOnThePlatformAndTheDensity) {
  const ToleranceCase& c = GetParam();
  // The density is set before the start, so the manager finds it in place from its first moment.
  Headless::SetScreenDpi(c.dpi);
  Start(c.platform);
  EXPECT_FLOAT_EQ(Durazad::ContinuousFingerTolerance(), c.tolerance);
  EXPECT_FLOAT_EQ(Durazad::BeganFingerTolerance(), c.tolerance);
  EXPECT_FLOAT_EQ(Durazad::DpiScale(), c.dpiScale);
}

INSTANTIATE_TEST_SUITE_P(Platforms, DurazadToleranceTest, ::testing::ValuesIn(c_ToleranceCases),
                         RQTest::CaseName());

TEST_F(DurazadTouchTest, ADesktopClickHeldStillIsATap) {
  StartDesktop();
  // The centre of the 1080 x 1920 screen, which makes the relative position exactly 0.5 on both
  // axes.
  Headless::SetMousePosition({540.0f, 960.0f});
  Headless::PressMouseButton(0);
  Frame();
  EXPECT_EQ(Only(), (Record{EPhase::Began, false}));
  const Durazad::STouch began = Durazad::Touches()[0];
  // A mouse touch takes its button number as finger id, and its tap count is 0, unlike a phone
  // touch, which carries the platform's count.
  EXPECT_EQ(began.FingerID, 0);
  EXPECT_EQ(began.TapCount, 0);
  EXPECT_EQ(began.Position, (Vector2{540.0f, 960.0f}));
  EXPECT_EQ(began.RelativePosition, (Vector2{0.5f, 0.5f}));
  EXPECT_EQ(began.BeganPosition, began.Position);
  Frames(2);
  EXPECT_EQ(Only(), (Record{EPhase::Stationary, false}));
  Headless::ReleaseMouseButton(0);
  Frame();
  EXPECT_EQ(Only(), (Record{EPhase::Leave, false}));
  EXPECT_EQ(Durazad::Touches()[0].Position, (Vector2{540.0f, 960.0f}));
  // A Leave record lasts a single frame, so readers have just that frame to see the lift.
  Frame();
  EXPECT_EQ(Durazad::TouchCount(), 0);
}

TEST_F(DurazadTouchTest, APhoneTouchHeldStillIsATap) {
  StartPhone();
  Headless::TouchDown(4, {100.0f, 200.0f}, 1);
  Frame();
  EXPECT_EQ(Only(), (Record{EPhase::Began, false}));
  EXPECT_EQ(Durazad::Touches()[0].FingerID, 4);
  EXPECT_EQ(Durazad::Touches()[0].TapCount, 1);
  Headless::TouchMove(4, {110.0f, 200.0f});  // within 33.6 px of where it began
  Frame();
  EXPECT_EQ(Only(), (Record{EPhase::Stationary, false}));
  // The tolerance decides the phase and the flag but does not filter the delta: these 10 px are
  // reported although the record is Stationary.
  EXPECT_EQ(Durazad::Touches()[0].DeltaPosition, (Vector2{10.0f, 0.0f}));
  EXPECT_FLOAT_EQ(Durazad::Touches()[0].DeltaTime, c_Frame);
  Headless::TouchUp(4);
  Frame();
  EXPECT_EQ(Only(), (Record{EPhase::Leave, false}));
  EXPECT_EQ(Durazad::Touches()[0].BeganPosition, (Vector2{100.0f, 200.0f}));
  Frame();
  EXPECT_EQ(Durazad::TouchCount(), 0);
}

// Two distances are at work. Until the touch has moved, the distance from where it began counts;
// afterwards the distance covered in this frame decides between Moved and Stationary. So 109 px, 9
// px from the start but 3 px from the last frame, is Stationary with the flag still set.
TEST_F(DurazadTouchTest, AMoveBeyondTheToleranceStaysMovedUntilTheTouchLeaves) {
  StartDesktop();
  Headless::SetMousePosition({100.0f, 100.0f});
  Headless::PressMouseButton(0);
  struct Step {
    Vector2 mouse;
    Record expected;
  };
  const Step steps[] = {
      {{104.0f, 100.0f}, {EPhase::Stationary, false}},  // 4 px from where it began
      {{106.0f, 100.0f}, {EPhase::Moved, true}},        // 6 px
      {{106.0f, 100.0f}, {EPhase::Stationary, true}},   // at rest, still moved
      {{109.0f, 100.0f}, {EPhase::Stationary, true}},   // 3 px this frame
      {{109.0f, 105.0f}, {EPhase::Moved, true}},        // 5 px this frame
      {{109.0f, 105.0f}, {EPhase::Stationary, true}},
  };
  // Produces the Began record at (100, 100), the origin the first steps are measured from.
  Frame();
  for (const Step& step : steps) {
    Headless::SetMousePosition(step.mouse);
    Frame();
    EXPECT_EQ(Only(), step.expected);
  }
  Headless::ReleaseMouseButton(0);
  Frame();
  EXPECT_EQ(Only(), (Record{EPhase::Leave, true}));
}

TEST_F(DurazadTouchTest, ADesktopPressMovedExactlyTheToleranceIsMoved) {
  StartDesktop();
  // The positions below are exactly 5 px away, so they test the boundary just when the tolerance
  // is 5. With another value the test would prove nothing, hence the stop.
  ASSERT_FLOAT_EQ(Durazad::BeganFingerTolerance(), 5.0f);
  // One move to the right and one downwards, so the comparison is checked on both axes and for a
  // negative difference.
  for (const Vector2 moved : {Vector2{105.0f, 100.0f}, Vector2{100.0f, 95.0f}}) {
    SCOPED_TRACE(std::to_string(moved.x) + ", " + std::to_string(moved.y));
    Headless::SetMousePosition({100.0f, 100.0f});
    Headless::PressMouseButton(0);
    Frame();
    Headless::SetMousePosition(moved);
    Frame();
    EXPECT_EQ(Only(), (Record{EPhase::Moved, true}));
    Headless::ReleaseMouseButton(0);
    Frame();
    EXPECT_EQ(Only(), (Record{EPhase::Leave, true}));
    // Lets the Leave record go, so that the next pass starts with no touch.
    Frame();
  }
}

TEST_F(DurazadTouchTest, APhoneTouchDraggedAndLiftedLeavesMoved) {
  StartPhone();
  Headless::TouchDown(2, {100.0f, 200.0f}, 1);
  Frame();
  Headless::TouchMove(2, {200.0f, 200.0f});  // 100 px, beyond the 33.6 px tolerance
  Frame();
  EXPECT_EQ(Only(), (Record{EPhase::Moved, true}));
  Headless::TouchUp(2);
  Frame();
  EXPECT_EQ(Only(), (Record{EPhase::Leave, true}));  // no tap
  EXPECT_EQ(Durazad::Touches()[0].Position, (Vector2{200.0f, 200.0f}));
  EXPECT_EQ(Durazad::Touches()[0].BeganPosition, (Vector2{100.0f, 200.0f}));
}

// Indices into the records are not finger ids. When finger 0 goes, finger 1 moves from index 1 to
// index 0, and the invalidation must follow the finger from then on.
TEST_F(DurazadTouchTest, ALiftedFingerIsCompactedAwayAndInvalidationFollowsTheRemainingOne) {
  StartPhone();
  std::vector<std::pair<int, int>> changes;
  Durazad::OnTouchCountChanged().Subscribe([&changes](int from, int to) { changes.emplace_back(from, to); });
  Headless::TouchDown(0, {100.0f, 100.0f});
  Headless::TouchDown(1, {500.0f, 500.0f});
  Frame();
  Frame();
  Headless::TouchUp(0);
  Frame();
  // The lifted finger still counts in its Leave frame, so the count falls from 2 to 1 one frame
  // later and no event is raised here.
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Leave, EPhase::Stationary));
  Frame();
  ASSERT_EQ(Durazad::TouchCount(), 1);
  EXPECT_EQ(Durazad::Touches()[0].FingerID, 1);
  EXPECT_EQ(Durazad::LastTouchCount(), 2);
  EXPECT_THAT(changes, ElementsAre(Pair(0, 2), Pair(2, 1)));

  // Index 0 now means finger 1.
  Durazad::InvalidateTouch(0);
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Invalid));
  EXPECT_FALSE(Durazad::AreTouchesValid());
  // The platform goes on reporting the finger as down. The record must be Invalid again after the
  // new read, or an invalidation would last just one frame.
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Invalid));
  EXPECT_EQ(Durazad::Touches()[0].FingerID, 1);
  Headless::TouchUp(1);
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::InvalidLeave));
  Frame();
  EXPECT_EQ(Durazad::TouchCount(), 0);
  // With no record left there is nothing invalid, so the touches count as valid again.
  EXPECT_TRUE(Durazad::AreTouchesValid());
}

// SetTouches supplies the touches of the next frame alone, so the third frame has none. The
// manager then makes the Leave record itself, from the last position it read.
TEST_F(DurazadTouchTest, ATouchThatVanishesWithoutAnEndLeavesOnceWhereItWasLastSeen) {
  StartPhone();
  Headless::SetTouches({Touch{3, {50.0f, 60.0f}, {}, 0.0f, 1, ETouchPhase::Began}});
  Frame();
  Headless::SetTouches({Touch{3, {70.0f, 60.0f}, {20.0f, 0.0f}, c_Frame, 1, ETouchPhase::Moved}});
  Frame();
  Frame();  // no touch reported at all
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Leave));
  EXPECT_EQ(Durazad::Touches()[0].Position, (Vector2{70.0f, 60.0f}));
  Frame();
  EXPECT_EQ(Durazad::TouchCount(), 0);
}

// A valid touch that vanishes gets one Leave frame. An invalid one gets no InvalidLeave and is
// gone in the very next frame.
TEST_F(DurazadTouchTest, AnInvalidTouchThatVanishesSimplyGoes) {
  StartPhone();
  Headless::SetTouches({Touch{2, {50.0f, 60.0f}, {}, 0.0f, 1, ETouchPhase::Began}});
  Frame();
  Durazad::InvalidateTouch(0);
  Frame();
  EXPECT_EQ(Durazad::TouchCount(), 0);
}

// The platform's phase is overruled for an unknown finger: it becomes Began, even when the
// platform already says Ended. The delta of 80 px is not used to work out an earlier start, so the
// touch begins at 600, not 520.
TEST_F(DurazadTouchTest, ATouchFirstSeenLateBeginsWhereItIsFirstSeen) {
  StartPhone();
  for (const ETouchPhase firstSeen : {ETouchPhase::Moved, ETouchPhase::Stationary, ETouchPhase::Ended}) {
    SCOPED_TRACE(static_cast<int>(firstSeen));
    Headless::SetTouches({Touch{7, {600.0f, 900.0f}, {80.0f, 0.0f}, c_Frame, 1, firstSeen}});
    Frame();
    EXPECT_EQ(Only(), (Record{EPhase::Began, false}));
    EXPECT_EQ(Durazad::Touches()[0].BeganPosition, (Vector2{600.0f, 900.0f}));
    // For a touch first seen as Ended nothing more is supplied, so the frame after this block
    // finds it vanished and makes its Leave. The other two move 5 px, within the 33.6 px
    // tolerance, and then end normally.
    if (firstSeen != ETouchPhase::Ended) {
      Headless::SetTouches({Touch{7, {605.0f, 900.0f}, {5.0f, 0.0f}, c_Frame, 1, ETouchPhase::Moved}});
      Frame();
      EXPECT_EQ(Only(), (Record{EPhase::Stationary, false}));
      Headless::SetTouches({Touch{7, {605.0f, 900.0f}, {}, c_Frame, 1, ETouchPhase::Ended}});
    }
    Frame();
    EXPECT_EQ(Only(), (Record{EPhase::Leave, false}));  // a tap
    Frame();
    EXPECT_EQ(Durazad::TouchCount(), 0);
  }
}

// Press and release fall in the same frame, so the button is already up at the next read. Code
// that waits for a Leave record gets none for such a click.
TEST_F(DurazadTouchTest, AClickWithinOneFrameBeginsAndNeverLeaves) {
  StartDesktop();
  Headless::ClickMouseButton(1);
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Began));
  EXPECT_EQ(Durazad::Touches()[0].FingerID, 1);
  Frame();
  EXPECT_EQ(Durazad::TouchCount(), 0);
}

TEST_F(DurazadTouchTest, ATouchWithAFingerIdThatIsNoSlotIsLoggedAndTheOthersAreRead) {
  StartPhone();
  BindInterfaceHooks();
  // Sets just the id and the position; the other fields keep their defaults.
  const auto began = [](int fingerId, Vector2 position) {
    Touch touch;
    touch.FingerId = fingerId;
    touch.Position = position;
    return touch;
  };
  // The usable finger 2 stands between the bad ones, which shows that a failure skips its own
  // touch and not those after it. The ids -1 and 20 are the first values outside 0..19 on either
  // side.
  Headless::SetTouches(
      {began(25, {1.0f, 1.0f}), began(2, {10.0f, 10.0f}), began(-1, {2.0f, 2.0f}), began(20, {3.0f, 3.0f})});
  Frame();
  ASSERT_EQ(Durazad::TouchCount(), 1);
  EXPECT_EQ(Durazad::Touches()[0].FingerID, 2);
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_THAT(errors[0],
              StartsWith("Exception catched : RQTools.Durazad.FingerIdError: finger id 25 is outside "
                         "0..19 : finger id 25 is outside 0..19 stack trace : "));
  EXPECT_THAT(errors[1], HasSubstr("finger id -1 is outside 0..19 stack trace : "));
  EXPECT_THAT(errors[2], HasSubstr("finger id 20 is outside"));
}

TEST_F(DurazadTouchTest, NothingIsReadWhileTheSplashShows) {
  StartPhone();
  Headless::SetSplashShowing(true);
  Headless::TouchDown(0, {1.0f, 1.0f});
  Frame();
  EXPECT_EQ(Durazad::TouchCount(), 0);
  Headless::SetSplashShowing(false);
  // The finger has been down all along. It is picked up in the first frame after the splash,
  // without a new press.
  Frame();
  EXPECT_EQ(Durazad::TouchCount(), 1);
}

// A component under the manager that notes what it sees each time it is updated.
class Watcher : public RQTools::RQObject {
  RQ_DYNAMIC_TYPE_NAME(InputTests, Watcher)

 public:
  void Update() override {
    // Noted before the base update, so the value is the count as the manager left it when it
    // reached its components.
    seen.push_back(Durazad::TouchCount());
    RQObject::Update();
  }
  std::vector<int> seen;
};

// A script that updates the manager twice in each frame, as two callers of one frame would.
class TwiceTicker : public Platform::Script {
 public:
  void OnFrame() override {
    Durazad::Instance()->Update();
    Durazad::Instance()->Update();
  }
};

// The watcher has two entries after two frames although the manager was updated four times, so the
// second call of a frame does nothing. The entries 0 and 1 trail the counts 1 and 0 seen after
// each step, because components run before the input is read.
TEST_F(DurazadTouchTest, TheUpdateRunsOncePerFrameAndItsComponentsSeeThePreviousFrame) {
  StartDesktop();
  const auto watcher = manager->AddRQComponent<Watcher>();
  Platform::Scene::CreateObject("Ticker")->AddScript<TwiceTicker>();
  Headless::ClickMouseButton(0);
  Headless::Step(1);
  EXPECT_EQ(Durazad::TouchCount(), 1);
  Headless::Step(1);
  EXPECT_EQ(Durazad::TouchCount(), 0);
  EXPECT_THAT(watcher->seen, ElementsAre(0, 1));
}

// The wheel raises the event when its value changes, including the return to 0, and not while it
// is held. A touch raises it in each frame it is present: three frames with the button down take
// the count from 2 to 5.
TEST_F(DurazadTouchTest, TheScrollWheelRaisesTheInputEventWhenItTurns) {
  StartDesktop();
  int events = 0;
  Durazad::OnInputEvent().Subscribe([&events] { ++events; });
  Frame();
  EXPECT_EQ(events, 0);
  Headless::SetAxis("Mouse ScrollWheel", 0.5f);
  Frame();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(Durazad::Roll(), 0.5f);
  Frame();  // held still
  EXPECT_EQ(events, 1);
  Headless::SetAxis("Mouse ScrollWheel", 0.0f);
  Frame();
  EXPECT_EQ(events, 2);
  Headless::PressMouseButton(0);
  Frames(3);
  EXPECT_EQ(events, 5);
}

// Indices are checked against the current count, so with one touch index 1 is already outside. The
// count itself may be 0 to 20 inclusive. A refused call logs and changes nothing.
TEST_F(DurazadTouchTest, IndicesAndCountsOutsideTheirRangesAreRefused) {
  StartDesktop();
  BindInterfaceHooks();
  Headless::PressMouseButton(0);
  Frame();
  Durazad::InvalidateTouch(1);
  Durazad::InvalidateTouch(-1);
  Durazad::CancelTouchInvalidation(5);
  Durazad::SetTouchCount(21);
  Durazad::SetTouchCount(-1);
  EXPECT_THAT(Errors(), ElementsAre("Durazad.InvalidateTouch() failed - index 1 is outside [0, 1)",
                                    "Durazad.InvalidateTouch() failed - index -1 is outside [0, 1)",
                                    "Durazad.CancelTouchInvalidation() failed - index 5 is outside [0, 1)",
                                    "Durazad.TouchCount() failed - 21 is outside 0..20",
                                    "Durazad.TouchCount() failed - -1 is outside 0..20"));
  EXPECT_EQ(Durazad::TouchCount(), 1);
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Began));
  Durazad::SetTouchCount(20);
  EXPECT_EQ(Durazad::TouchCount(), 20);
}

TEST_F(DurazadTouchTest, AStaleRecordsFingerIdNeverIndexesASlot) {
  StartDesktop();
  BindInterfaceHooks();
  Frame();
  // Records left from nothing: empty slots with finger id -1, taken as current by a caller.
  Durazad::SetTouchCount(3);
  // The phase of the record is changed, but its finger id of -1 cannot be used to reach a finger's
  // slot, so that half of the work is skipped and logged.
  Durazad::InvalidateTouch(2);
  EXPECT_EQ(Durazad::Touches()[2].Phase, EPhase::Invalid);
  EXPECT_THAT(Errors(),
              ElementsAre("Durazad.InvalidateTouch() failed - the finger id -1 of touch 2 is no slot; "
                          "only the touch is changed"));
  // The next read drops the made-up records, since no finger stands behind them.
  Frame();
  EXPECT_EQ(Durazad::TouchCount(), 0);
}

// Cancelling is not an exact inverse. Began and Moved both become Invalid, which does not keep the
// earlier phase, so both come back as Stationary. Leave and InvalidLeave do map back to each
// other.
TEST_F(DurazadTouchTest, InvalidationAndItsCancellationMapEachPhase) {
  struct Case {
    EPhase before;
    EPhase invalidated;
    EPhase cancelled;
  };
  const Case cases[] = {{EPhase::Began, EPhase::Invalid, EPhase::Stationary},
                        {EPhase::Moved, EPhase::Invalid, EPhase::Stationary},
                        {EPhase::Leave, EPhase::InvalidLeave, EPhase::Leave},
                        {EPhase::Invalid, EPhase::Invalid, EPhase::Stationary}};
  StartPhone();
  for (const Case& c : cases) {
    SCOPED_TRACE(RQTools::EnumName(c.before));
    Durazad::TouchArray records = Durazad::Touches();
    records[0] = Durazad::STouch{};
    records[0].Phase = c.before;
    // A valid slot number. The default of -1 would log an error in each pass and break the check
    // at the end.
    records[0].FingerID = 3;
    // The array was changed as a local value and must be written back. No frame runs in the loop,
    // as a read of the input would replace these records.
    Durazad::SetTouches(records);
    Durazad::SetTouchCount(1);
    Durazad::InvalidateTouch(0);
    EXPECT_EQ(Durazad::Touches()[0].Phase, c.invalidated);
    Durazad::CancelTouchInvalidation(0);
    EXPECT_EQ(Durazad::Touches()[0].Phase, c.cancelled);
  }
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(DurazadTouchTest, AnInvalidMouseTouchStaysInvalidWhileHeldAndLeavesInvalid) {
  StartDesktop();
  Headless::SetMousePosition({10.0f, 10.0f});
  Headless::PressMouseButton(0);
  Frame();
  Durazad::InvalidateTouch(0);
  Headless::SetMousePosition({60.0f, 10.0f});
  Frame();
  // The 50 px move exceeds the 5 px tolerance, so the flag and the position are kept up to date
  // while the phase stays Invalid.
  EXPECT_EQ(Only(), (Record{EPhase::Invalid, true}));
  EXPECT_EQ(Durazad::Touches()[0].Position, (Vector2{60.0f, 10.0f}));
  Headless::ReleaseMouseButton(0);
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::InvalidLeave));
  Frame();
  EXPECT_EQ(Durazad::TouchCount(), 0);
}

// A digit n raises the event with the pair n - 1 and n, whatever the real count, which is 0 here.
// Two digits tapped in the same frame raise one event, not two.
TEST_F(DurazadTouchTest, InTheEditorADigitKeyStandsForThatManyFingers) {
  Start(ERuntimePlatform::WindowsEditor, true);
  std::vector<std::pair<int, int>> changes;
  Durazad::OnTouchCountChanged().Subscribe([&changes](int from, int to) { changes.emplace_back(from, to); });
  Headless::TapKey(EKeyCode::Alpha5);
  Headless::TapKey(EKeyCode::Alpha3);
  Frame();
  Headless::TapKey(EKeyCode::Alpha1);
  Headless::TapKey(EKeyCode::Alpha9);
  Frame();
  EXPECT_THAT(changes, ElementsAre(Pair(2, 3), Pair(8, 9)));
}

TEST_F(DurazadTouchTest, DigitKeysMeanNothingOutsideTheEditor) {
  StartDesktop();
  int changes = 0;
  Durazad::OnTouchCountChanged().Subscribe([&changes](int, int) { ++changes; });
  Headless::TapKey(EKeyCode::Alpha2);
  Frame();
  EXPECT_EQ(changes, 0);
}

TEST_F(DurazadTouchTest, WithoutTheTouchFeatureNoTouchIsRead) {
  StartDesktop();
  Durazad::ActivateFeature(Durazad::EFeatureType::Touch, false);
  EXPECT_FALSE(manager->IsEnabled(Durazad::EFeatureType::Touch));
  EXPECT_TRUE(manager->IsEnabled(Durazad::EFeatureType::Gesture));
  // The button stays down while the feature is off, so the first frame after it is switched on
  // again reads it as a touch.
  Headless::PressMouseButton(0);
  Frame();
  EXPECT_EQ(Durazad::TouchCount(), 0);
  Durazad::ActivateFeature(Durazad::EFeatureType::Touch, true);
  Frame();
  EXPECT_EQ(Durazad::TouchCount(), 1);
}

TEST_F(DurazadTouchTest, WithoutAnInstanceTheStaticsGiveDefaults) {
  // Leaves the singleton nothing to create an instance with, so the static calls below have to
  // manage without one.
  RQTools::SingletonConstructor::SetBuiltInCreators({});
  EXPECT_EQ(Durazad::TouchCount(), 0);
  EXPECT_EQ(Durazad::Touches()[0].FingerID, -1);
  EXPECT_TRUE(Durazad::PressedKeys().empty());
  // Nothing to compare: the call passes by returning.
  Durazad::InvalidateTouch(0);
}

}  // namespace
}  // namespace InputTests
