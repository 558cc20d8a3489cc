// The genetic search: gene and genome distances, the pool's insertion rules as a table (spot after
// equals, the size bound, discarding near copies of better genomes, pruning worse near copies,
// requeuing), the hand-in of a whole list that keeps requeued genomes queued, matches and breeding, the
// failure lines, and a seeded character simulator that spells its sentence and then stops breeding.

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/math/Random.h"
#include "tests/support/FreshProcessTest.h"
#include "tests/toolkit/graphics/learning/LearningTestSupport.h"
#include "toolkit/graphics/learning/GenomePool.h"
#include "toolkit/graphics/learning/GenomeSimulator.h"

namespace LearningTests {
namespace {

using RQTools::CharGene;
using RQTools::CharGenomeSimulator;
using RQTools::FloatingGene;
using RQTools::Genome;
using RQTools::GenomePool;
using RQTools::Recycler;
using RQTools::SimConf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Exercises the genetic search from single genes up to a complete seeded run. Genomes are written
// as text, scored by hand and passed through the untested list, from where the pool sorts,
// discards, gives back or requeues them. Matches are then drawn from the sorted list and bred into
// children. The fixture holds one pool and one configuration for a test, and a test changes the
// configuration before the call that reads it. Recycler counts are compared as differences where a
// test needs to know what one step gave back.
class GenomePoolTest : public RQTest::FreshProcessTest {
 protected:
  // The base set-up runs first, so the pool and the configuration are created in the state it
  // prepares.
  void SetUp() override {
    FreshProcessTest::SetUp();
    pool = RQTools::MakeRQ<GenomePool>();
    conf = RQTools::MakeRQ<SimConf>();
  }

  // Hands `genome` in through the untested list.
  void HandIn(const std::shared_ptr<Genome>& genome) {
    // The genome is queued first because EndGenomeTest also decides whether it stays in the
    // untested list.
    pool->UntestedGenomes().push_back(genome);
    pool->EndGenomeTest(genome, *conf);
  }

