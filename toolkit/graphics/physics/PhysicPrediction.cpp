/*
 * Simulates ballistic flight in fixed physics steps and searches for the launch speed that reaches
 * a target. The path calls advance position and velocity with one shared step function, either for
 * a number of steps or until a caller's condition ends the flight. The velocity calls all go
 * through one search, which fires simulated shots and halves a speed range according to where they
 * land. Two further functions split a bounce into parts along and across the surface, one
 * measuring the coefficients and the other applying them. Drag and collisions play no part in the
 * flight.
 */
#include "toolkit/graphics/physics/PhysicPrediction.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/device/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {

namespace {

void LogNoCondition(const char* operation) {
  RQLog::Log(LogCategory::c_Error,
             std::string("PhysicPrediction.") + operation + "() failed - no condition to end the flight");
}

void LogStepCap(const char* operation) {
  RQLog::Log(LogCategory::c_Error, std::string("PhysicPrediction.") + operation +
                                       "() failed - the condition did not end the flight within " +
                                       std::to_string(PhysicPrediction::c_MaxConditionSteps) + " steps");
}

}  // namespace

// Position has to be updated first because it needs the velocity from the start of the step. With
// upward speed 10, gravity -10 and h = 0.1, the height grows by 1 - 0.05 = 0.95 and the speed
// falls to 9. For constant gravity this is the exact solution, apart from rounding.
void PhysicPrediction::Step(Vector3& position, Vector3& velocity, const Vector3& gravity, float h) noexcept {
  position = position + velocity * h + gravity * (h * h * 0.5f);
  velocity = velocity + gravity * h;
}

// Rounds to the nearest whole step, with halves going to the even number: 2.5 gives 2, 3.5 gives 4
// and 2.6 gives 3.
int PhysicPrediction::StepCount(float seconds, float step) noexcept {
  const double ratio = static_cast<double>(seconds / step);
  // 0 / 0 ends here as no steps. NaN would fail both range tests below and reach the cast.
  if (std::isnan(ratio)) return 0;
  constexpr double c_Min = static_cast<double>(std::numeric_limits<int>::min());
  constexpr double c_Max = static_cast<double>(std::numeric_limits<int>::max());
  // Clamped before the cast, since converting a double outside the int range is undefined. An
  // infinite ratio from a zero step ends here as well.
  if (ratio <= c_Min) return std::numeric_limits<int>::min();
  if (ratio >= c_Max) return std::numeric_limits<int>::max();
  double whole = std::floor(ratio);
  const double fraction = ratio - whole;
  // Floor rounds downwards for negative ratios too, so the fraction is never negative: -0.4 has
  // floor -1 and fraction 0.6, which rounds up to 0.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<int>(whole);
}

// A ready-made condition for flat ground at height 0. A flight that starts at or below 0 ends
// before its first step.
bool PhysicPrediction::YUnderZero(const Vector3& position, const Vector3& /*velocity*/, float /*timeElapsed*/) {
  return position.y <= 0.0f;
}

// The path leaves out the starting point: its first entry is the position after one step, and its
// size equals frameCount.
std::vector<PhysicPrediction::Vector3> PhysicPrediction::PredictPhysic(Vector3 position, Vector3 velocity,
                                                                       int frameCount) {
  std::vector<Vector3> path;
  if (frameCount <= 0) return path;
  const float h = Platform::Time::FixedDeltaTime();
  const Vector3 gravity = Platform::Physics::Gravity();
  path.reserve(static_cast<std::size_t>(frameCount));
  for (int i = 0; i < frameCount; ++i) {
    Step(position, velocity, gravity, h);
    path.push_back(position);
  }
  return path;
}

std::vector<PhysicPrediction::Vector3> PhysicPrediction::PredictPhysic(Vector3 position, Vector3 velocity,
                                                                       const ConditionCheck& conditionCheck) {
  std::vector<Vector3> path;
  // Calling an empty std::function would throw, so this is logged and answered with an empty path.
  if (!conditionCheck) {
    LogNoCondition("PredictPhysic");
    return path;
  }
  path.reserve(c_PathCapacity);
  PredictPhysicForVelocityPrediction(position, velocity, conditionCheck, nullptr, &path, "PredictPhysic");
  return path;
}

