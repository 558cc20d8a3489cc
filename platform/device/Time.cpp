/*
 * Keeps the game, unscaled and fixed clocks and deals out physics steps from the game time that
 * has built up. BeginFrame advances the frame clocks and fills the accumulator; BeginPhysicsStep
 * is then called until it returns false, and each true answer must be closed by EndPhysicsStep.
 * Between those two calls the game time and delta getters answer from the fixed clock.
 */
#include "platform/device/Time.h"

#include <cmath>
#include <string>

#include "platform/device/Backend.h"
#include "platform/device/Console.h"

namespace Platform {

namespace {

// A step is taken when the accumulator falls short of a whole step by less than this share of it, so
// that a frame of exactly n steps is not cut to n - 1 by rounding.
constexpr double c_StepTolerance = 1e-6;

struct Clocks {
  // The running totals are doubles so that small frame times still count after a long run; the
  // getters narrow them to float.
  double GameTime = 0.0;
  double UnscaledTime = 0.0;
  double FixedTime = 0.0;
  // Scaled seconds not yet spent on physics steps; a remainder shorter than a step carries over to
  // the next frame.
  double Accumulator = 0.0;
  float DeltaTime = 0.0f;
  float UnscaledDeltaTime = 0.0f;
  float TimeScale = 1.0f;
  float FixedDeltaTime = Time::c_DefaultFixedDeltaTime;
  std::int64_t FrameCount = 0;
  int StepsThisFrame = 0;
  bool InPhysicsStep = false;
};

Clocks s_Clocks;

}  // namespace

float Time::GameTime() noexcept {
  return static_cast<float>(s_Clocks.InPhysicsStep ? s_Clocks.FixedTime : s_Clocks.GameTime);
}

float Time::DeltaTime() noexcept {
  return s_Clocks.InPhysicsStep ? s_Clocks.FixedDeltaTime : s_Clocks.DeltaTime;
}

float Time::UnscaledDeltaTime() noexcept {
  return s_Clocks.UnscaledDeltaTime;
}

float Time::UnscaledTime() noexcept {
  return static_cast<float>(s_Clocks.UnscaledTime);
}

float Time::TimeScale() noexcept {
  return s_Clocks.TimeScale;
}

void Time::SetTimeScale(float scale) {
  // Zero is accepted: game time then stands still while the unscaled clocks go on. NaN needs the
  // isfinite test, since it compares false with 0.
  if (!std::isfinite(scale) || scale < 0.0f) {
    Console::Write(ELogLevel::Warning,
                   "Time scale " + std::to_string(scale) + " refused: it must be finite and >= 0");
    return;
  }
  s_Clocks.TimeScale = scale;
}

float Time::FixedDeltaTime() noexcept {
  return s_Clocks.FixedDeltaTime;
}

void Time::SetFixedDeltaTime(float step) {
  // With a step of 0 the accumulator would never run down, and every frame would go on to the step
  // limit.
  if (!std::isfinite(step) || step <= 0.0f) {
    Console::Write(ELogLevel::Warning,
                   "Fixed time step " + std::to_string(step) + " refused: it must be finite and > 0");
    return;
  }
  s_Clocks.FixedDeltaTime = step;
}

float Time::FixedTime() noexcept {
  return static_cast<float>(s_Clocks.FixedTime);
}

bool Time::InPhysicsStep() noexcept {
  return s_Clocks.InPhysicsStep;
}

double Time::RealtimeSinceStartup() {
  return Backend::Current().RealtimeSinceStartup();
}

std::int64_t Time::FrameCount() noexcept {
  return s_Clocks.FrameCount;
}

void Time::Reset() noexcept {
  s_Clocks = Clocks{};
}

void Time::BeginFrame(float unscaledDelta) noexcept {
  if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) unscaledDelta = 0.0f;
  Clocks& c = s_Clocks;
  ++c.FrameCount;
  c.UnscaledDeltaTime = unscaledDelta;
  // The scale is applied once, here, so a change made later in the frame shows from the next frame
  // on.
  c.DeltaTime = unscaledDelta * c.TimeScale;
  c.UnscaledTime += unscaledDelta;
  c.GameTime += c.DeltaTime;
  c.Accumulator += c.DeltaTime;
  c.StepsThisFrame = 0;
}

bool Time::BeginPhysicsStep() noexcept {
  Clocks& c = s_Clocks;
  const double step = c.FixedDeltaTime;
  // With a step of 0.02, an accumulator of 0.05 gives two steps and leaves about 0.01.
  if (c.Accumulator < step * (1.0 - c_StepTolerance)) return false;
  if (c.StepsThisFrame >= c_MaxPhysicsStepsPerFrame) {
    // Drops the backlog so that one very long frame does not load the following ones.
    c.Accumulator = 0.0;
    return false;
  }
  // The tolerance can admit a step slightly longer than what is left, so the remainder stops at 0
  // instead of going negative.
  c.Accumulator = c.Accumulator > step ? c.Accumulator - step : 0.0;
  c.FixedTime += step;
  ++c.StepsThisFrame;
  c.InPhysicsStep = true;
  return true;
}

void Time::EndPhysicsStep() noexcept {
  s_Clocks.InPhysicsStep = false;
}

}  // namespace Platform
