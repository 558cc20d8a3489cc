#pragma once
// PhysicPredictionComponent: a scene script that predicts its object's path for a wanted launch
// velocity at each physics step, into one path array made when it wakes, under one of eight end
// conditions, and searches the launch velocity that reaches its target.
// Invariants: steps follow PhysicPrediction::Step with the engine's current delta time (the physics
// step when called from the physics step); the elapsed time handed to a condition is physics step x
// steps done. A prediction overwrites the whole array: the points it records, then the last position
// in every entry left. A search shot records the same way up to m_MaxFrameCount entries, never past
// the array.
// Ownership: the script owns its array and its condition. Main thread only.
// Failures, each an Error line: a FromTimeToTime start after its end and a condition above 7 make no
// array, and then predictions record nothing; a search without a condition returns zero and writes
// nothing.

#include <cstddef>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/graphics/physics/PhysicPrediction.h"

namespace RQTools {

class PhysicPredictionComponent : public RQBehaviour {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, PhysicPredictionComponent)
  RQ_NESTED_ENUM(RQTools.PhysicPredictionComponent, EDefaultEndCondition, int, Custom = 0, DefinedFrame = 1,
                 DefinedTime = 2, FromTimeToTime = 3, YUnderZero = 4, YUnderOriginY = 5, XAfterTargetPosX = 6,
                 ZAfterTargetPosZ = 7)

  using Vector3 = Platform::Vector3;
  using ConditionCheck = PhysicPrediction::ConditionCheck;

  static constexpr int c_MaxTries = 200;

  PhysicPredictionComponent() = default;

  // --- Properties -------------------------------------------------------------------------------------
  const Vector3& ComputedVelocity() const noexcept { return m_ComputedVelocity; }
  void SetTargetPosition(const Vector3& target) noexcept { m_TargetPos = target; }
  const std::vector<Vector3>& TrajectoryPos() const noexcept { return m_TrajectoryPos; }
  int TryCount() const noexcept { return m_Tries; }
  void SetTryCount(int tries) noexcept { m_Tries = tries; }
  float Tolerance() const noexcept { return m_Tolerance; }
  void SetTolerance(float tolerance) noexcept { m_Tolerance = tolerance; }
  int MaxFrameCount() const noexcept { return m_MaxFrameCount; }
  void SetMaxFrameCount(int count) noexcept { m_MaxFrameCount = count; }
  bool Predict() const noexcept { return m_Predict; }
  void SetPredict(bool predict) noexcept { m_Predict = predict; }
  bool DrawGizmo() const noexcept { return m_DrawGizmo; }
  void SetDrawGizmo(bool draw) noexcept { m_DrawGizmo = draw; }
  int DefinedFrame() const noexcept { return m_DefinedFrame; }
  void SetDefinedFrame(int frame) noexcept { m_DefinedFrame = frame; }
  float DefinedTime() const noexcept { return m_DefinedTime; }
  void SetDefinedTime(float time) noexcept { m_DefinedTime = time; }
  float StartDefinedTime() const noexcept { return m_StartDefinedTime; }
  void SetStartDefinedTime(float time) noexcept { m_StartDefinedTime = time; }
  void SetWantedVelocity(const Vector3& velocity) noexcept { m_WantedVelocity = velocity; }
  const Vector3& WantedVelocity() const noexcept { return m_WantedVelocity; }
  EDefaultEndCondition DefaultEndCondition() const noexcept { return m_DefaultCondition; }
  void SetDefaultEndCondition(EDefaultEndCondition condition) noexcept { m_DefaultCondition = condition; }
  void SetColor(const Platform::Color& color) noexcept { m_Color = color; }
  void SetConditionToCheck(ConditionCheck condition) { m_ConditionCheck = std::move(condition); }
  // The reference of YUnderOriginY, XAfterTargetPosX and ZAfterTargetPosZ; set on the component only
  // (nothing stores the launch position there).
  const Vector3& InitialPosition() const noexcept { return m_InitialPosition; }
  void SetInitialPosition(const Vector3& position) noexcept { m_InitialPosition = position; }

