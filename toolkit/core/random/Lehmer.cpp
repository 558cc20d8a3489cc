#include "toolkit/core/random/Lehmer.h"

#include <vector>

#include "platform/math/Random.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {

namespace {

// 2^-31, exact in single precision.
constexpr float c_InvTwoPow31 = 1.0f / 2147483648.0f;

}  // namespace

// --- RQLehmer ------------------------------------------------------------------------------------------

RQLehmer::RQLehmer()
    // The platform's float range includes both ends and its values above 2^24 are whole already.
    : m_Seed(static_cast<std::uint32_t>(Platform::Random::Range(1.0f, 2147483648.0f))) {}

void RQLehmer::Advance() noexcept {
  m_Seed = static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_Seed) * c_MultipliantTerm % c_Mod);
}

int RQLehmer::IntValue() {
  Advance();
  return static_cast<int>(m_Seed);
}

float RQLehmer::FloatValue() {
  Advance();
  return static_cast<float>(m_Seed) * c_InvTwoPow31;
}

int RQLehmer::Range(int min, int max) {
  if (min >= max) return min;
  Advance();
  // The span can exceed the int range (up to 2^32 - 1); the result stays in [min, max).
  const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m_Seed % span));
}

float RQLehmer::Range(float min, float max) {
  if (min >= max) return min;
  Advance();
  return min + (static_cast<float>(m_Seed) * c_InvTwoPow31) * (max - min);
}

void RQLehmer::SetSeed(int seed) {
  if (seed <= 0 || static_cast<std::uint32_t>(seed) == c_Mod) {
    RQLog::Log(LogCategory::c_Error, "Lehmer.Seed failed - 0 is a forbidden seed value!");
    return;
  }
  m_Seed = static_cast<std::uint32_t>(seed);
}

// --- Lehmer --------------------------------------------------------------------------------------------

namespace {

struct LehmerState {
  std::shared_ptr<RQLehmer> instance;
  std::vector<std::uint32_t> seedStack;
};

// Never destroyed: the instance's destructor reports to the object counter, whose own state may
// already be gone at exit.
LehmerState& RawState() {
  static LehmerState* state = new LehmerState;
  return *state;
}

// The class set-up on first use: the empty stack, then the shared instance, initialised.
LehmerState& State() {
  ClassResets::RegisterOnce<&Lehmer::ResetState>();
  LehmerState& state = RawState();
  if (!state.instance) {
    state.seedStack.clear();
    state.instance = MakeRQ<RQLehmer>();
    state.instance->Initialize();
  }
  return state;
}

RQLehmer& Instance() {
  return *State().instance;
}

}  // namespace

int Lehmer::IntValue() {
  return Instance().IntValue();
}

float Lehmer::FloatValue() {
  return Instance().FloatValue();
}

int Lehmer::Range(int min, int max) {
  return Instance().Range(min, max);
}

float Lehmer::Range(float min, float max) {
  return Instance().Range(min, max);
}

int Lehmer::Seed() {
  return Instance().Seed();
}

void Lehmer::SetSeed(int seed) {
  Instance().SetSeed(seed);
}

void Lehmer::PushSeed() {
  LehmerState& state = State();
  state.seedStack.push_back(state.instance->SeedAsUint());
}

void Lehmer::PopStack() {
  LehmerState& state = State();
  if (state.seedStack.empty()) {
    RQLog::Log(LogCategory::c_Error, "Lehmer.PopSeed() failed - The seed stack is empty!");
    return;
  }
  state.instance->SetSeedAsUint(state.seedStack.back());
  state.seedStack.pop_back();
}

void Lehmer::ResetState() {
  LehmerState& state = RawState();
  state.instance.reset();
  state.seedStack.clear();
}

}  // namespace RQTools
