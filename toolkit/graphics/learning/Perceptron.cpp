/*
 * Builds a ring of neuron layers and runs one randomised pass through it per update. Create adds
 * the layers in order, and adding the output layer triggers the linking; Update then gives the
 * neurons new random numbers and lets the layers fire one after another. Signals travel through
 * the neurons' m_Result: a firing neuron adds to its targets' results, and a target reads its own
 * when its layer's turn comes. Clear gives the layers back, and their Recycle gives back neurons
 * and synapses in turn.
 */
#include "toolkit/graphics/learning/Perceptron.h"

#include <chrono>
#include <string>

#include "platform/device/Console.h"
#include "platform/math/Random.h"
#include "toolkit/core/component/Recycler.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/NumberText.h"

namespace RQTools {

void Synapse::Create(Neuron* connectedNeuron, float weight) noexcept {
  m_ConnectedNeuron = connectedNeuron;
  m_Weight = weight;
}

void Synapse::Mutate() {
  m_Weight = Platform::Random::Range(0.0f, 1.0f);
}

void Synapse::Recycle() {
  RQObject::Recycle();
  m_ConnectedNeuron = nullptr;
  m_Weight = 0.0f;
}

void Neuron::Create(float threshold, float value) noexcept {
  m_Threshold = threshold;
  m_Value = value;
}

void Neuron::AddSynapse(Neuron* connectedNeuron, float weight) {
  auto synapse = Recycler::Create<Synapse>();
  synapse->Create(connectedNeuron, weight);
  m_Synapses.push_back(std::move(synapse));
}

void Neuron::Mutate(float maxThreshold, float maxValue) {
  m_Threshold = Platform::Random::Range(0.0f, maxThreshold);
  m_Value = Platform::Random::Range(0.0f, maxValue);
  for (const auto& synapse : m_Synapses)
    synapse->Mutate();
}

void Neuron::Propagate() {
  // The result only decides whether the neuron fires; its size is not passed on. With threshold
  // 0.4, result 0.5, value 0.6 and a weight of 0.5, the target receives 0.3.
  if (m_Result >= m_Threshold) {
    for (const auto& synapse : m_Synapses)
      if (synapse->ConnectedNeuron() != nullptr) synapse->ConnectedNeuron()->Receive(synapse->Weight() * m_Value);
  }
  // Cleared even without firing, so a weak input does not add up over several passes.
  m_Result = 0.0f;
}

void Neuron::Recycle() {
  RQObject::Recycle();
  for (auto& synapse : m_Synapses)
    Recycler::ReturnRQ(std::move(synapse));
  m_Synapses.clear();
  m_Value = 0.0f;
  m_Result = 0.0f;
  m_Threshold = 1.0f;
}

void NeuronLayer::Create(int layerSize) {
  for (int i = 0; i < layerSize; ++i) {
    auto neuron = Recycler::Create<Neuron>();
    neuron->Create(1.0f, 0.0f);
    m_Neurons.push_back(std::move(neuron));
  }
}

void NeuronLayer::SetResult(int result) {
  for (const auto& neuron : m_Neurons)
    neuron->SetResult(result);
}

// Appends without looking for existing links, so a second call with the same layer would double
// them. Layers of 3 and 2 neurons give 6 synapses.
void NeuronLayer::ConnectLayer(const NeuronLayer& otherLayer) {
  for (const auto& target : otherLayer.m_Neurons)
    for (const auto& neuron : m_Neurons)
      neuron->AddSynapse(target.get(), 0.0f);
}

void NeuronLayer::Mutate(float maxThreshold, float maxValue) {
  for (const auto& neuron : m_Neurons)
    neuron->Mutate(maxThreshold, maxValue);
}

void NeuronLayer::Propagate() {
  for (const auto& neuron : m_Neurons)
    neuron->Propagate();
}

void NeuronLayer::LogResults() const {
  std::string line;
  for (std::size_t i = 0; i < m_Neurons.size(); ++i) {
    if (i > 0) line += ", ";
    line += FloatToText(m_Neurons[i]->Result());
  }
  Platform::Console::Write(Platform::ELogLevel::Plain, line);
}

void NeuronLayer::Recycle() {
  RQObject::Recycle();
  for (auto& neuron : m_Neurons)
    Recycler::ReturnRQ(std::move(neuron));
  m_Neurons.clear();
}

std::shared_ptr<NeuronLayer> Perceptron::NewLayer(int neuronCount) {
  auto layer = Recycler::Create<NeuronLayer>();
  layer->Create(neuronCount);
  m_Layers.push_back(layer);
  return layer;
}

void Perceptron::Create(int inputNeuronCount, int hiddenNeuronCount, int outputNeuronCount, int inputResult) {
  AddInputLayer(inputNeuronCount);
  AddHiddenLayer(hiddenNeuronCount);
  AddOutputLayer(outputNeuronCount);
  // Seeds the first pass only; after it the input layer's results come from the last layer.
  if (m_InputLayer) m_InputLayer->SetResult(inputResult);
}

void Perceptron::AddInputLayer(int neuronCount) {
  if (!m_Layers.empty()) {
    RQLog::Log(LogCategory::c_Error, "Perceptron.AddInputLayer() failed - please add the layers orderly");
    return;
  }
  m_InputLayer = NewLayer(neuronCount);
}

void Perceptron::AddHiddenLayer(int neuronCount) {
  if (m_OutputLayer) {
    RQLog::Log(LogCategory::c_Error, "Perceptron.AddHiddenLayer() failed - please add the layers orderly");
    return;
  }
  NewLayer(neuronCount);
}

void Perceptron::AddOutputLayer(int neuronCount) {
  // Two layers plus this one make the 3 that ConnectLayers asks for.
  if (m_Layers.size() < 2) {
    RQLog::Log(LogCategory::c_Error, "Perceptron.AddOutputLayer() failed - please add the layers orderly");
    return;
  }
  m_OutputLayer = NewLayer(neuronCount);
  ConnectLayers();
}

void Perceptron::ConnectLayers() {
  const std::size_t count = m_Layers.size();
  if (count < 3) {
    RQLog::Log(LogCategory::c_Error,
               "Perceptron.ConnectLayers() failed - not enough layers - m_Layers.Count: " + std::to_string(count));
    return;
  }
  // The modulo closes the ring: with 3 layers the links run 0 to 1, 1 to 2 and 2 to 0.
  for (std::size_t i = 0; i < count; ++i)
    m_Layers[i]->ConnectLayer(*m_Layers[(i + 1) % count]);
}

void Perceptron::Update() {
  RQObject::Update();
  if (m_Layers.size() > 2) Step();
}

void Perceptron::Step() {
  const auto start = std::chrono::steady_clock::now();
  for (const auto& layer : m_Layers)
    layer->Mutate(m_MaxThreshold, m_MaxValue);
  // In layer order, so what a layer sends is waiting when the next one fires, and a signal can
  // cross the network in one step. What the last layer sends to the first waits for the next step.
  for (std::size_t i = 0; i < m_Layers.size(); ++i) {
    // Logged before Propagate, which sets the results to 0.
    if (i + 1 == m_Layers.size() && m_OutputLayer) m_OutputLayer->LogResults();
    m_Layers[i]->Propagate();
  }
  if (m_LogTime) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Platform::Console::Write(Platform::ELogLevel::Plain, "Perceptron.Update(): " + FixedText(ms, 4));
  }
}

void Perceptron::Reset() {
  RQObject::Reset();
  Clear();
}

void Perceptron::Recycle() {
  RQObject::Recycle();
  Clear();
}

void Perceptron::Clear() {
  for (auto& layer : m_Layers)
    Recycler::ReturnRQ(std::move(layer));
  m_Layers.clear();
  m_InputLayer.reset();
  // A remaining output layer would make AddHiddenLayer refuse the layers of a new network.
  m_OutputLayer.reset();
}

}  // namespace RQTools
