/*
 * Describes two scene scripts to the engine: which named fields scene data may set, through which
 * setters, and how a clone is filled from its source. Each helper builds one options object and
 * gives it up to the registry by move, under the type's full name.
 */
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
  // The field list and the clone function are separate, so a new scene field has to be added to
  // both or clones will lack it.
  options.Fields = {{"m_StartOpened", Platform::ScriptTypes::Property(&RQDropdown::SetStartOpened)},
                    {"m_Container", Platform::ScriptTypes::Property(&RQDropdown::SetContainer)}};
  options.Clone = [](const RQDropdown& from, RQDropdown& to) {
    to.SetStartOpened(from.StartOpened());
    to.SetContainer(Platform::ScriptTypes::CloneReference(from.Container(), from, to));
  };
  Platform::ScriptTypes::Register<RQDropdown>(std::string(RQDropdown::c_FullTypeName), std::move(options));
}

}  // namespace

void UIScriptTypes::Register() {
  RegisterTextLocalizer();
  RegisterDropdown();
}

}  // namespace RQTools
