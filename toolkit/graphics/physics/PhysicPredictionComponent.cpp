/*
 * Steps a point under gravity and stores its positions in one fixed array, either for a known
 * launch velocity or while searching for one. OnWake sizes the array and must run first, since the
 * PredictPhysic overloads do nothing while it is empty. Each physics step then picks the built-in
 * condition and predicts from the object's world position with m_WantedVelocity. Search uses the
 * separate m_ConditionCheck, and its result becomes m_WantedVelocity for the next automatic
 * prediction. Both routes end in Record, so each overwrites points the other left in the array.
 */
#include "toolkit/graphics/physics/PhysicPredictionComponent.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/device/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/render/Gizmos.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {

namespace {

using Vector3 = Platform::Vector3;

int Steps(float seconds) {
  return PhysicPrediction::StepCount(seconds, Platform::Time::FixedDeltaTime());
}

void LogFailure(const char* operation, const std::string& reason) {
  RQLog::Log(LogCategory::c_Error, std::string("PhysicPredictionComponent.") + operation + "() failed - " + reason);
}

}  // namespace

void PhysicPredictionComponent::OnWake() {
  RQBehaviour::OnWake();
  // 64 bits wide because Steps saturates at the int limits: adding 1 to the largest int, or
  // subtracting a negative count, could overflow an int.
  std::int64_t size = 0;
  switch (m_DefaultCondition) {
    case EDefaultEndCondition::Custom:
    case EDefaultEndCondition::YUnderZero:
    case EDefaultEndCondition::YUnderOriginY:
    case EDefaultEndCondition::XAfterTargetPosX:
    case EDefaultEndCondition::ZAfterTargetPosZ:
      size = m_MaxFrameCount;
      break;
    case EDefaultEndCondition::DefinedFrame:
      size = m_DefinedFrame;
      break;
    case EDefaultEndCondition::DefinedTime:
      // With a step of 0.25 s and a time of 1 s this gives 4 + 1 = 5 entries; the flight ends at
      // elapsed 1.0 after 4 points, and the fifth entry repeats the last position.
      size = std::int64_t{Steps(m_DefinedTime)} + 1;
      break;
    case EDefaultEndCondition::FromTimeToTime:
      size = std::int64_t{Steps(m_DefinedTime)} - Steps(m_StartDefinedTime) + 1;
      break;
    default:
      LogFailure("OnWake", "unknown end condition " + EnumName(m_DefaultCondition));
      return;
  }
  if (size < 0) {
    LogFailure("OnWake", "the path size of " + EnumName(m_DefaultCondition) + " is negative: " + std::to_string(size));
    return;
  }
  // The cap keeps the later casts of the array size to int in range.
  m_TrajectoryPos.assign(static_cast<std::size_t>(std::min<std::int64_t>(size, std::numeric_limits<int>::max())),
                         Vector3{});
}

void PhysicPredictionComponent::OnPhysicsStep() {
  RQBehaviour::OnPhysicsStep();
  if (!m_Predict) return;
  const ConditionCheck condition = DefaultConditionCheck();
  // Custom yields an empty condition, so nothing is predicted automatically for it.
  if (!condition) return;
  const Vector3 position = GameObject()->WorldPosition();
  if (m_DefaultCondition == EDefaultEndCondition::FromTimeToTime) {
    PredictPhysic(position, m_WantedVelocity, m_StartDefinedTime, condition);
  } else {
    PredictPhysic(position, m_WantedVelocity, condition);
  }
}

void PhysicPredictionComponent::OnDrawGizmos() {
  RQBehaviour::OnDrawGizmos();
  if (!m_DrawGizmo || m_TrajectoryPos.empty()) return;
  Platform::Gizmos::SetColor(m_Color);
  for (std::size_t i = 0; i + 1 < m_TrajectoryPos.size(); ++i)
    Platform::Gizmos::DrawLine(m_TrajectoryPos[i], m_TrajectoryPos[i + 1]);
  Platform::Gizmos::SetColor({1.0f, 1.0f, 1.0f, 1.0f});
}

