/*
 * Implements the component tree: calls go down from parent to children, and removal shuts a child
 * down before its ownership is dropped. Fan-outs run inside a PassScope, which counts nesting in a
 * static depth shared by all trees. The removal functions hand children to ReleaseChild, which
 * parks them while that depth is above 0, so raw child pointers in running loops stay usable.
 * Functions that walk the list without a check of their own rely on the caller having tested
 * HasChildren.
 */
#include "toolkit/core/component/RQObject.h"

#include <fmt/format.h>

#include <algorithm>

#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {

RQObject::RQObject() : m_Components(std::in_place) {}

// Leaves the optional list empty, which CheckList tells apart from a list with no children.
RQObject::RQObject(RestoredWithoutChildren) {}

RQObject::~RQObject() {
  if (m_CountedType) ObjectCounter::RemoveInstance(m_CountedType);
}

void RQObject::CountAs(Type type) {
  // The first type wins, so an object is added once and its destructor subtracts once.
  if (m_CountedType) return;
  m_CountedType = type;
  ObjectCounter::AddInstance(type);
}

bool RQObject::CheckList(const char* failureText) const {
  if (m_Components) return true;
  RQLog::Log(LogCategory::c_Error, failureText);
  return false;
}

void RQObject::Initialize() {}

void RQObject::Shutdown() {
  if (m_Components) {
    // Loops until the list is empty, so children added during a shutdown are shut down too.
    while (!m_Components->empty()) {
      std::shared_ptr<RQObject> last = m_Components->back();
      last->Shutdown();
      // Remove the child just shut down, wherever its shutdown left it: dropping "the last
      // element" would lose a child that the shutdown appended.
      auto it = std::find(m_Components->rbegin(), m_Components->rend(), last);
      // With A, B, C in the list, if C appends D while shutting down, the search from the back
      // finds C. A reverse iterator's base is one element further on, hence the step before
      // base(); the erase leaves A, B, D, and D is next.
      if (it != m_Components->rend()) m_Components->erase(std::next(it).base());
      ReleaseChild(std::move(last));
    }
  }
  // Cleared last, so children can still reach the ancestors through this object while they shut
  // down.
  m_RQParent = nullptr;
}

namespace {

// Children taken out of a list while a fan-out runs wait here until the outermost fan-out returns.
// Trees live on the main thread only, so plain statics serve.
int s_PassDepth = 0;
std::vector<std::shared_ptr<RQObject>> s_Released;

class PassScope {
 public:
  PassScope() noexcept { ++s_PassDepth; }
  ~PassScope() {
    // Only the outermost scope frees: with two nested passes, the inner exit takes the depth from
    // 2 to 1 and keeps the children, the outer one takes it to 0.
    if (--s_PassDepth == 0 && !s_Released.empty()) {
      std::vector<std::shared_ptr<RQObject>> released;
      // Swapped into a local first, because a destructor that removes children within a new pass
      // may append to the static list, which must not happen while that list is being cleared.
      released.swap(s_Released);
      released.clear();  // destructors may start new passes: they find an empty list
    }
  }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;
};

}  // namespace

void RQObject::ReleaseChild(std::shared_ptr<RQObject>&& child) {
  if (s_PassDepth > 0) {
    s_Released.push_back(std::move(child));
  } else {
    child.reset();
  }
}

// The fan-outs: the list and its count are read afresh at every step.
#define RQ_FAN_OUT(Call, ActiveOnly)                         \
  do {                                                       \
    PassScope scope;                                         \
    for (std::size_t i = 0; i < m_Components->size(); ++i) { \
      RQObject* child = (*m_Components)[i].get();            \
      if (ActiveOnly && !child->m_Active) continue;          \
      child->Call();                                         \
    }                                                        \
  } while (false)

void RQObject::ResetChildren() {
  RQ_FAN_OUT(Reset, false);
}
void RQObject::RecycleChildren() {
  RQ_FAN_OUT(Recycle, false);
}
void RQObject::FixedUpdateChildren() {
  // A skipped inactive child never gets the call, so its whole subtree misses it, even descendants
  // whose own flag is set.
  RQ_FAN_OUT(FixedUpdate, true);
}
void RQObject::UpdateChildren() {
  RQ_FAN_OUT(Update, true);
}
void RQObject::LateUpdateChildren() {
  RQ_FAN_OUT(LateUpdate, true);
}
void RQObject::OnGUIChildren() {
  RQ_FAN_OUT(OnGUI, false);
}
void RQObject::OnDrawGizmosChildren() {
  RQ_FAN_OUT(OnDrawGizmos, false);
}