  // --- Predictions into the path array ----------------------------------------------------------------
  void PredictPhysic(Vector3 position, Vector3 velocity, const ConditionCheck& conditionCheck);
  // Advances StepCount(delay) steps first without recording (when positive); the elapsed time counts
  // from there.
  void PredictPhysic(Vector3 position, Vector3 velocity, float delay, const ConditionCheck& conditionCheck);
  // min(frameCount, array size) steps without a condition.
  void PredictPhysic(Vector3 position, Vector3 velocity, int frameCount);
  void PredictPhysic(Vector3 position, Vector3 velocity, float timeInSeconds);

  // --- Searches toward m_TargetPos --------------------------------------------------------------------
  // They choose the speed as PhysicPrediction's do, with at most min(TryCount, c_MaxTries) bisection
  // shots (none when TryCount <= 0), and write the result to ComputedVelocity and WantedVelocity.
  Vector3 PredictVelocityNeeded(const Vector3& originPos, const Vector3& direction);
  // Along the unit direction to the target, its y adjusted by each vertical miss.
  Vector3 PredictVelocityAndSlopeNeeded(const Vector3& originPos);

 protected:
  // Makes the path array once, with the size the end condition gives then (Custom and the position
  // conditions: MaxFrameCount; DefinedFrame; DefinedTime: its steps + 1; FromTimeToTime: the steps of
  // DefinedTime - those of StartDefinedTime + 1, as StepCount counts); later changes do not resize it.
  void OnWake() override;
  void OnPhysicsStep() override;
  // While m_DrawGizmo is set, the path as lines in its colour from each point to the next (none
  // without an array); the gizmo colour is then set back to white.
  void OnDrawGizmos() override;

  // The end conditions, of the ConditionCheck form.
  bool YUnderZero(const Vector3& position, const Vector3& velocity, float timeElapsed) const;
  bool YUnderOriginY(const Vector3& position, const Vector3& velocity, float timeElapsed) const;
  bool DefinedFrameExceeded(const Vector3& position, const Vector3& velocity, float timeElapsed) const;
  bool DefinedTimedElapsed(const Vector3& position, const Vector3& velocity, float timeElapsed) const;
  bool XAfterTargetPosX(const Vector3& position, const Vector3& velocity, float timeElapsed) const;
  bool ZAfterTargetPosZ(const Vector3& position, const Vector3& velocity, float timeElapsed) const;

 public:
  // The condition of m_DefaultCondition (empty for Custom and for values outside the table).
  ConditionCheck DefaultConditionCheck() const;

 private:
  // At most `steps` steps until the condition (when given) holds, each stored at its index while that
  // lies in the array; then the final position, which it returns, fills the entries after the last
  // one stored up to `fillEnd` (never past the array).
  Vector3 Record(Vector3 position, Vector3 velocity, const ConditionCheck* conditionCheck, int steps,
                 std::size_t fillEnd);
  Vector3 Search(const Vector3& originPos, Vector3 direction, bool adjustSlope, const char* operation);

  Vector3 m_InitialPosition;
  Vector3 m_ComputedVelocity;
  Vector3 m_TargetPos;
  std::vector<Vector3> m_TrajectoryPos;
  int m_Tries = 25;
  float m_Tolerance = 0.075f;
  int m_MaxFrameCount = 300;
  bool m_Predict = false;
  bool m_DrawGizmo = false;
  int m_DefinedFrame = 200;
  float m_DefinedTime = 10.0f;
  float m_StartDefinedTime = 20.0f;
  Vector3 m_WantedVelocity;
  EDefaultEndCondition m_DefaultCondition = EDefaultEndCondition::DefinedFrame;
  Platform::Color m_Color{1.0f, 0.0f, 0.0f, 1.0f};
  ConditionCheck m_ConditionCheck;
};

}  // namespace RQTools
