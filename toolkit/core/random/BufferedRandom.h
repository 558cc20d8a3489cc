#pragma once
// BufferedRandomBase, BufferedRandom<T>, IntBufferedRandom, EnumBufferedRandom<V>: buffered random
// draws (shuffle bags). A bag holds its source values (a value added n times is present n times and
// weighs n) and what is left of the current cycle; every source element comes out exactly once per
// cycle (DrawValue).
// Invariants: a bag is a child component: Initialize makes it inactive (it takes no part in updates);
// Reset starts a fresh cycle and keeps the source values; Shutdown empties both lists and drops the
// index source.
// Ownership: a bag owns copies of its values; a drawn value is moved out to the caller. Main thread
// only, like every component.
// Failures: an index outside [0, n) from the delegate throws std::out_of_range before anything is
// taken. Drawing from a bag without source values is logged on Error and returns T{} (0 for
// integers, null for pointers): test IsEmpty first when that value is a valid one.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTools {

// The part of every bag that does not depend on the element type.
class BufferedRandomBase : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools, BufferedRandom)

 public:
  // Gives an index in [a, b).
  using RangeDlg = std::function<int(int a, int b)>;

  // The optional index source; none by default.
  RangeDlg Range;

  void Initialize() override;
  void Shutdown() override;

  // True when the bag has no source values.
  virtual bool IsEmpty() const = 0;
  // The number of source elements / of elements left in the current cycle.
  virtual int SourceCount() const = 0;
  virtual int CycleCount() const = 0;

 protected:
  // An index in [0, count) from `Range` or the platform's random source; throws std::out_of_range
  // when the delegate answers outside it.
  int DrawIndex(std::size_t count) const;
  // Throws std::out_of_range unless 0 <= index < count.
  static void CheckIndex(int index, std::size_t count);
  // The plain Error line of a draw from a bag without source values.
  static void LogEmptyDraw();
};

namespace BufferedRandomDetail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};

// An absent (null) element never matches, not even an absent value.
template <class T>
bool Matches(const T& element, const T& value) {
  if constexpr (std::is_pointer_v<T> || IsSharedPtr<T>::value) {
    return element != nullptr && element == value;
  } else if constexpr (IsOptional<T>::value) {
    return element.has_value() && element == value;
  } else {
    return element == value;
  }
}

}  // namespace BufferedRandomDetail

template <class T>
class BufferedRandom : public BufferedRandomBase {
 public:
  using ValueType = T;

  // Reset: the base fan-out, then a fresh cycle (Clear(false)).
  void Reset() override {
    BufferedRandomBase::Reset();
    Clear(false);
  }
  // Shutdown: the base shutdown, then both lists emptied.
  void Shutdown() override {
    BufferedRandomBase::Shutdown();
    Clear(true);
  }

  bool IsEmpty() const override { return m_SourceValues.empty(); }
  int SourceCount() const override { return static_cast<int>(m_SourceValues.size()); }
  int CycleCount() const override { return static_cast<int>(m_CurrentCycle.size()); }

  // Appends `value` occurrenceCount times to the source values, and as many times to the current
  // cycle when addToCurrentCycle (otherwise it joins from the next cycle on). Nothing for
  // occurrenceCount <= 0.
  void AddValue(const T& value, int occurrenceCount, bool addToCurrentCycle) {
    if (occurrenceCount <= 0) return;
    const auto count = static_cast<std::size_t>(occurrenceCount);
    m_SourceValues.insert(m_SourceValues.end(), count, value);
    if (addToCurrentCycle) m_CurrentCycle.insert(m_CurrentCycle.end(), count, value);
  }

  // Removes every element equal to `value` from the current cycle, and from the source values when
  // asked. Null elements never match.
  void RemoveValue(const T& value, bool removeFromSourceValues) {
    const auto matches = [&value](const T& element) { return BufferedRandomDetail::Matches(element, value); };
    std::erase_if(m_CurrentCycle, matches);
    if (removeFromSourceValues) std::erase_if(m_SourceValues, matches);
  }

  // Empties the current cycle, and the source values too when asked.
  void Clear(bool clearSourceValues) {
    m_CurrentCycle.clear();
    if (clearSourceValues) m_SourceValues.clear();
  }

  // A random element taken out of the current cycle, refilled from the source values (in source
  // order) when it is empty; the index comes from `Range(0, n)` when set, else from the platform's
  // random source, n the cycle's length. T{} with an error line when there are no source values.
  T DrawValue() {
    if (m_SourceValues.empty()) {
      LogEmptyDraw();
      return T{};
    }
    const bool newCycle = m_CurrentCycle.empty();
    const std::size_t count = newCycle ? m_SourceValues.size() : m_CurrentCycle.size();
    const int index = DrawIndex(count);
    if (newCycle) m_CurrentCycle = m_SourceValues;
    // Checked again: an index source that changed the bag must not reach past its end.
    CheckIndex(index, m_CurrentCycle.size());
    const auto position = m_CurrentCycle.begin() + index;
    T drawn = std::move(*position);
    m_CurrentCycle.erase(position);
    return drawn;
  }

  // Read access for inspection, in order.
  const std::vector<T>& SourceValues() const noexcept { return m_SourceValues; }
  const std::vector<T>& CurrentCycle() const noexcept { return m_CurrentCycle; }

 private:
  std::vector<T> m_SourceValues;
  std::vector<T> m_CurrentCycle;
};

class IntBufferedRandom : public BufferedRandom<int> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, IntBufferedRandom)

 public:
  // AddValue(v, occurenceCount, false) for v = min, ..., max - 1; nothing when max <= min.
  void AddValueRange(int min, int max, int occurenceCount);

  // Adds min, ..., max - 1 with bell-shaped occurrence counts: maxOccurenceCount at the relative
  // position gaussianCenter (clamped to [0.1, 0.9]), one at each end, a raised cosine in between.
  // A range of one value adds it once.
  void AddGaussianValueRange(int min, int max, int maxOccurenceCount, float gaussianCenter);
};

// A bag of enumeration members: the drawn integers are the members' underlying values, so fill it
// with AddValue(static_cast<int>(member), ...) or AddValueRange over a run of values.
template <IsRQEnum V>
class EnumBufferedRandom : public IntBufferedRandom {
  RQ_DYNAMIC_TYPE_NAME(RQTools, EnumBufferedRandom)

 public:
  // The enumeration value of the next draw; the value 0 with the error line when the bag is empty.
  V DrawEnum() { return static_cast<V>(DrawValue()); }
};

}  // namespace RQTools