#undef RQ_FAN_OUT

void RQObject::ReceiveData(const Value&, std::span<const Value>) {}

void RQObject::OnSetRQActive(RQObject*) {}

void RQObject::SetRQActive(bool active) {
  if (active == m_Active) return;
  // Stored before the notification, so that handlers read the new value.
  m_Active = active;
  OnSetRQActiveInternal(this);
}

void RQObject::OnSetRQActiveInternal(RQObject* affectedObject) {
  // Runs before the child test, so a child added by this hook is notified as well. The subtree
  // receives the object whose flag changed, not its direct parent.
  OnSetRQActive(affectedObject);
  if (!HasChildren()) return;
  PassScope scope;
  for (std::size_t i = 0; i < m_Components->size(); ++i)
    (*m_Components)[i]->OnSetRQActiveInternal(affectedObject);
}

bool RQObject::RQActiveInHierarchy() const noexcept {
  for (const RQObject* current = this; current != nullptr; current = current->m_RQParent)
    if (!current->m_Active) return false;
  return true;
}

bool RQObject::RemoveRQComponent(const RQObject* cpnt) {
  if (!CheckList("Serializaed RQObjects cannot remove components")) return false;
  if (cpnt == nullptr) return false;
  auto it = std::find_if(m_Components->begin(), m_Components->end(),
                         [cpnt](const std::shared_ptr<RQObject>& c) { return c.get() == cpnt; });
  if (it == m_Components->end()) {
    RQLog::Log(LogCategory::c_Error, fmt::format("The component 'cpnt<{}>' does not belong ot this object",
                                                 cpnt->GetFullTypeName()));
    return false;
  }
  // Taken out of the list before its shutdown, unlike in Shutdown: the child no longer finds
  // itself among the siblings, and changes it makes to the list cannot invalidate the iterator.
  std::shared_ptr<RQObject> removed = std::move(*it);
  m_Components->erase(it);
  removed->Shutdown();
  ReleaseChild(std::move(removed));
  return true;
}

void RQObject::ClearRQComponents() {
  if (!CheckList("Serializaed RQObjects cannot clear components")) return;
  {
    // The scope delays destruction until the list is cleared. Without it a destructor could run in
    // the middle of the release loop and meet the null slots left by the moves.
    PassScope scope;
    for (std::size_t i = 0; i < m_Components->size(); ++i)
      (*m_Components)[i]->Shutdown();
    for (auto& child : *m_Components)
      ReleaseChild(std::move(child));
    m_Components->clear();
  }
}

RQObject* RQObject::FindTopRQParent() noexcept {
  RQObject* current = this;
  while (current->m_RQParent != nullptr)
    current = current->m_RQParent;
  return current;
}

void RQObject::LogMissingParent(std::string_view ownName, std::string_view wantedName, bool objectForm) {
  const std::string name = fmt::format("{0}.{1}", ownName, wantedName);
  if (objectForm) {
    EngineExtensions::IsValid(static_cast<const RQObject*>(nullptr), name);
  } else {
    RQLog::LogRed(LogCategory::c_Errors, name);
  }
}

namespace {

void AppendTree(const RQObject& node, int depth, bool logInactiveChildren, std::string& text) {
  text.append(static_cast<std::size_t>(depth), '\t');
  text += node.RQActive() ? "+ " : "- ";
  text += fmt::format("{0} ({1})\n", node.GetFullTypeName(), node.ComponentCount());
  // An inactive node still prints its own line with its child count; only the lines below it are
  // left out.
  if (!node.RQActive() && !logInactiveChildren) return;
  if (const RQObject::ComponentList* children = node.Components()) {
    for (const auto& child : *children)
      AppendTree(*child, depth + 1, logInactiveChildren, text);
  }
}

}  // namespace

void RQObject::LogRQComps(bool startFromTopParent, bool logInactiveChildren, std::string_view logCat) {
  std::string text = "RQObject Component Hierarchy:\n";
  const RQObject* start = startFromTopParent ? FindTopRQParent() : this;
  AppendTree(*start, 0, logInactiveChildren, text);
  RQLog::Log(logCat, text);
}

}  // namespace RQTools
