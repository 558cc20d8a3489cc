#include "platform/headless/HeadlessAdvertising.h"

namespace Platform::Headless {

void HeadlessAdvertising::Initialize() {
  ++m_InitializeCalls;
  if (m_StartSucceeds) m_Initialized = true;
}

void HeadlessAdvertising::Reset() {
  *this = HeadlessAdvertising();
}

}  // namespace Platform::Headless
