#pragma once
// PhysicPrediction: the ballistic path of a point under the physics gravity, the launch speed along a
// direction that lands it on a target, and bounces split into friction and reflection factors
// (static, stateless).
// Invariants: a path point is recorded after each step, so the first point lies one step after the
// start. The static operations step by the physics step (Time::FixedDeltaTime) and read the gravity
// (Physics::Gravity) at each call.
// Ownership: nothing is kept. Main thread only (the engine's clocks and random source).
// Failures: a condition-driven flight stops after c_MaxConditionSteps steps with an Error line and
// keeps what it has; a search without a condition is logged on Error, returns zero and writes nothing
// to its outputs. The bounce factors divide as floats do: a velocity without a tangential or normal
// part gives an infinite or NaN factor.

#include <functional>
#include <vector>

#include "platform/math/Vector.h"
#include "toolkit/core/base/TypeName.h"

namespace RQTools {

class PhysicPrediction {
  RQ_TYPE_NAME(RQTools, PhysicPrediction)

 public:
  using Vector3 = Platform::Vector3;
  // (position, velocity, timeElapsed) -> true when the flight ends. Asked before each step, the
  // elapsed time being physics step x steps done; true at the start gives no step at all.
  using ConditionCheck = std::function<bool(const Vector3& position, const Vector3& velocity, float timeElapsed)>;

  // The most steps of one condition-driven flight.
  static constexpr int c_MaxConditionSteps = 100000;
  // The room the condition-driven path is collected in at first.
  static constexpr int c_PathCapacity = 128;

  PhysicPrediction() = delete;

  // --- Helpers shared with the component --------------------------------------------------------------
  // One step of length `h` under gravity `g`: p <- p + v*h + g*h^2/2, then v <- v + g*h.
  static void Step(Vector3& position, Vector3& velocity, const Vector3& gravity, float h) noexcept;
  // nearest(seconds / step), halves to even, saturated; 0 for NaN.
  static int StepCount(float seconds, float step) noexcept;

  // --- End conditions ---------------------------------------------------------------------------------
  static bool YUnderZero(const Vector3& position, const Vector3& velocity, float timeElapsed);

  // --- Paths ------------------------------------------------------------------------------------------
  // frameCount points (none when frameCount <= 0).
  static std::vector<Vector3> PredictPhysic(Vector3 position, Vector3 velocity, int frameCount);
  // The points until the condition holds.
  static std::vector<Vector3> PredictPhysic(Vector3 position, Vector3 velocity, const ConditionCheck& conditionCheck);
  // StepCount(timeInSeconds) + 1 points (none when that is not positive).
  static std::vector<Vector3> PredictPhysic(Vector3 position, Vector3 velocity, float timeInSeconds);

  // --- Launch searches --------------------------------------------------------------------------------
  // They bisect the speed s (the velocity is s x direction, the direction as given) in [0.5 D, 3 D] (D
  // the distance to the target) from a first speed drawn from the engine's random source; a shot
  // replaces the chosen speed only when it misses by less than the shot before it.
  // The launch velocity; at most tries + 1 bisection shots after the first (none for tries < 0).
  static Vector3 PredictVelocityNeeded(const Vector3& originPos, const Vector3& direction, const Vector3& targetPos,
                                       const ConditionCheck& conditionCheck, int tries, float tolerance);
  // The same; `time` is the flight time of the last shot simulated.
  static Vector3 PredictVelocityNeeded(const Vector3& originPos, const Vector3& direction, const Vector3& targetPos,
                                       const ConditionCheck& conditionCheck, int tries, float tolerance, float& time);
  // The same; `trajectory` holds the path of the last shot simulated.
  static Vector3 PredictVelocityNeeded(const Vector3& originPos, const Vector3& direction, const Vector3& targetPos,
                                       const ConditionCheck& conditionCheck, int tries, float tolerance,
                                       std::vector<Vector3>& trajectory);
  // The same search, raising or lowering the direction's y by a tenth of each vertical miss beyond 0.3
  // before the next shot; the result is the chosen speed times the direction as last adjusted.
  static Vector3 PredictVelocityAndSlopeNeeded(const Vector3& originPos, Vector3 direction, const Vector3& targetPos,
                                               const ConditionCheck& conditionCheck, int tries, float tolerance);

  // --- Bounces ----------------------------------------------------------------------------------------
  // Against a unit surface normal: friction = |tangential out| / |tangential in|, reflection =
  // |normal out| / |normal in|.
  static void ComputeFrictionAndReflectionCoef(const Vector3& inVelocity, const Vector3& outVelocity,
                                               const Vector3& surfaceNormal, float& frictionCoef,
                                               float& reflectionCoef);
  // tangential(in) x friction - normal(in) x reflection.
  static Vector3 PredictBounceVelocity(const Vector3& inVelocity, const Vector3& surfaceNormal, float frictionCoef,
                                       float reflectionCoef);

 private:
  // One shot until the condition holds: the final position; `time` gains the step length at each step,
  // `trajectory` (when given) receives the points.
  static Vector3 PredictPhysicForVelocityPrediction(Vector3 position, Vector3 velocity,
                                                    const ConditionCheck& conditionCheck, float* time,
                                                    std::vector<Vector3>* trajectory, const char* operation);
  static Vector3 Search(const Vector3& originPos, Vector3 direction, const Vector3& targetPos,
                        const ConditionCheck& conditionCheck, int tries, float tolerance, bool adjustSlope,
                        float* time, std::vector<Vector3>* trajectory, const char* operation);
};

}  // namespace RQTools
