#pragma once
// Synapse, Neuron, NeuronLayer, Perceptron: a layered threshold network for experiments. Every
// neuron is linked to every neuron of the next layer by a weighted synapse, the last layer back to the
// first. Each update gives every threshold, value and weight a new random value and runs one
// propagation pass, logging the output layer. There is no training rule.
// Invariants: synapses, neurons and layers come from the recycler and go back to it (after their
// Recycle).
// Ownership: a layer shares its neurons, a neuron its synapses; a synapse points at its target neuron
// without owning it (the target belongs to a layer of the same network, cleared with it). Main thread
// only (the engine's random source and console).
// Failures: a layer added out of order is logged on Error and changes nothing; connecting fewer than
// 3 layers is logged with the count.

#include <memory>
#include <vector>

#include "toolkit/core/component/RQObject.h"

namespace RQTools {

class Neuron;

class Synapse final : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, Synapse)

  Synapse() = default;

  void Create(Neuron* connectedNeuron, float weight) noexcept;
  // A new weight in [0, 1].
  void Mutate();
  void Recycle() override;

  Neuron* ConnectedNeuron() const noexcept { return m_ConnectedNeuron; }
  float Weight() const noexcept { return m_Weight; }

 private:
  Neuron* m_ConnectedNeuron = nullptr;
  float m_Weight = 0.0f;
};

class Neuron final : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, Neuron)

  Neuron() = default;

  void Create(float threshold, float value) noexcept;
  void SetResult(int result) noexcept { m_Result = static_cast<float>(result); }
  void AddSynapse(Neuron* connectedNeuron, float weight);
  // Threshold in [0, maxThreshold], value in [0, maxValue], then every synapse's weight.
  void Mutate(float maxThreshold, float maxValue);
  // When the gathered result reaches the threshold, sends weight x value to each synapse's target;
  // the result is reset to 0 in every case.
  void Propagate();
  void Recycle() override;

  const std::vector<std::shared_ptr<Synapse>>& Synapses() const noexcept { return m_Synapses; }
  float Result() const noexcept { return m_Result; }
  float Threshold() const noexcept { return m_Threshold; }
  float Value() const noexcept { return m_Value; }

 private:
  void Receive(float amount) noexcept { m_Result += amount; }

  std::vector<std::shared_ptr<Synapse>> m_Synapses;
  float m_Value = 0.0f;
  float m_Result = 0.0f;
  float m_Threshold = 1.0f;
};

class NeuronLayer final : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, NeuronLayer)

  NeuronLayer() = default;

  // Appends `layerSize` neurons of value 0 and threshold 1.
  void Create(int layerSize);
  void SetResult(int result);
  // Each neuron of this layer gets a synapse of weight 0 to each neuron of `otherLayer`.
  void ConnectLayer(const NeuronLayer& otherLayer);
  void Mutate(float maxThreshold, float maxValue);
  void Propagate();
  // The neurons' results joined by ", ", as one plain console line.
  void LogResults() const;
  void Recycle() override;

  const std::vector<std::shared_ptr<Neuron>>& Neurons() const noexcept { return m_Neurons; }

 private:
  std::vector<std::shared_ptr<Neuron>> m_Neurons;
};

class Perceptron final : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, Perceptron)

  Perceptron() = default;

  void Create(int inputNeuronCount, int hiddenNeuronCount, int outputNeuronCount, int inputResult);
  // Layers are added in order: input (while there is no layer), hidden (until there is an output),
  // output (with at least 2 layers already), which connects the whole network.
  void AddInputLayer(int neuronCount);
  void AddHiddenLayer(int neuronCount);
  void AddOutputLayer(int neuronCount);

  // A network of more than 2 layers steps: mutate every layer, then propagate them in order, the
  // output layer's results logged just before it propagates (what the earlier layers sent it).
  void Update() override;
  void Reset() override;
  void Recycle() override;

  const std::shared_ptr<NeuronLayer>& InputLayer() const noexcept { return m_InputLayer; }
  const std::shared_ptr<NeuronLayer>& OutputLayer() const noexcept { return m_OutputLayer; }
  const std::vector<std::shared_ptr<NeuronLayer>>& Layers() const noexcept { return m_Layers; }
  float MaxThreshold() const noexcept { return m_MaxThreshold; }
  void SetMaxThreshold(float value) noexcept { m_MaxThreshold = value; }
  float MaxValue() const noexcept { return m_MaxValue; }
  void SetMaxValue(float value) noexcept { m_MaxValue = value; }

 private:
  std::shared_ptr<NeuronLayer> NewLayer(int neuronCount);
  void ConnectLayers();
  void Step();
  void Clear();

  std::shared_ptr<NeuronLayer> m_InputLayer;
  std::shared_ptr<NeuronLayer> m_OutputLayer;
  std::vector<std::shared_ptr<NeuronLayer>> m_Layers;
  float m_MaxThreshold = 1.0f;
  float m_MaxValue = 1.0f;
  bool m_LogTime = false;
};

}  // namespace RQTools
