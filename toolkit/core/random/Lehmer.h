#pragma once
// RQLehmer and Lehmer: the toolkit's seedable Lehmer generator and its shared static facade.
// Invariants: every draw advances the state: state = state * 48271 mod (2^31 - 1), the product taken
// in 64 bits. From a state in [1, 2^31 - 2] the generator never reaches 0; a state of 0 or of the
// modulus itself (only reachable through SetSeedAsUint) makes every later draw 0.
// Ownership: an RQLehmer is a plain component with its own state. Lehmer owns one shared RQLehmer,
// created on first use (seeded from the platform's random source), and a stack of saved states; that
// state is never destroyed at exit, and ResetState (registered with ClassResets) drops both. Main
// thread only.
// Failures: nothing is thrown. SetSeed refuses values the generator cannot run from, and PopStack an
// empty stack: each logs on Error and keeps the state.

#include <cstdint>
#include <memory>

#include "toolkit/core/component/RQObject.h"

namespace RQTools {

class RQLehmer : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools, RQLehmer)

 public:
  static constexpr std::uint32_t c_MultipliantTerm = 48271u;
  static constexpr std::uint32_t c_Mod = 2147483647u;  // 2^31 - 1

  // The state is a whole number in [1, 2^31] taken from the platform's random source.
  RQLehmer();

  // --- Draws (each advances the state once, unless stated) ---
  // A range whose lower bound is not below its upper bound returns the lower bound, with no draw.

  // The new state, in [0, 2^31 - 1).
  int IntValue();
  // The new state times 2^-31, in single precision: [0, 1], since states from 2147483584 up round
  // to 2^31.
  float FloatValue();
  // min + state mod (max - min); min without a draw when min >= max.
  int Range(int min, int max);
  // min + state * 2^-31 * (max - min), so max itself can come out; min without a draw when
  // min >= max.
  float Range(float min, float max);

  // --- State ---

  int Seed() const noexcept { return static_cast<int>(m_Seed); }
  // Refuses seed <= 0 and seed == c_Mod (logged on Error); any other value becomes the state.
  void SetSeed(int seed);
  std::uint32_t SeedAsUint() const noexcept { return m_Seed; }
  // The raw state, unchecked.
  void SetSeedAsUint(std::uint32_t seed) noexcept { m_Seed = seed; }

 private:
  void Advance() noexcept;

  std::uint32_t m_Seed = 1u;
};

class Lehmer {
 public:
  Lehmer() = delete;

  // Forwarded to the shared instance.
  static int IntValue();
  static float FloatValue();
  static int Range(int min, int max);
  static float Range(float min, float max);
  static int Seed();
  static void SetSeed(int seed);

  // Saves the shared instance's state on the stack.
  static void PushSeed();
  // Restores the last saved state (unchecked). On an empty stack logs on Error and keeps the state.
  static void PopStack();

  // Drops the shared instance and the stack: the next use sets the class up again (tests).
  static void ResetState();
};

}  // namespace RQTools