  std::shared_ptr<GenomePool> pool;
  std::shared_ptr<SimConf> conf;
};

TEST_F(GenomePoolTest, GeneAndGenomeDistances) {
  auto a = Recycler::Create<CharGene>();
  a->SetValue(u'a');
  auto b = Recycler::Create<CharGene>();
  b->SetValue(u'a');
  auto f = Recycler::Create<FloatingGene>();
  f->SetValue(0.25f);
  auto g = Recycler::Create<FloatingGene>();
  g->SetValue(0.75f);
  EXPECT_EQ(a->Dif(b.get()), 0.0f);
  // A missing gene or one of another type counts as the full distance 1; two floating genes differ
  // by the gap between their values, here 0.75 - 0.25.
  EXPECT_EQ(a->Dif(nullptr), 1.0f);
  EXPECT_EQ(a->Dif(f.get()), 1.0f);
  EXPECT_EQ(f->Dif(g.get()), 0.5f);
  EXPECT_EQ(f->Dif(a.get()), 1.0f);

  EXPECT_EQ(MakeGenome(Row('a'))->Dif(*MakeGenome(Row('a'))), 0.0f);
  // Two of nineteen genes differ, which gives 2/19.
  EXPECT_FLOAT_EQ(MakeGenome(Row('a'))->Dif(*MakeGenome(Changed(Row('a'), 2))), 2.0f / 19.0f);
  // Ten equal genes of twenty: the counts differ by half.
  EXPECT_FLOAT_EQ(MakeGenome(u"aaaaaaaaaa")->Dif(*MakeGenome(u"aaaaaaaaaaaaaaaaaaaa")), 0.5f);
  EXPECT_EQ(MakeGenome(u"")->Dif(*MakeGenome(u"abc")), 1.0f);
  EXPECT_EQ(MakeGenome(u"ab")->ToString(), "ab");
}

TEST_F(GenomePoolTest, InsertionRules) {
  // One row of the insertion table: a starting list, a newcomer with its score and iteration, and
  // what the pool must look like after that single hand-in.
  struct Case {
    std::string name;
    int bestPoolSize;
    int neededEvaluations;
    std::vector<std::pair<std::u16string, float>> sorted;  // handed in first, in order
    std::u16string newcomer;
    float score;
    int iteration;
    std::vector<std::u16string> expected;
    // Genomes that reach the recycler during the newcomer's hand-in. A newcomer discarded as a
    // near copy is not among them, while one whose spot lies beyond the size is.
    std::size_t givenBack;
    // True when the newcomer must wait in the untested list for more evaluations and stay out of
    // the sorted one.
    bool requeued;
  };
  const std::u16string a = Row('a'), b = Row('b'), c = Row('c'), n = Row('n');
  // One changed character is a distance of 1/19, about 0.053, and counts as near; two make 2/19,
  // about 0.105, and do not. The needed evaluations matter just for a newcomer of a later
  // iteration: with iteration 0 it is sorted at once even when 5 are needed.
  const std::vector<Case> cases = {
      {"an equal score goes after", 20, 5, {{a, 5}, {b, 3}}, c, 3, 0, {a, b, c}, 0, false},
      {"a spot beyond the size is given back", 2, 5, {{a, 5}, {b, 3}}, c, 1, 0, {a, b}, 1, false},
      {"one character from a better genome is discarded", 20, 5, {{a, 5}}, Changed(a, 1), 4, 0, {a}, 0, false},
      {"two characters from a better genome are kept", 20, 5, {{a, 5}}, Changed(a, 2), 4, 0, {a, Changed(a, 2)}, 0,
       false},
      {"rank 0 prunes the worse near copies", 20, 5, {{Changed(n, 1), 3}, {b, 2}}, n, 9, 0, {n, b}, 1, false},
      {"the list is trimmed to its size", 2, 5, {{a, 5}, {b, 3}}, c, 4, 0, {a, c}, 1, false},
      {"a later iteration is evaluated again", 20, 3, {{a, 5}}, b, 9, 1, {a}, 0, true},
      {"enough hand-ins for a later iteration", 20, 1, {{a, 5}}, b, 9, 1, {b, a}, 0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The pool is made anew for the case but conf is kept, so both values that the table varies
    // must be set again in every round.
    ResetEverything();
    pool = RQTools::MakeRQ<GenomePool>();
    conf->SetBestPoolSize(k.bestPoolSize);
    conf->SetNeededEvaluationCount(k.neededEvaluations);
    for (const auto& [text, score] : k.sorted)
      HandIn(MakeGenome(text, score));
    // Counted after the starting list is in, so the difference below belongs to the newcomer
    // alone.
    const std::size_t pooledBefore = Recycler::PooledCount<Genome>();
    auto newcomer = MakeGenome(k.newcomer, k.score, k.iteration);
    HandIn(newcomer);
    EXPECT_EQ(Texts(pool->SortedGenomes()), k.expected);
    EXPECT_EQ(Recycler::PooledCount<Genome>() - pooledBefore, k.givenBack);
    if (k.requeued) {
      ASSERT_EQ(pool->UntestedGenomes().size(), 1u);
      EXPECT_EQ(pool->UntestedGenomes()[0], newcomer);
      // Requeuing puts the score back to -1, the unscored mark, and keeps the 9 as the minimum so
      // far.
      EXPECT_EQ(newcomer->Score(), -1.0f);
      EXPECT_EQ(newcomer->EvaluationStep(), 1);
      EXPECT_EQ(newcomer->MinScore(), 9.0f);
    } else {
      EXPECT_THAT(pool->UntestedGenomes(), IsEmpty());
    }
  }
}

TEST_F(GenomePoolTest, AWholeHandInKeepsRequeuedAndNegativeGenomesQueued) {
  // With 3 evaluations needed, the two genomes of iteration 1 go back to the queue after their
  // first hand-in, while plain, of iteration 0, is sorted directly.
  conf->SetNeededEvaluationCount(3);
  auto first = MakeGenome(Row('a'), 5, 1);
  auto second = MakeGenome(Row('b'), 4, 1);
  auto unscored = MakeGenome(Row('c'), -1, 0);
  auto plain = MakeGenome(Row('d'), 2, 0);
  pool->UntestedGenomes() = {first, unscored, second, plain};
  pool->EndGenomesTest(*conf);
  // The genomes that stay keep their relative order, although plain is taken out of the same list.
  EXPECT_THAT(pool->UntestedGenomes(), ElementsAre(first, unscored, second));
  EXPECT_THAT(Texts(pool->SortedGenomes()), ElementsAre(Row('d')));
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("GenomePool.EndGenomeTest() failed - genome.Score is negative - genome.Score: -1"));
  // The next hand-in takes the requeued ones again.
  first->SetScore(5);
  second->SetScore(4);
  unscored->SetScore(1);
  pool->EndGenomesTest(*conf);
  // Two of three evaluations are done, so first and second wait once more. The formerly unscored
  // genome has a score and iteration 0 now, so it leaves the queue.
  EXPECT_EQ(first->EvaluationStep(), 2);
  EXPECT_THAT(pool->UntestedGenomes(), ElementsAre(first, second));
}

TEST_F(GenomePoolTest, MatchesDrawInsideTheSortedListAndBreedCopiesOfOneParent) {
  // With nothing sorted, the result is an empty list and not null, together with one error.
  auto matches = pool->FindMatches(*conf);
  EXPECT_THAT(*matches, IsEmpty());
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("GenomePool.FindMatches() failed - no genomes to mix, think of runing a first simulation  "
                          "to get new basis"));

