#include "platform/ui/LayoutPass.h"

#include <algorithm>
#include <vector>

#include "platform/scene/LayoutRevision.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"

namespace Platform::UI {

namespace {

// The layout count that the last pass which changed nothing and met no failure started and ended at
// (0: none yet). While the count still reads it, a pass would find the same inputs and change nothing
// again, so it is skipped.
std::uint64_t s_Settled = 0;

bool Takes(const Script& script) {
  return script.Enabled();
}

// Runs one controller's step guarded as an interface handler; `failed` notes an exception.
template <class Step>
void Guarded(const ObjectRef& object, bool& failed, Step&& step) {
  GuardHandler(object, [&failed, &step] {
    try {
      step();
    } catch (...) {
      failed = true;
      throw;
    }
  });
}

void Collect(const ObjectRef& object, std::vector<ObjectRef>& preOrder) {
  if (!object || !object->ActiveInHierarchy()) return;
  preOrder.push_back(object);
  for (const ObjectRef& child : object->Children())
    Collect(child, preOrder);
}

void RunAxis(const std::vector<ObjectRef>& preOrder, EAxis axis, bool& failed) {
  for (auto it = preOrder.rbegin(); it != preOrder.rend(); ++it) {
    if (!*it) continue;
    for (const Ref<ContentSizeFitter>& fitter : (*it)->GetScripts<ContentSizeFitter>()) {
      if (fitter && Takes(*fitter)) Guarded(*it, failed, [&fitter, axis] { fitter->Fit(axis); });
    }
  }
  for (const ObjectRef& object : preOrder) {
    if (!object) continue;
    for (const Ref<LayoutGroup>& group : object->GetScripts<LayoutGroup>()) {
      if (group && Takes(*group)) Guarded(object, failed, [&group, axis] { group->ArrangeChildren(axis); });
    }
  }
}

void WritePositions(const std::vector<ObjectRef>& preOrder) {
  for (const ObjectRef& object : preOrder) {
    if (!object) continue;
    const Ref<RectTransform> rect = RectTransform::Of(*object);
    if (!rect) continue;
    const ObjectRef parent = object->Parent();
    const bool placed = !parent || RectTransform::Of(*parent) || object->GetScript<Canvas>();
    if (!placed) continue;
    const Vector2 position = rect->LocalPivotPosition();
    object->SetLocalPosition({position.x, position.y, object->LocalPosition().z});
  }
}

}  // namespace

bool LayoutPass::HasLayoutElement(const GameObject& object) {
  for (const ScriptRef& script : object.Scripts()) {
    if (script && Takes(*script) && dynamic_cast<const ILayoutElement*>(script.Get()) != nullptr) return true;
  }
  return false;
}

float LayoutPass::Size(const GameObject& object, EAxis axis, bool preferred) {
  float size = 0.0f;
  for (const ScriptRef& script : object.Scripts()) {
    if (!script || !Takes(*script)) continue;
    const auto* element = dynamic_cast<const ILayoutElement*>(script.Get());
    if (element == nullptr) continue;
    const float own = axis == EAxis::Horizontal
                          ? (preferred ? element->PreferredWidth() : element->MinWidth())
                          : (preferred ? element->PreferredHeight() : element->MinHeight());
    size = std::max(size, own);
  }
  return size;
}

void LayoutPass::Run() {
  const std::uint64_t before = LayoutRevision::Layout();
  if (before == s_Settled) return;
  World::BusyScope busy;  // handlers may destroy objects: their memory waits for the pass to end
  bool failed = false;
  for (const Ref<Canvas>& canvas : Canvas::RootCanvases()) {
    if (!canvas) continue;
    std::vector<ObjectRef> preOrder;
    Collect(canvas->GameObject(), preOrder);
    if (preOrder.empty()) continue;
    RunAxis(preOrder, EAxis::Horizontal, failed);
    RunAxis(preOrder, EAxis::Vertical, failed);
    WritePositions(preOrder);
  }
  if (!failed && LayoutRevision::Layout() == before) s_Settled = before;
}

}  // namespace Platform::UI