std::vector<PhysicPrediction::Vector3> PhysicPrediction::PredictPhysic(Vector3 position, Vector3 velocity,
                                                                       float timeInSeconds) {
  const int steps = StepCount(timeInSeconds, Platform::Time::FixedDeltaTime());
  if (steps < 0) return {};
  // One step is added to the rounded count, so 1 second at 0.02 gives 51 positions and a time of 0
  // still gives one. The largest int is passed on unchanged because adding 1 would overflow.
  return PredictPhysic(position, velocity, steps == std::numeric_limits<int>::max() ? steps : steps + 1);
}

// Flies until the condition holds and returns the position reached. `time` and `trajectory` may be
// null; otherwise they are added to and not reset, so the caller has to clear them first.
PhysicPrediction::Vector3 PhysicPrediction::PredictPhysicForVelocityPrediction(Vector3 position, Vector3 velocity,
                                                                               const ConditionCheck& conditionCheck,
                                                                               float* time,
                                                                               std::vector<Vector3>* trajectory,
                                                                               const char* operation) {
  const float h = Platform::Time::FixedDeltaTime();
  const Vector3 gravity = Platform::Physics::Gravity();
  for (int i = 0;; ++i) {
    // Tested before the step, so the starting state counts and a flight may end with no step at
    // all. The elapsed time is multiplied out from i, which avoids a growing rounding error.
    if (conditionCheck(position, velocity, h * static_cast<float>(i))) break;
    // Ends a flight whose condition never comes true. The position after c_MaxConditionSteps steps
    // is still returned, so the caller gets a landing point along with the logged error.
    if (i >= c_MaxConditionSteps) {
      LogStepCap(operation);
      break;
    }
    Step(position, velocity, gravity, h);
    if (time != nullptr) *time += h;
    if (trajectory != nullptr) trajectory->push_back(position);
  }
  return position;
}

// Bisects the launch speed, taking for granted that a faster shot lands farther from the origin.
// The speed multiplies `direction` as given, so a vector that is not of unit length scales every
// shot.
PhysicPrediction::Vector3 PhysicPrediction::Search(const Vector3& originPos, Vector3 direction,
                                                   const Vector3& targetPos, const ConditionCheck& conditionCheck,
                                                   int tries, float tolerance, bool adjustSlope, float* time,
                                                   std::vector<Vector3>* trajectory, const char* operation) {
  // Returns before the first shot, so `time` and `trajectory` keep whatever the caller had in
  // them.
  if (!conditionCheck) {
    LogNoCondition(operation);
    return Vector3{};
  }
  // Each shot starts its time and path afresh, so the outputs hold the last shot simulated.
  const auto shoot = [&](float speed) {
    if (time != nullptr) *time = 0.0f;
    if (trajectory != nullptr) {
      trajectory->clear();
      trajectory->reserve(c_PathCapacity);
    }
    return PredictPhysicForVelocityPrediction(originPos, direction * speed, conditionCheck, time, trajectory,
                                              operation);
  };
  const float distance = Platform::Distance(targetPos, originPos);
  // The range depends on distance alone: a target 10 away is searched between speeds 5 and 30.
  float lower = 0.5f * distance;
  float upper = 3.0f * distance;
  // The first speed is random, so equal inputs can give different results from one call to the
  // next.
  float current = Platform::Random::Range(lower, upper);
  Vector3 landing = shoot(current);
  float miss = Platform::Distance(targetPos, landing);
  // Positive when the shot landed farther from the origin than the target is. The sign picks the
  // bound to move, while `miss` decides when to stop.
  float over = Platform::Distance(landing, originPos) - distance;
  float chosen = current;
  float previous = miss;
  // A negative `tries` accepts the first random shot, without any correction.
  if (tries < 0) return direction * chosen;
  for (int i = 0; miss > tolerance;) {
    // If 20 is too far in the range 5 to 30, the upper bound becomes 20 and the next speed is
    // 12.5.
    if (over > 0.0f) {
      upper = current;
    } else {
      lower = current;
    }
    const float speed = (lower + upper) * 0.5f;
    if (adjustSlope) {
      const float dy = targetPos.y - landing.y;
      // Tilts the aim by a tenth of the height error once that exceeds 0.3: landing 2 too low adds
      // 0.2 to direction.y. The vector is not normalised again, so this changes the launch speed
      // slightly too.
      if (dy > 0.3f || dy < -0.3f) direction.y += 0.1f * dy;
    }
    landing = shoot(speed);
    miss = Platform::Distance(targetPos, landing);
    over = Platform::Distance(landing, originPos) - distance;
    current = speed;
    if (miss < previous) chosen = speed;
    previous = miss;
    // Counted after the shot, so up to tries + 1 corrections follow the first one; `tries` = 0
    // allows two shots in all.
    if (++i > tries) break;
  }
  return direction * chosen;
}