  HandIn(MakeGenome(Row('a'), 5));
  HandIn(MakeGenome(Row('b'), 4));
  HandIn(MakeGenome(Row('c'), 3));
  conf->SetMinMatchRange(7);  // more than the sorted genomes: every parent is the last one
  conf->SetMatchCount(4);
  // With two genomes per match both draws land on the last genome, and the match still holds it
  // once. Zero per match still yields one parent.
  for (int perMatch : {1, 2, 0}) {
    conf->SetGenomePerMatch(perMatch);
    matches = pool->FindMatches(*conf);
    ASSERT_EQ(matches->size(), 4u);
    for (const auto& match : *matches)
      EXPECT_THAT(Texts(match->Genomes()), ElementsAre(Row('c')));
  }

  // Without mutation and with a single parent, the children must be exact copies, so their text
  // can be checked despite the random draws.
  conf->SetMutationRate(0.0f);
  conf->SetChildPerMatch(3);
  auto children = (*matches)[0]->GenerateProsterity(*conf);
  EXPECT_THAT(Texts(*children), ElementsAre(Row('c'), Row('c'), Row('c')));
  EXPECT_EQ((*children)[0]->Generation(), 1);
}

TEST_F(GenomePoolTest, AChildPicksEachGeneFromADrawnParentOrSkipsThePosition) {
  // The order of the two additions fixes the parent indices that the queued draws refer to: 0 is
  // "abc", 1 is "x".
  auto match = Recycler::Create<RQTools::Match>();
  match->AddGenome(MakeGenome(u"abc"));
  match->AddGenome(MakeGenome(u"x"));
  conf->SetChildPerMatch(1);
  conf->SetMutationRate(0.0f);
  // Position 0: parent 1 ('x'); position 1: parent 1, which has no gene there: skipped; position 2:
  // parent 0 ('c').
  Platform::Random::QueueInts(std::vector<int>{1, 1, 0});
  auto children = match->GenerateProsterity(*conf);
  EXPECT_THAT(Texts(*children), ElementsAre(u"xc"));
  // A child count of 0 is raised to 1 in the configuration itself, with a warning, and one child
  // is still bred. The scripted draws are used up by then, so its text is not checked.
  conf->SetChildPerMatch(0);
  children = match->GenerateProsterity(*conf);
  EXPECT_EQ(children->size(), 1u);
  EXPECT_EQ(conf->ChildPerMatch(), 1);
  EXPECT_THAT(RQTest::Messages("Warning"), ElementsAre("Match.GenerateProsterity() failed - ChildPerMatch: 0"));
}

TEST_F(GenomePoolTest, SeedsAndRandomPoolsRefuseWhatTheyCannotDo) {
  ASSERT_NE(pool->GenerateFirstSeed<CharGene>(19), nullptr);
  EXPECT_EQ(pool->BestCount(), 1);
  EXPECT_EQ(pool->GenerateFirstSeed<CharGene>(19), nullptr);
  // The callback fills a genome that arrives without genes. The second call leaves its genome
  // empty, which is refused with a single error and adds nothing to the queue.
  pool->GenerateRandomPool(3, [](std::shared_ptr<Genome>& genome) {
    if (genome->GeneCount() == 0) genome->AddGene(Recycler::Create<FloatingGene>());
  });
  EXPECT_EQ(pool->UntestedGenomes().size(), 3u);
  pool->GenerateRandomPool(3, [](std::shared_ptr<Genome>&) {});
  EXPECT_EQ(pool->UntestedGenomes().size(), 3u);
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("GenomePool.GenerateFirstSeed() failed - pool are not empty",
                                                     "GenomePool.GenerateRandomPool() failed - GeneCount == 0"));
  pool->Reset();
  EXPECT_EQ(pool->BestCount(), 0);
  EXPECT_THAT(pool->UntestedGenomes(), IsEmpty());
  EXPECT_GE(Recycler::PooledCount<Genome>(), 5u);
}

