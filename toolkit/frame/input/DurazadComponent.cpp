/*
 * Ties each component to the input manager when it is initialized.
 */
#include "toolkit/frame/input/DurazadComponent.h"

namespace RQTools {

DurazadComponent::~DurazadComponent() = default;

void DurazadComponent::Initialize() {
  RQObject::Initialize();
  m_Durazad = Durazad::Instance();
}

}  // namespace RQTools
