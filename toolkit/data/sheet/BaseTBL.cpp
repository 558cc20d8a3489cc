/*
 * Turns short lists of sheet cells into vectors, colours and numbers within a range. The element
 * readers put a default in place of what a list lacks, and both Range forms check the size before
 * they index, so a null or short list is never read past its end.
 */
#include "toolkit/data/sheet/BaseTBL.h"

#include <algorithm>
#include <cstdint>

#include "platform/device/Console.h"
#include "toolkit/core/base/FloatToInt.h"
#include "toolkit/core/random/Lehmer.h"

namespace RQTools {

namespace {

template <class T>
T At(const std::vector<T>* lst, std::size_t index, T missing) {
  return lst != nullptr && index < lst->size() ? (*lst)[index] : missing;
}

// Only the low 8 bits count: 300 becomes 44 and -1 becomes 255, which gives 1.0.
float Channel(const std::vector<int>* lst, std::size_t index) {
  const auto byte = static_cast<std::uint8_t>(static_cast<unsigned>(At(lst, index, 255)) & 0xFFu);
  return static_cast<float>(byte) / 255.0f;
}

// The fraction of the way: t clamped to [0, 1], a negative t drawn at random.
float Fraction(float t) {
  // The draw comes before the clamp, which would otherwise turn a negative t into 0.
  if (t < 0.0f) t = Lehmer::FloatValue();
  return std::clamp(t, 0.0f, 1.0f);
}

bool ReportMissing(const void* values) {
  if (values != nullptr) return false;
  Platform::Console::Write(Platform::ELogLevel::Error, "LevelModule.Range() failed - values == null");
  return true;
}

}  // namespace

Platform::Vector2 BaseTBL::GetVector2(const std::vector<float>* lst) {
  return {At(lst, 0, 0.0f), At(lst, 1, 0.0f)};
}

Platform::Vector3 BaseTBL::GetVector3(const std::vector<float>* lst) {
  return {At(lst, 0, 0.0f), At(lst, 1, 0.0f), At(lst, 2, 0.0f)};
}

Platform::Color BaseTBL::GetColor(const std::vector<int>* lst) {
  return {Channel(lst, 0), Channel(lst, 1), Channel(lst, 2), Channel(lst, 3)};
}

Platform::Color BaseTBL::GetColor(const std::vector<float>* lst) {
  return {At(lst, 0, 1.0f), At(lst, 1, 1.0f), At(lst, 2, 1.0f), At(lst, 3, 1.0f)};
}

int BaseTBL::Range(const std::vector<int>* values, float t) {
  if (ReportMissing(values)) return 0;
  if (values->empty()) return 0;
  // The size test must stand first, since the second test reads element 1. With {10, 20} and t
  // 0.25 the result is 12.5, cut to 12; {20, 10} gives 17.5, cut to 17.
  if (values->size() == 1 || (*values)[0] == (*values)[1]) return (*values)[0];
  const auto from = static_cast<float>((*values)[0]);
  const auto to = static_cast<float>((*values)[1]);
  return TruncateToInt(from + (to - from) * Fraction(t));
}

float BaseTBL::Range(const std::vector<float>* values, float t) {
  if (ReportMissing(values)) return 0.0f;
  if (values->empty()) return 0.0f;
  // A descending pair counts as a single value here: {5, 2} gives 5 for every t.
  if (values->size() == 1 || (*values)[0] >= (*values)[1]) return (*values)[0];
  const float from = (*values)[0];
  const float to = (*values)[1];
  return from + (to - from) * Fraction(t);
}

}  // namespace RQTools
