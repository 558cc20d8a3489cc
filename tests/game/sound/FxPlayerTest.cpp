// The effect player: the clone named after the effect at its place and scale, its systems started,
// gone once they end (at once with none), kept without destroy-after-play; CreateAndPlay; a missing
// template, and one whose root carries no player.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/sound/FxPlayer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "tests/game/GameTestSupport.h"

namespace {

using DEZuri::EFx;
using DEZuri::FxPlayer;
using Platform::ObjectRef;

// Each test registers a small template under an effect's name, lets FxPlayer clone it, and steps
// headless time to see when the clone goes. The templates hold short systems that do not loop, so
// the end of an effect can be worked out in frames.
class FxPlayerTest : public RQTest::GameTest {
 protected:
  // The template of `fx`: a root with a player (unless `withPlayer` is false) and `systems` particle
  // systems of 1 s that do not loop, the root scaled 2.
  static void RegisterEffect(EFx fx, int systems, bool withPlayer = true) {
    // The path is built from the enumeration's name, so ObjectiveFound is registered as
    // "Game/FX/ObjectiveFound", the path the loader reports when it fails.
    const std::string name = RQTools::EnumName(fx);
    Platform::Resources::Register("Game/FX/" + name,
                                  std::make_shared<Platform::Prefab>(name, [systems, withPlayer](ObjectRef root) {
                                    // A root scale other than 1 shows whether the scale given to
                                    // Create multiplies the template's own or replaces it.
                                    root->SetLocalScale({2, 2, 2});
                                    if (withPlayer) root->AddScript<FxPlayer>();
                                    for (int i = 0; i < systems; ++i)
                                      Platform::Scene::CreateObject("Burst", root)
                                          ->AddScriptPrepared<Platform::ParticleSystem>(
                                              [](Platform::ParticleSystem& s) { s.SetLoop(false); });
                                  }));
  }
  static std::vector<std::string> ErrorMessages() { return RQTest::Messages("Error"); }
};

TEST_F(FxPlayerTest, TheCloneIsPlacedScaledAndStartedAndGoesOnceItsSystemsEnd) {
  RegisterEffect(EFx::ObjectiveFound, 2);
  const ObjectRef anchor = Platform::Scene::CreateObject("FXAnchor");
  anchor->SetLocalPosition({3, 4, 0});
  // The scale is 0.25 * 1.5 = 0.375, which times the template's 2 gives the 0.75 checked below.
  // These values are exact in binary, so plain equality works.
  const auto player = FxPlayer::Create(EFx::ObjectiveFound, anchor->WorldPosition(), {}, true, 0.25f * 1.5f);
  ASSERT_TRUE(player);
  // Held apart from the player, because the test asks about the object after both are gone.
  const ObjectRef clone = player->GameObject();
  EXPECT_EQ(clone->Name(), "ObjectiveFound");
  EXPECT_FALSE(clone->Parent());
  EXPECT_EQ(clone->WorldPosition(), (Platform::Vector3{3, 4, 0}));
  EXPECT_EQ(clone->LocalScale(), (Platform::Vector3{0.75f, 0.75f, 0.75f}));
  ASSERT_EQ(player->ParticleSystems().size(), 2u);
  for (const auto& system : player->ParticleSystems()) EXPECT_TRUE(system->IsPlaying());
  // 50 frames of 1/60 s are about 0.83 s, short of the systems' 1 s. The 12 further frames bring
  // it to about 1.03 s.
  Platform::Headless::Step(50, 1.0f / 60);
  EXPECT_TRUE(clone);  // still playing
  Platform::Headless::Step(12, 1.0f / 60);
  EXPECT_FALSE(clone);  // both ended: gone
}

TEST_F(FxPlayerTest, APlayerWithoutSystemsGoesAtOnceAndOneNotDestroyedAfterPlayStays) {
  RegisterEffect(EFx::GestureFound, 0);
  RegisterEffect(EFx::InteractiveFinder, 1);
  const ObjectRef parent = Platform::Scene::CreateObject("Parent");
  parent->SetLocalPosition({10, 0, 0});
  const auto empty = FxPlayer::Create(EFx::GestureFound, {}, {}, true, 1.0f);
  // The place is a world one even with a parent: (11, 1, 0) under a parent at (10, 0, 0) becomes
  // the local (1, 1, 0).
  const auto kept = FxPlayer::Create(EFx::InteractiveFinder, {11, 1, 0}, parent, false, 1.0f);
  ASSERT_TRUE(empty);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->GameObject()->Parent().Get(), parent.Get());
  EXPECT_EQ(kept->GameObject()->LocalPosition(), (Platform::Vector3{1, 1, 0}));  // its world place kept
  // The empty effect is still there when Create returns, as asserted above, and goes with the
  // first frame, since it has nothing to wait for.
  Platform::Headless::Step();
  EXPECT_FALSE(empty);
  // Long enough for the single system to end, which the stopped system below confirms while its
  // player remains.
  Platform::Headless::Step(120);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->ParticleSystems().front()->IsPlaying());
  // A player that outlives its effect can be started again, without a new clone.
  kept->Play();
  EXPECT_TRUE(kept->ParticleSystems().front()->IsPlaying());
}

TEST_F(FxPlayerTest, CreateAndPlayStartsTheSystemsAgainAtScaleOne) {
  RegisterEffect(EFx::ObjectiveAlreadyFound, 1);
  const auto player = FxPlayer::CreateAndPlay(EFx::ObjectiveAlreadyFound, {}, {}, true);
  ASSERT_TRUE(player);
  // CreateAndPlay takes no scale and uses 1, so the template's 2 stays as it is.
  EXPECT_EQ(player->GameObject()->LocalScale(), (Platform::Vector3{2, 2, 2}));
  int plays = 0;
  // The template has a single system, so each play record is one start of the whole effect.
  for (const auto& record : Platform::Headless::Particles()) plays += record.Play ? 1 : 0;
  EXPECT_EQ(plays, 3);  // its wake, Create, then Play
}

TEST_F(FxPlayerTest, AMissingTemplateOrOneWithoutPlayerGivesTheInvalidLineAndNoEffect) {
  // This template loads but has no player on its root; the other two effects used here have no
  // template. Both kinds of fault give the same line.
  RegisterEffect(EFx::GestureFound, 1, false);
  EXPECT_FALSE(FxPlayer::Create(EFx::ObjectiveFound, {}, {}, true, 1.0f));
  EXPECT_FALSE(FxPlayer::Create(EFx::GestureFound, {}, {}, true, 1.0f));
  // Loading alone reports the fault too, so the line does not depend on a clone being tried.
  EXPECT_FALSE(FxPlayer::LoadFx(EFx::InteractiveFinder));
  EXPECT_THAT(ErrorMessages(), ::testing::ElementsAre("Game/FX/ObjectiveFound is invalid", "Game/FX/GestureFound is invalid",
                                                      "Game/FX/InteractiveFinder is invalid"));
  EXPECT_TRUE(Platform::Headless::Particles().empty());  // nothing of the template woke
  Platform::Headless::Step();
  // Checked after a frame, so that an object due for removal would have gone and one left behind
  // would show.
  EXPECT_TRUE(Platform::Scene::RootObjects().empty());
}

}  // namespace