TEST_F(GenomePoolTest, ARecycledGenomeGivesItsGenesBackAndKeepsItsIteration) {
  auto genome = MakeGenome(u"abc", 4, 7);
  genome->SetGeneration(3);
  genome->SetAdditionalScore(2.5f);
  const std::size_t genesBefore = Recycler::PooledCount<CharGene>();
  // The test still holds the pointer, so it can read what recycling cleared. Iteration and
  // additional score survive, so whoever takes a genome from the recycler has to set them if they
  // matter; MakeGenome sets the iteration.
  Recycler::ReturnRQ(genome);
  EXPECT_EQ(Recycler::PooledCount<CharGene>() - genesBefore, 3u);
  EXPECT_EQ(genome->GeneCount(), 0u);
  EXPECT_EQ(genome->VerifiedGenes(), 0);
  EXPECT_EQ(genome->Score(), -1.0f);
  EXPECT_EQ(genome->Generation(), 0);
  EXPECT_EQ(genome->Iteration(), 7);
  EXPECT_EQ(genome->AdditionalScore(), 2.5f);
}

TEST_F(GenomePoolTest, ScoresCountSixteenBitCharacters) {
  // The score counts the positions that hold the same character: a and b match here, c and d do
  // not.
  EXPECT_EQ(CharGenomeSimulator::GetScore("abc", "abd"), 2);
  // The first text is five bytes but three characters, so it has the length of "ete" and matches
  // it in the t.
  EXPECT_EQ(CharGenomeSimulator::GetScore("\xC3\xA9t\xC3\xA9", "ete"), 1);  // "été": three characters
  EXPECT_EQ(CharGenomeSimulator::GetScore("ab", "abc"), 999999999);
  // A gene above 127 is one character of the text like any other.
  auto genome = MakeGenome(std::u16string(u"To Be Or Not To Be") + char16_t{200});
  CharGenomeSimulator simulator;
  EXPECT_FALSE(simulator.EvaluateGenome(*genome));
  // Eighteen of the nineteen characters match; the last is 200 where the sentence has its full
  // stop.
  EXPECT_EQ(genome->Score(), 18.0f);
}

TEST_F(GenomePoolTest, TheCharacterSimulatorSpellsItsSentenceAndStopsBreeding) {
  // A fixed seed makes the run repeatable.
  Platform::Random::Seed(1234);
  auto root = RQTools::MakeRQ<RQTools::RQObject>();
  auto simulator = root->AddRQComponent<CharGenomeSimulator>();
  EXPECT_EQ(simulator->SimConf()->StartPoolSize(), 2000);
  EXPECT_EQ(simulator->SimConf()->NeededEvaluationCount(), 0);
  simulator->InitiateSimulation();
  EXPECT_EQ(simulator->Pool()->UntestedGenomes().size(), 2000u);
  int generations = 0;
  // The bound of 2000 ends a run that finds no solution; the assertion after the loop then fails
  // instead of the test hanging.
  while (simulator->Iterate() && generations < 2000) {
    root->FixedUpdate();
    ++generations;
  }
  ASSERT_FALSE(simulator->Iterate());
  EXPECT_EQ(simulator->Pool()->BestGenome()->ToString(), "To Be Or Not To Be.");
  EXPECT_THAT(simulator->Pool()->UntestedGenomes(), IsEmpty());  // no children from the solving generation
  // The solving update does not raise the count: a run solved by its first update would leave it
  // at 0.
  EXPECT_EQ(simulator->IterationCount(), generations - 1);
  const auto texts = ConsoleTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Iteration: " + std::to_string(generations - 1) + " - Gen: " +
                              std::to_string(simulator->Pool()->BestGenome()->Generation()) +
                              " - To Be Or Not To Be.");
  root->FixedUpdate();  // stopped: nothing more
  EXPECT_THAT(simulator->Pool()->UntestedGenomes(), IsEmpty());
  // Resetting the owner reaches the simulator too, which empties its pool and its count.
  root->Reset();
  EXPECT_EQ(simulator->Pool()->BestCount(), 0);
  EXPECT_EQ(simulator->IterationCount(), 0);
}

}  // namespace
}  // namespace LearningTests