// The returned closures hold this, so they must not outlive the component. They read the
// thresholds when called, so a changed target or time also applies to a condition already handed
// out.
PhysicPredictionComponent::ConditionCheck PhysicPredictionComponent::DefaultConditionCheck() const {
  switch (m_DefaultCondition) {
    case EDefaultEndCondition::DefinedFrame:
      return [this](const Vector3& p, const Vector3& v, float t) { return DefinedFrameExceeded(p, v, t); };
    case EDefaultEndCondition::DefinedTime:
    case EDefaultEndCondition::FromTimeToTime:
      return [this](const Vector3& p, const Vector3& v, float t) { return DefinedTimedElapsed(p, v, t); };
    case EDefaultEndCondition::YUnderZero:
      return [this](const Vector3& p, const Vector3& v, float t) { return YUnderZero(p, v, t); };
    case EDefaultEndCondition::YUnderOriginY:
      return [this](const Vector3& p, const Vector3& v, float t) { return YUnderOriginY(p, v, t); };
    case EDefaultEndCondition::XAfterTargetPosX:
      return [this](const Vector3& p, const Vector3& v, float t) { return XAfterTargetPosX(p, v, t); };
    case EDefaultEndCondition::ZAfterTargetPosZ:
      return [this](const Vector3& p, const Vector3& v, float t) { return ZAfterTargetPosZ(p, v, t); };
    default:
      return {};
  }
}

// The condition is asked before each step, so one that holds at once fills the entries with the
// start position, as does a step count of zero or less. With 5 entries, all to be filled, and a
// condition that holds after 3 steps, entries 0 to 2 get points and entries 3 and 4 repeat entry
// 2.
Vector3 PhysicPredictionComponent::Record(Vector3 position, Vector3 velocity, const ConditionCheck* conditionCheck,
                                          int steps, std::size_t fillEnd) {
  const float h = Platform::Time::DeltaTime();
  const float physicsStep = Platform::Time::FixedDeltaTime();
  const Vector3 gravity = Platform::Physics::Gravity();
  const std::size_t size = m_TrajectoryPos.size();
  std::size_t i = 0;
  for (; static_cast<std::int64_t>(i) < steps; ++i) {
    if (conditionCheck != nullptr && (*conditionCheck)(position, velocity, physicsStep * static_cast<float>(i))) break;
    PhysicPrediction::Step(position, velocity, gravity, h);
    // Steps past the array still move the point, so a search with more frames than entries gets
    // the end of the full flight.
    if (i < size) m_TrajectoryPos[i] = position;
  }
  for (std::size_t j = std::min(i, size); j < std::min(fillEnd, size); ++j)
    m_TrajectoryPos[j] = position;
  return position;
}

void PhysicPredictionComponent::PredictPhysic(Vector3 position, Vector3 velocity,
                                              const ConditionCheck& conditionCheck) {
  if (m_TrajectoryPos.empty()) return;
  const int size = static_cast<int>(m_TrajectoryPos.size());
  // An empty std::function throws when called, so it is passed as null and the array size alone
  // ends the flight.
  Record(position, velocity, conditionCheck ? &conditionCheck : nullptr, size, m_TrajectoryPos.size());
}

void PhysicPredictionComponent::PredictPhysic(Vector3 position, Vector3 velocity, float delay,
                                              const ConditionCheck& conditionCheck) {
  if (m_TrajectoryPos.empty()) return;
  int delaySteps = Steps(delay);
  // The array does not bound the delay, so this limit keeps a huge time from stalling the loop
  // below.
  if (delaySteps > PhysicPrediction::c_MaxConditionSteps) {
    LogFailure("PredictPhysic", "the delay of " + std::to_string(delaySteps) + " steps is cut to " +
                                    std::to_string(PhysicPrediction::c_MaxConditionSteps));
    delaySteps = PhysicPrediction::c_MaxConditionSteps;
  }
  const float h = Platform::Time::DeltaTime();
  const Vector3 gravity = Platform::Physics::Gravity();
  for (int i = 0; i < delaySteps; ++i)
    PhysicPrediction::Step(position, velocity, gravity, h);
  PredictPhysic(position, velocity, conditionCheck);
}

void PhysicPredictionComponent::PredictPhysic(Vector3 position, Vector3 velocity, int frameCount) {
  if (m_TrajectoryPos.empty()) return;
  // A negative count takes no step and fills the whole array with the start position.
  const int steps = std::min(frameCount, static_cast<int>(m_TrajectoryPos.size()));
  Record(position, velocity, nullptr, steps, m_TrajectoryPos.size());
}

void PhysicPredictionComponent::PredictPhysic(Vector3 position, Vector3 velocity, float timeInSeconds) {
  PredictPhysic(position, velocity, Steps(timeInSeconds));
}

