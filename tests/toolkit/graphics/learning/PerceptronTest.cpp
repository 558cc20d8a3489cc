// The perceptron: the network Create builds (synapse counts, starting results), the threshold rule of a
// neuron, the refused layer additions, a network too small to step, and the output layer's results
// logged in a step.

#include <gmock/gmock.h>

#include <vector>

#include "platform/math/Random.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/component/Recycler.h"
#include "toolkit/graphics/learning/Perceptron.h"

namespace {

using RQTools::Neuron;
using RQTools::NeuronLayer;
using RQTools::Perceptron;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PerceptronTest : public RQTest::FreshProcessTest {};

std::size_t SynapseCount(const NeuronLayer& layer) {
  std::size_t count = 0;
  for (const auto& neuron : layer.Neurons())
    count += neuron->Synapses().size();
  return count;
}

TEST_F(PerceptronTest, CreateConnectsEveryLayerToTheNextAndTheLastBackToTheFirst) {
  auto network = RQTools::MakeRQ<Perceptron>();
  network->Create(2, 3, 1, 1);
  ASSERT_EQ(network->Layers().size(), 3u);
  EXPECT_EQ(network->Layers()[0], network->InputLayer());
  EXPECT_EQ(network->Layers()[2], network->OutputLayer());
  EXPECT_EQ(SynapseCount(*network->Layers()[0]), 6u);
  EXPECT_EQ(SynapseCount(*network->Layers()[1]), 3u);
  EXPECT_EQ(SynapseCount(*network->Layers()[2]), 2u);
  EXPECT_EQ(network->OutputLayer()->Neurons()[0]->Synapses()[1]->ConnectedNeuron(),
            network->InputLayer()->Neurons()[1].get());
  for (const auto& neuron : network->InputLayer()->Neurons()) {
    EXPECT_EQ(neuron->Result(), 1.0f);
    EXPECT_EQ(neuron->Threshold(), 1.0f);
    EXPECT_EQ(neuron->Value(), 0.0f);
  }
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(PerceptronTest, ANeuronSendsOnlyFromItsThresholdAndAlwaysStartsAgainAtZero) {
  auto target = RQTools::MakeRQ<Neuron>();
  auto neuron = RQTools::MakeRQ<Neuron>();
  neuron->Create(2.0f, 3.0f);
  neuron->AddSynapse(target.get(), 0.5f);
  neuron->SetResult(1);
  neuron->Propagate();
  EXPECT_EQ(target->Result(), 0.0f);
  EXPECT_EQ(neuron->Result(), 0.0f);
  neuron->SetResult(2);
  neuron->Propagate();
  EXPECT_EQ(target->Result(), 1.5f);
  EXPECT_EQ(neuron->Result(), 0.0f);
}

TEST_F(PerceptronTest, LayersAddedOutOfOrderAreRefused) {
  auto network = RQTools::MakeRQ<Perceptron>();
  network->AddOutputLayer(2);  // fewer than 2 layers
  network->AddInputLayer(2);
  network->AddInputLayer(2);  // a layer exists
  network->AddHiddenLayer(3);
  network->AddOutputLayer(1);
  network->AddHiddenLayer(4);  // after the output
  EXPECT_EQ(network->Layers().size(), 3u);
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("Perceptron.AddOutputLayer() failed - please add the layers orderly",
                          "Perceptron.AddInputLayer() failed - please add the layers orderly",
                          "Perceptron.AddHiddenLayer() failed - please add the layers orderly"));
}

TEST_F(PerceptronTest, ANetworkOfFewerThanThreeLayersNeverSteps) {
  auto network = RQTools::MakeRQ<Perceptron>();
  network->AddInputLayer(2);
  network->AddHiddenLayer(3);
  network->InputLayer()->SetResult(1);
  Platform::Random::QueueFloats(std::vector<float>{0.5f});
  network->Update();
  EXPECT_EQ(Platform::Random::QueuedFloatCount(), 1u);  // nothing mutated
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
  EXPECT_EQ(network->InputLayer()->Neurons()[0]->Result(), 1.0f);
}

TEST_F(PerceptronTest, AStepMutatesEverythingAndLogsWhatReachedTheOutput) {
  auto network = RQTools::MakeRQ<Perceptron>();
  network->Create(2, 3, 1, 1);
  // Every threshold, value and weight drawn as 1: each input sends 1 to every hidden neuron (2 each),
  // each hidden neuron then sends 1 to the output (3).
  Platform::Random::QueueFloats(std::vector<float>(23, 1.0f));
  network->Update();
  EXPECT_EQ(Platform::Random::QueuedFloatCount(), 0u);
  EXPECT_THAT(ConsoleTexts(), ElementsAre("3"));
  // The output propagated last: the input layer holds what it sent back, the others start again.
  for (const auto& neuron : network->InputLayer()->Neurons())
    EXPECT_EQ(neuron->Result(), 1.0f);
  EXPECT_EQ(network->OutputLayer()->Neurons()[0]->Result(), 0.0f);
}

TEST_F(PerceptronTest, AResetGivesTheWholeNetworkBack) {
  auto network = RQTools::MakeRQ<Perceptron>();
  network->Create(2, 3, 1, 1);
  network->Reset();
  EXPECT_THAT(network->Layers(), IsEmpty());
  EXPECT_EQ(network->InputLayer(), nullptr);
  EXPECT_EQ(RQTools::Recycler::PooledCount<NeuronLayer>(), 3u);
  EXPECT_EQ(RQTools::Recycler::PooledCount<Neuron>(), 6u);
  EXPECT_EQ(RQTools::Recycler::PooledCount<RQTools::Synapse>(), 11u);
}

}  // namespace
