#pragma once
// StateComp and StateRenderer: components a screen state can carry to take over part of its interface
// logic. A StateComp is a plain child component of a state (or of another StateComp) that knows the
// nearest ProjectAppState above it; a StateRenderer is a StateComp with a root node in the screen,
// which the state offers its control events to.
//
// Invariants: renderers are offered events in the order they were added, and the first that answers
// true ends the offer. A renderer list holds children of the owner's component list: removing one
// removes it from both and shuts it down.
// Ownership: the owner's component list and its renderer list share the renderers; the root is a
// handle into the scene, empty once its object is gone. Main thread only.
// Failures: a missing owning state or root is reported through EngineExtensions::IsValid.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/ui/Selectable.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/managers/Finder.h"

namespace DEZuri {

class ProjectAppState;
class StateRenderer;

class StateComp : public RQTools::RQObject {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, StateComp)

 public:
  using RendererList = std::vector<std::shared_ptr<StateRenderer>>;

  StateComp() = default;

  // The base, then the owning state: the nearest ancestor component that is a ProjectAppState, itself
  // not considered (not owned). A missing one is the component tree's red line and the validity line
  // "StateComp.AppState".
  void Initialize() override;
  // Forgets the owning state, then the base.
  void Shutdown() override;

  // Sets the component's own active flag.
  virtual void SetActive(bool active);

  ProjectAppState* AppState() const noexcept { return m_AppState; }
  const RendererList& StateRenderers() const noexcept { return m_StateRenderers; }

  // --- Child components -------------------------------------------------------------------------------
  // An active T added as child component.
  template <class T>
  std::shared_ptr<T> AddStateComp();
  // A T added as child component, with `rndRoot` as its root, appended to the renderers.
  template <class T>
  std::shared_ptr<T> AddStateRenderer(const Platform::ObjectRef& rndRoot);
  // Takes the renderer out of the list, then removes and shuts it down; the second form also
  // clears the caller's variable.
  template <class T>
  void RemoveStateRenderer(const std::shared_ptr<T>& renderer);
  template <class T>
  void RemoveStateRenderer(std::shared_ptr<T>* renderer);
  // Every renderer removed, the last first.
  void RemoveStateRenderers();

 protected:
  RendererList m_StateRenderers;

 private:
  ProjectAppState* m_AppState = nullptr;
};

class StateRenderer : public StateComp {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, StateRenderer)

 public:
  using Button = Platform::UI::Button;
  using Toggle = Platform::UI::Toggle;
  using InputField = Platform::UI::InputField;

  StateRenderer() = default;

  const Platform::ObjectRef& Root() const noexcept { return m_Root; }
  // Stores the root; when it is valid, OnSetRoot, else the validity line "StateRenderer.Root".
  void SetRoot(Platform::ObjectRef root);

  // Shows or hides the root's object.
  void SetActive(bool active) override;
  // A root exists and its object is active in the hierarchy.
  bool IsActive() const;

  virtual void OnSetRoot() {}
  // Offered to all the child renderers in order, active or not; the first true gives true. (A state
  // offers an event only to its active renderers.)
  virtual bool OnUIButton(const Platform::Ref<Button>& button);
  virtual bool OnUIToggle(const Platform::Ref<Toggle>& toggle, bool on);
  virtual bool OnUIInputField(const Platform::Ref<InputField>& field, const std::string& text);

  using StateComp::AddStateRenderer;
  // A child renderer whose root is the node named `rndRootName` below `parentRoot` (this renderer's
  // own root when none is given); a miss is the validity line of that name.
  template <class T>
  std::shared_ptr<T> AddStateRenderer(std::string_view rndRootName, const Platform::ObjectRef& parentRoot = {});

  // Offers an event to the renderers of `renderers` in order (only to the active ones with
  // `activeOnly`); true once one answers true. The list is copied first, so a handler may change it.
  static bool Offer(const RendererList& renderers, bool activeOnly, const std::function<bool(StateRenderer&)>& call);

 private:
  Platform::ObjectRef m_Root;
};

// ---------------------------------------------------------------------------------------------

template <class T>
std::shared_ptr<T> StateComp::AddStateComp() {
  return AddRQComponent<T>(true);
}

template <class T>
std::shared_ptr<T> StateComp::AddStateRenderer(const Platform::ObjectRef& rndRoot) {
  std::shared_ptr<T> renderer = AddStateComp<T>();
  if (!renderer) return renderer;
  renderer->SetRoot(rndRoot);
  m_StateRenderers.push_back(renderer);
  return renderer;
}

template <class T>
void StateComp::RemoveStateRenderer(const std::shared_ptr<T>& renderer) {
  if (!renderer) return;
  std::erase(m_StateRenderers, std::static_pointer_cast<StateRenderer>(renderer));
  RemoveRQComponent(renderer);
}

template <class T>
void StateComp::RemoveStateRenderer(std::shared_ptr<T>* renderer) {
  if (renderer == nullptr) return;
  RemoveStateRenderer(*renderer);
  renderer->reset();
}

template <class T>
std::shared_ptr<T> StateRenderer::AddStateRenderer(std::string_view rndRootName, const Platform::ObjectRef& parentRoot) {
  const Platform::ObjectRef under = parentRoot ? parentRoot : m_Root;
  const Platform::ObjectRef root = RQTools::Finder::FindTransform(under, rndRootName);
  RQTools::EngineExtensions::IsValid(root, rndRootName);
  return StateComp::AddStateRenderer<T>(root);
}

}  // namespace DEZuri
