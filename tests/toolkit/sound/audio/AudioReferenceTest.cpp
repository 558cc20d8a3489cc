// Audio references, seeded: the shuffle bag gives every path once per filling and never the same path
// twice in a row; one path is always drawn, two alternate; the position flags; the error lines; the
// randomised reference clears the stop flags of what it hands out; a reference loads through the
// manager's cache.

#include "toolkit/sound/audio/MultiAudioReference.h"

#include <gmock/gmock.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/math/Random.h"
#include "tests/toolkit/sound/SoundTestSupport.h"
#include "toolkit/sound/audio/AudioElement.h"

namespace SoundTests {
namespace {

using RQTools::AudioElement;
using RQTools::AudioReference;
using RQTools::MultiAudioReference;
using RQTools::RandomizedAudioReference;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AudioReferenceTest : public SoundTest {
 protected:
  static std::vector<std::string> Paths(int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i)
      paths.push_back("Sound/V" + std::to_string(i));
    return paths;
  }
  static std::vector<int> Draws(MultiAudioReference& reference, int count) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
      draws.push_back(reference.GetNextIndex());
    return draws;
  }
};

TEST_F(AudioReferenceTest, ThreePathsGiveEachIndexOncePerFillingAndNeverTheSameTwiceInARow) {
  // The draw that empties the bag refills it without itself, so it is the last of one filling and
  // counts as the first of the next: fillings are the draws 0-2, 2-4, 4-6, ...
  for (const std::uint32_t seed : {1u, 7u, 42u, 1234u}) {
    Platform::Random::Seed(seed);
    MultiAudioReference reference(Paths(3));
    const std::vector<int> draws = Draws(reference, 31);
    for (std::size_t start = 0; start + 3 <= draws.size(); start += 2) {
      const std::set<int> filling(draws.begin() + static_cast<std::ptrdiff_t>(start),
                                  draws.begin() + static_cast<std::ptrdiff_t>(start + 3));
      EXPECT_EQ(filling, (std::set<int>{0, 1, 2})) << "seed " << seed << " at " << start;
    }
    for (std::size_t i = 1; i < draws.size(); ++i)
      EXPECT_NE(draws[i], draws[i - 1]) << "seed " << seed << " at " << i;
  }
}

TEST_F(AudioReferenceTest, OnePathIsAlwaysDrawnAndTwoAlternate) {
  MultiAudioReference one(Paths(1));
  EXPECT_THAT(Draws(one, 4), ElementsAre(0, 0, 0, 0));
  EXPECT_THAT(one.IndexBuffer(), ElementsAre(0));
  for (const std::uint32_t seed : {3u, 4u, 5u}) {
    Platform::Random::Seed(seed);
    MultiAudioReference two(Paths(2));
    const std::vector<int> draws = Draws(two, 6);
    for (std::size_t i = 1; i < draws.size(); ++i)
      EXPECT_EQ(draws[i], 1 - draws[i - 1]);
  }
}

TEST_F(AudioReferenceTest, TheFlagsTellWhereTheBagStands) {
  MultiAudioReference reference(Paths(3));
  EXPECT_TRUE(reference.IsFirst());  // nothing drawn yet
  EXPECT_TRUE(reference.IsLast());
  EXPECT_FALSE(reference.IsSecondToLast());
  reference.NextAudioReference();
  EXPECT_TRUE(reference.IsFirst());
  EXPECT_FALSE(reference.IsLast());
  EXPECT_FALSE(reference.IsSecondToLast());
  reference.NextAudioReference();
  EXPECT_FALSE(reference.IsFirst());
  EXPECT_TRUE(reference.IsSecondToLast());
  reference.NextAudioReference();  // the bag refills without the last drawn, the next filling's first
  EXPECT_TRUE(reference.IsFirst());
  EXPECT_FALSE(reference.IsLast());
  EXPECT_EQ(reference.IndexBuffer().size(), 2u);
}

TEST_F(AudioReferenceTest, PathAndVolumeAreTheCurrentVariantsAndTheFaultsAreLogged) {
  MultiAudioReference reference(Paths(2), 0.5f);
  EXPECT_EQ(reference.ClipPath(), "");
  EXPECT_EQ(reference.Volume(), 1.0f);
  reference.SetVolume(2, 0.1f);
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("Current reference is null", "Current reference is null",
                          "Argument index is out of range 2 m_ClipReferences.Count == 2"));
  Platform::Headless::QueueRandomInts({1});
  reference.NextAudioReference();
  EXPECT_EQ(reference.ClipPath(), "Sound/V1");
  EXPECT_EQ(reference.Volume(), 0.5f);
  reference.SetVolume(0, 0.25f);
  EXPECT_EQ(reference.ClipReferences()[0]->Volume(), 0.25f);

  MultiAudioReference none(std::vector<std::string>{});
  EXPECT_EQ(none.GetNextIndex(), -1);
  EXPECT_EQ(none.NextAudioReference(), nullptr);
  EXPECT_EQ(RQTest::Messages("Error").back(), "clipPaths argument must have 1 element at least");
}

TEST_F(AudioReferenceTest, AReferenceLoadsThroughTheManagersCacheAndAMultiLoadsEveryVariant) {
  AddClip("Sound/V0", 1.0f);
  AddClip("Sound/V1", 2.0f);
  AudioReference single("Sound/V0");
  EXPECT_EQ(single.Clip()->Name(), "V0");
  Platform::Headless::QueueRandomInts({1});
  MultiAudioReference multi(Paths(2));
  EXPECT_EQ(multi.Clip()->Name(), "V0");  // the first variant before any draw
  multi.OnNewAudioElement();
  EXPECT_EQ(multi.Clip()->Name(), "V1");
  Sound().SetAllowLoadingLog(true);
  Sound().LoadClip(std::string("Sound/V1"));
  EXPECT_THAT(RQTest::Messages("Errors"), IsEmpty());  // both were cached by the first load
}

TEST_F(AudioReferenceTest, ARandomisedReferenceClearsBothStopFlagsOfWhatItHandsOut) {
  AddClip("Sound/V0", 1.0f);
  RandomizedAudioReference reference(Paths(1));
  const auto element = AudioElement::Create(nullptr, reference.Clip(), 0.0f, 0.0f,
                                            Platform::EAudioRolloffMode::Logarithmic);
  element->SetDestroySourceOnStop(true);
  element->SetUnloadClipOnStop(true);
  element->Source()->SetDopplerLevel(1.0f);
  reference.InitializeAudioElement(*element);
  EXPECT_FALSE(element->DestroySourceOnStop());
  EXPECT_FALSE(element->UnloadClipOnStop());
  EXPECT_EQ(element->Source()->DopplerLevel(), 0.0f);
  MultiAudioReference plain(Paths(1));
  element->SetDestroySourceOnStop(true);
  plain.InitializeAudioElement(*element);
  EXPECT_TRUE(element->DestroySourceOnStop());  // the plain multi reference keeps them
}

}  // namespace
}  // namespace SoundTests
