/*
 * Turns finger motion and arrow keys into one motion vector. Pan overwrites it, EndPanning
 * replaces it with a fling, and Update reports and fades it.
 */
#include "game/camera/CameraPanComp.h"

#include <algorithm>

#include "game/data/CameraTBL.h"
#include "platform/device/Screen.h"
#include "platform/device/Time.h"

namespace DEZuri {

void CameraPanComp::Initialize() {
  PanComp::Initialize();
}

void CameraPanComp::Shutdown() {
  PanComp::Shutdown();
  m_OnPan.Clear();
}

void CameraPanComp::Update() {
  PanComp::Update();
  KeyboardPan(CameraTBL::Instance()->KeyboardPanSpeed, m_Accumulator);
  if (SqrMagnitude(m_Accumulator) > 0.01f) {
    m_OnPan.Raise(m_Accumulator);
    // A 0.02 second frame removes a tenth. Without the clamp, a frame above 0.2 seconds would
    // reverse the motion.
    const float f = std::clamp(Platform::Time::DeltaTime() * c_SmoothFactor, 0.0f, 1.0f);
    m_Accumulator = m_Accumulator * (1.0f - f);
  }
}

void CameraPanComp::ResetAccumulator() {
  PanComp::ResetAccumulator();
  m_Accumulator = {};
  m_RecentAccumulators.clear();
}

void CameraPanComp::Pan(const Platform::Vector2& pos1, const Platform::Vector2& pos2) {
  m_Accumulator = (pos2 - pos1) * c_PanSpeed;
  const int height = Platform::Screen::Height();
  if (height > 0) m_Accumulator.x = m_Accumulator.x * static_cast<float>(Platform::Screen::Width()) / height;
  m_RecentAccumulators.push_back(m_Accumulator);
  if (m_RecentAccumulators.size() > c_MaxAcc) m_RecentAccumulators.erase(m_RecentAccumulators.begin());
}

void CameraPanComp::EndPanning() {
  // With a single sample the divisor below would be 0, so the motion stays as Pan left it.
  if (m_RecentAccumulators.size() > 1) {
    Platform::Vector2 sum;
    // The newest sample is left out: of five, the first four are averaged.
    for (std::size_t i = 0; i + 1 < m_RecentAccumulators.size(); ++i) sum += m_RecentAccumulators[i];
    m_Accumulator = sum / static_cast<float>(m_RecentAccumulators.size() - 1);
  }
  m_RecentAccumulators.clear();
}

}  // namespace DEZuri
