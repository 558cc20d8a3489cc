#include "toolkit/frame/ui/UIScriptTypes.h"

#include <cstddef>
#include <string>
#include <vector>

#include "platform/content/ScriptTypes.h"
#include "platform/scene/GameObject.h"
#include "toolkit/frame/ui/RQDropdown.h"
#include "toolkit/frame/ui/TextLocalizer.h"

namespace RQTools {
namespace {

using Platform::ObjectRef;

// The place of `object` among its parent's children; -1 without a parent.
std::ptrdiff_t ChildIndex(const Platform::GameObject& object) {
  const ObjectRef parent = object.Parent();
  if (!parent) return -1;
  for (std::size_t i = 0; i < parent->ChildCount(); ++i)
    if (parent->Child(i).Id() == object.Id()) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

// The object of `cloneRoot`'s tree that stands where `target` stands in `originalRoot`'s tree, found
// by child positions; `target` itself when it lies outside that tree, and an empty handle when the
// copy has no object in that place.
ObjectRef Counterpart(const ObjectRef& target, const ObjectRef& originalRoot, const ObjectRef& cloneRoot) {
  if (!target || !originalRoot || !cloneRoot) return target;
  std::vector<std::size_t> path;
  ObjectRef at = target;
  while (at && at.Id() != originalRoot.Id()) {
    const std::ptrdiff_t index = ChildIndex(*at);
    if (index < 0) return target;
    path.push_back(static_cast<std::size_t>(index));
    at = at->Parent();
  }
  if (!at) return target;
  ObjectRef copy = cloneRoot;
  for (auto it = path.rbegin(); it != path.rend() && copy; ++it)
    copy = copy->Child(*it);
  return copy;
}

void RegisterTextLocalizer() {
  Platform::ScriptTypeOptions<TextLocalizer> options;
  options.Fields = {
      {"m_OverridenTextId", Platform::ScriptTypes::Property(&TextLocalizer::SetOverridenTextId)}};
  options.Clone = [](const TextLocalizer& from, TextLocalizer& to) {
    to.SetOverridenTextId(from.OverridenTextId());
  };
  Platform::ScriptTypes::Register<TextLocalizer>(std::string(TextLocalizer::c_FullTypeName),
                                                 std::move(options));
}

void RegisterDropdown() {
  Platform::ScriptTypeOptions<RQDropdown> options;
  options.Fields = {{"m_StartOpened", Platform::ScriptTypes::Property(&RQDropdown::SetStartOpened)},
                    {"m_Container", Platform::ScriptTypes::Property(&RQDropdown::SetContainer)}};
  options.Clone = [](const RQDropdown& from, RQDropdown& to) {
    to.SetStartOpened(from.StartOpened());
    to.SetContainer(Counterpart(from.Container(), from.GameObject(), to.GameObject()));
  };
  Platform::ScriptTypes::Register<RQDropdown>(std::string(RQDropdown::c_FullTypeName), std::move(options));
}

}  // namespace

void UIScriptTypes::Register() {
  RegisterTextLocalizer();
  RegisterDropdown();
}

}  // namespace RQTools
