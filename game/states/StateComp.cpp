/*
 * Ties components to their owning state and routes control events through a tree of renderers. An
 * event entering an OnUI handler goes through Offer to the children, whose base handlers pass it
 * on in turn, so it travels depth first until one claims it. An override that skips the base
 * handler cuts off its own children.
 */
#include "game/states/StateComp.h"

#include "game/states/ProjectAppState.h"
#include "platform/scene/GameObject.h"

namespace DEZuri {

// --- StateComp ------------------------------------------------------------------------------------------

void StateComp::Initialize() {
  RQObject::Initialize();
  m_AppState = FindRQParent<ProjectAppState>(true, false);
  RQTools::EngineExtensions::IsValid(m_AppState, "StateComp.AppState");
}

void StateComp::Shutdown() {
  m_AppState = nullptr;
  RQObject::Shutdown();
}

void StateComp::SetActive(bool active) {
  SetRQActive(active);
}

void StateComp::RemoveStateRenderers() {
  while (!m_StateRenderers.empty()) {
    // This copy keeps the renderer alive once the list has dropped it, until its removal is done.
    const std::shared_ptr<StateRenderer> last = m_StateRenderers.back();
    m_StateRenderers.pop_back();
    RemoveRQComponent(last);
  }
}

// --- StateRenderer --------------------------------------------------------------------------------------

void StateRenderer::SetRoot(Platform::ObjectRef root) {
  // An invalid root still replaces the old one, after which IsActive answers false.
  m_Root = std::move(root);
  if (RQTools::EngineExtensions::IsValid(m_Root, "StateRenderer.Root")) OnSetRoot();
}

void StateRenderer::SetActive(bool active) {
  // The base is not called, so the component's own active flag stays as it was.
  if (Platform::GameObject* root = m_Root.Get()) root->SetActive(active);
}

bool StateRenderer::IsActive() const {
  const Platform::GameObject* root = m_Root.Get();
  return root != nullptr && root->ActiveInHierarchy();
}

bool StateRenderer::OnUIButton(const Platform::Ref<Button>& button) {
  return Offer(m_StateRenderers, false, [&button](StateRenderer& child) { return child.OnUIButton(button); });
}

bool StateRenderer::OnUIToggle(const Platform::Ref<Toggle>& toggle, bool on) {
  return Offer(m_StateRenderers, false, [&toggle, on](StateRenderer& child) { return child.OnUIToggle(toggle, on); });
}

bool StateRenderer::OnUIInputField(const Platform::Ref<InputField>& field, const std::string& text) {
  return Offer(m_StateRenderers, false,
               [&field, &text](StateRenderer& child) { return child.OnUIInputField(field, text); });
}

bool StateRenderer::Offer(const RendererList& renderers, bool activeOnly,
                          const std::function<bool(StateRenderer&)>& call) {
  // A renderer removed during the offer stays alive in the copy and still gets its turn; one added
  // waits for the next event.
  const RendererList snapshot = renderers;
  for (const std::shared_ptr<StateRenderer>& renderer : snapshot) {
    if (!renderer) continue;
    // Tested at each turn: if the first renderer hides the second and returns false, the second is
    // skipped.
    if (activeOnly && !renderer->IsActive()) continue;
    if (call(*renderer)) return true;
  }
  return false;
}

}  // namespace DEZuri