PhysicPrediction::Vector3 PhysicPrediction::PredictVelocityNeeded(const Vector3& originPos, const Vector3& direction,
                                                                  const Vector3& targetPos,
                                                                  const ConditionCheck& conditionCheck, int tries,
                                                                  float tolerance) {
  return Search(originPos, direction, targetPos, conditionCheck, tries, tolerance, false, nullptr, nullptr,
                "PredictVelocityNeeded");
}

// `time` is overwritten and not added to, because each shot sets it back to 0.
PhysicPrediction::Vector3 PhysicPrediction::PredictVelocityNeeded(const Vector3& originPos, const Vector3& direction,
                                                                  const Vector3& targetPos,
                                                                  const ConditionCheck& conditionCheck, int tries,
                                                                  float tolerance, float& time) {
  return Search(originPos, direction, targetPos, conditionCheck, tries, tolerance, false, &time, nullptr,
                "PredictVelocityNeeded");
}

// Earlier contents of `trajectory` are lost, as each shot clears it.
PhysicPrediction::Vector3 PhysicPrediction::PredictVelocityNeeded(const Vector3& originPos, const Vector3& direction,
                                                                  const Vector3& targetPos,
                                                                  const ConditionCheck& conditionCheck, int tries,
                                                                  float tolerance, std::vector<Vector3>& trajectory) {
  return Search(originPos, direction, targetPos, conditionCheck, tries, tolerance, false, nullptr, &trajectory,
                "PredictVelocityNeeded");
}

// The slope may change here, so the result need not point along the given direction. The caller's
// vector is untouched, being passed by value.
PhysicPrediction::Vector3 PhysicPrediction::PredictVelocityAndSlopeNeeded(const Vector3& originPos, Vector3 direction,
                                                                          const Vector3& targetPos,
                                                                          const ConditionCheck& conditionCheck,
                                                                          int tries, float tolerance) {
  return Search(originPos, direction, targetPos, conditionCheck, tries, tolerance, true, nullptr, nullptr,
                "PredictVelocityAndSlopeNeeded");
}

// Splits both velocities at the surface and compares lengths. With normal (0, 1, 0), in (4, -5, 0)
// and out (2, 3, 0), friction is 2 / 4 = 0.5 and reflection 3 / 5 = 0.6. The normal must have unit
// length for the split to hold, and inVelocity needs a part along the surface and a part across
// it, since both are divisors.
void PhysicPrediction::ComputeFrictionAndReflectionCoef(const Vector3& inVelocity, const Vector3& outVelocity,
                                                        const Vector3& surfaceNormal, float& frictionCoef,
                                                        float& reflectionCoef) {
  const Vector3 inNormal = surfaceNormal * Platform::Dot(inVelocity, surfaceNormal);
  const Vector3 outNormal = surfaceNormal * Platform::Dot(outVelocity, surfaceNormal);
  frictionCoef = Platform::Magnitude(outVelocity - outNormal) / Platform::Magnitude(inVelocity - inNormal);
  reflectionCoef = Platform::Magnitude(outNormal) / Platform::Magnitude(inNormal);
}

PhysicPrediction::Vector3 PhysicPrediction::PredictBounceVelocity(const Vector3& inVelocity,
                                                                  const Vector3& surfaceNormal, float frictionCoef,
                                                                  float reflectionCoef) {
  const Vector3 normal = surfaceNormal * Platform::Dot(inVelocity, surfaceNormal);
  // Subtracting the normal part turns it round, while the part along the surface keeps its
  // direction. In (4, -5, 0) with 0.5 and 0.6 on normal (0, 1, 0) gives (2, 3, 0), the inverse of
  // the measurement above.
  return (inVelocity - normal) * frictionCoef - normal * reflectionCoef;
}

}  // namespace RQTools
