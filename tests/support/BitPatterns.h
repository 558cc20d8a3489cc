#pragma once
// A fixed xorshift sequence of 64-bit words, for tests that sweep a spread of bit patterns (floats,
// doubles) reproducibly.

#include <cstdint>

namespace RQTest {

class BitPatterns {
 public:
  std::uint64_t Next() noexcept {
    m_State ^= m_State << 13;
    m_State ^= m_State >> 7;
    m_State ^= m_State << 17;
    return m_State;
  }

 private:
  std::uint64_t m_State = 0x2545F4914F6CDD1Dull;
};

}  // namespace RQTest