Vector3 PhysicPredictionComponent::Search(const Vector3& originPos, Vector3 direction, bool adjustSlope,
                                          const char* operation) {
  if (!m_ConditionCheck) {
    LogFailure(operation, "no condition to end the flight");
    return Vector3{};
  }
  // A negative count cast to size_t would become huge, and the fill would then run to the end of
  // the array.
  const std::size_t fillEnd = m_MaxFrameCount > 0 ? static_cast<std::size_t>(m_MaxFrameCount) : 0;
  // The direction is captured by reference, so slope changes made in the loop reach the next shot.
  const auto shoot = [&](float speed) {
    return Record(originPos, direction * speed, &m_ConditionCheck, m_MaxFrameCount, fillEnd);
  };
  const float distance = Platform::Distance(m_TargetPos, originPos);
  float lower = 0.5f * distance;
  float upper = 3.0f * distance;
  float current = Platform::Random::Range(lower, upper);
  Vector3 landing = shoot(current);
  float miss = Platform::Distance(m_TargetPos, landing);
  float over = Platform::Distance(landing, originPos) - distance;
  float chosen = current;
  float previous = miss;
  const int shots = m_Tries > 0 ? std::min(m_Tries, c_MaxTries) : 0;
  for (int i = 0; i < shots && miss > m_Tolerance; ++i) {
    // A landing farther from the origin than the target counts as too fast. For a distance of 10
    // the bounds start at 5 and 30; if a first speed of 20 overshoots, the next is (5 + 20) / 2 =
    // 12.5.
    if (over > 0.0f) {
      upper = current;
    } else {
      lower = current;
    }
    const float speed = (lower + upper) * 0.5f;
    if (adjustSlope) {
      // Uses the previous landing, so it must come before the next shot. A landing 2 below the
      // target adds 0.2 to y.
      const float dy = m_TargetPos.y - landing.y;
      if (dy > 0.3f || dy < -0.3f) direction.y += 0.1f * dy;
    }
    landing = shoot(speed);
    miss = Platform::Distance(m_TargetPos, landing);
    over = Platform::Distance(landing, originPos) - distance;
    current = speed;
    if (miss < previous) chosen = speed;
    previous = miss;
  }
  m_ComputedVelocity = direction * chosen;
  m_WantedVelocity = m_ComputedVelocity;
  return m_ComputedVelocity;
}

Vector3 PhysicPredictionComponent::PredictVelocityNeeded(const Vector3& originPos, const Vector3& direction) {
  return Search(originPos, direction, false, "PredictVelocityNeeded");
}

Vector3 PhysicPredictionComponent::PredictVelocityAndSlopeNeeded(const Vector3& originPos) {
  return Search(originPos, Platform::Normalized(m_TargetPos - originPos), true, "PredictVelocityAndSlopeNeeded");
}

bool PhysicPredictionComponent::YUnderZero(const Vector3& position, const Vector3&, float) const {
  return position.y <= 0.0f;
}

bool PhysicPredictionComponent::YUnderOriginY(const Vector3& position, const Vector3&, float) const {
  return position.y <= m_InitialPosition.y;
}

bool PhysicPredictionComponent::DefinedFrameExceeded(const Vector3&, const Vector3&, float timeElapsed) const {
  // The elapsed time is the physics step times the step index; rounding to the nearest count
  // recovers that index, where truncating could fall one short.
  return Steps(timeElapsed) >= m_DefinedFrame;
}

bool PhysicPredictionComponent::DefinedTimedElapsed(const Vector3&, const Vector3&, float timeElapsed) const {
  return timeElapsed >= m_DefinedTime;
}

bool PhysicPredictionComponent::XAfterTargetPosX(const Vector3& position, const Vector3&, float) const {
  // m_InitialPosition decides the crossing direction: from x 0 to a target at 10 the flight ends
  // at x >= 10, from 10 to 0 at x <= 0. Equal x values take the second form.
  if (m_InitialPosition.x < m_TargetPos.x) return position.x >= m_TargetPos.x;
  return m_TargetPos.x >= position.x;
}

bool PhysicPredictionComponent::ZAfterTargetPosZ(const Vector3& position, const Vector3&, float) const {
  if (m_InitialPosition.z < m_TargetPos.z) return position.z >= m_TargetPos.z;
  return m_TargetPos.z >= position.z;
}

}  // namespace RQTools
