/*
 * Builds a scrolling view from templates and reuses its elements between builds. FindComponents
 * must have resolved the templates and the two parents before anything is created. The Create
 * methods go through CreateComponent, which pops a recycled element or clones the template, puts
 * it under m_Content and records it in the kind's active list; the caller then renames it and
 * writes its text. RecycleUIElements moves the recyclable kinds back to their stacks under
 * m_Templates and drops the link references, so handles from an earlier build must not be assumed
 * to keep their meaning afterwards.
 */
#include "game/ui/ProceduralViewUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/scene/Scene.h"
#include "toolkit/frame/text/Localization.h"

namespace DEZuri {

namespace {

// Returns an owned string in both cases, so a result passed to fmt::format or moved on does not
// depend on the lifetime of the view passed in.
std::string Localized(std::string_view text, bool localize) {
  return localize ? RQTools::Localization::GetLocalizedText(text) : std::string(text);
}

std::string NameWithSuffix(std::string_view name, std::string_view suffix) {
  std::string full(name);
  full += suffix;
  return full;
}

// Takes the name by value so that it can be moved into the object. An empty or destroyed handle is
// ignored.
void Rename(const Platform::ObjectRef& object, std::string name) {
  if (Platform::GameObject* target = object.Get()) target->SetName(std::move(name));
}

// The element of a kind on a fresh clone's root object: the object itself for a placement, else the
// first script of the element's type.
template <class T>
struct ElementOf;
// Recovers the script type S from the handle type, so that CreateComponent can be written once for
// script handles and for plain objects. An empty clone, or one without an S on its root, gives an
// empty handle.
template <class S>
struct ElementOf<Platform::Ref<S>> {
  static Platform::Ref<S> On(const Platform::ObjectRef& clone) {
    const Platform::GameObject* object = clone.Get();
    return object != nullptr ? object->GetScript<S>() : Platform::Ref<S>{};
  }
};
template <>
struct ElementOf<Platform::ObjectRef> {
  // A space has no script to look up, so the clone is itself the element and ends up in m_Spaces.
  static Platform::ObjectRef On(const Platform::ObjectRef& clone) { return clone; }
};

}  // namespace

// --- Finding -------------------------------------------------------------------------------------------

void ProceduralViewUI::FindComponents() {
  BaseUI::FindComponents();
  FindComponent(m_TitleTemplate, "Title");
  FindComponent(m_SubTitleTemplate, "SubTitle");
  FindComponent(m_PropertyTemplate, "Property");
  FindComponent(m_CategoryTemplate, "Category");
  FindTransform(m_SpaceTemplate, "Space");
  FindComponent(m_ButtonTemplate, "Button");
  FindComponent(m_ToggleTemplate, "Toggle");
  FindTransform(m_Content, "Content");
  // Content is looked up without a flag and keeps its active state, whereas these last two are
  // passed false and start hidden. Elements parented under Templates therefore leave the screen
  // without being deactivated one by one.
  FindTransform(m_Templates, "Templates", false);
  FindObject(m_ProceduralView, "ProceduralView", false);
}

void ProceduralViewUI::ActivateView(bool b) {
  SetActive(m_ProceduralView, b);
}

// --- Making elements -----------------------------------------------------------------------------------

template <class T>
T ProceduralViewUI::CreateComponent(std::vector<T>& activeList, std::vector<T>& recyclingStack, const T& templ) {
  // Starts empty so that the loop runs at least once when the stack has entries. Each pass pops
  // one handle and the first live one ends it; with only dead handles the stack is drained and the
  // template branch takes over.
  T element{};
  // A recycled element that was destroyed meanwhile is dropped from its stack.
  while (!element && !recyclingStack.empty()) {
    element = recyclingStack.back();
    recyclingStack.pop_back();
  }
  if (element) {
    // Setting the parent again places the element after those already in Content, so the order of
    // Create calls is the order on screen. Passing false keeps its local placement, which would
    // otherwise be recomputed to preserve the world position.
    if (Platform::GameObject* object = ObjectOf(element).Get()) object->SetParent(m_Content, false);
  } else if (templ) {
    const ObjectRef clone = Platform::Scene::Instantiate(ObjectOf(templ), m_Content);
    element = ElementOf<T>::On(clone);
    // Callbacks are registered for new clones only. A recycled element still has its listeners,
    // and binding it again would make one click fire twice.
    if (element) RegisterUICallback(clone, true);
  }
  // The active list holds live elements in creation order, and Recycle depends on that order. An
  // empty result is returned to the caller but never recorded.
  if (element) activeList.push_back(element);
  return element;
}

Platform::Ref<BaseUI::RichText> ProceduralViewUI::CreateTitle(std::string_view titleName, bool localizeName) {
  auto title = CreateComponent(m_Titles, m_UnusedTitles, m_TitleTemplate);
  if (!title) return title;
  // The object takes the raw name even when the text is localised, so object names do not change
  // with the language.
  Rename(ObjectOf(title), std::string(titleName));
  SetTitleText(title, titleName, localizeName);
  return title;
}

Platform::Ref<BaseUI::RichText> ProceduralViewUI::CreateSubTitle(std::string_view titleName, bool localizeName) {
  auto subTitle = CreateComponent(m_SubTitles, m_UnusedSubTitles, m_SubTitleTemplate);
  if (!subTitle) return subTitle;
  Rename(ObjectOf(subTitle), std::string(titleName));
  SetTitleText(subTitle, titleName, localizeName);
  return subTitle;
}

Platform::Ref<BaseUI::RichText> ProceduralViewUI::CreateProperty(std::string_view propertyName,
                                                                 const Value& propertyValue, bool localizeName,
                                                                 bool localizeValue, std::string_view suffix) {
  auto property = CreateComponent(m_Properties, m_UnusedProperties, m_PropertyTemplate);
  if (!property) return property;
  // The suffix is part of the object name too, which lets two properties with the same name but
  // different suffixes be told apart in the scene.
  Rename(ObjectOf(property), NameWithSuffix(propertyName, suffix));
  SetPropertyText(property, propertyName, propertyValue, localizeName, localizeValue, suffix);
  return property;
}

Platform::Ref<BaseUI::RichText> ProceduralViewUI::CreateCategory(std::string_view categoryName, bool localizeName,
                                                                 std::string_view suffix) {
  auto category = CreateComponent(m_Categories, m_UnusedCategories, m_CategoryTemplate);
  if (!category) return category;
  Rename(ObjectOf(category), NameWithSuffix(categoryName, suffix));
  SetCategoryText(category, categoryName, localizeName, suffix);
  return category;
}

Platform::ObjectRef ProceduralViewUI::CreateSpace() {
  return CreateComponent(m_Spaces, m_UnusedSpaces, m_SpaceTemplate);
}

// Shared by buttons and toggles, whose label sits on a rich text somewhere in their tree and not
// on the control's own handle, as it does for titles and properties.
template <class T>
T ProceduralViewUI::CreateLabelled(std::vector<T>& activeList, std::vector<T>& recyclingStack, const T& templ,
                                   std::string_view name, bool localizeName, std::string_view suffix) {
  T control = CreateComponent(activeList, recyclingStack, templ);
  if (!control) return control;
  const ObjectRef object = ObjectOf(control);
  Rename(object, NameWithSuffix(name, suffix));
  // The final false tells SetText not to localise again: the name has already been through
  // Localized, and the suffix is meant to stay as given.
  if (const Platform::GameObject* target = object.Get())
    SetText(target->GetScriptInChildren<RichText>(true), fmt::format(fmt::runtime(c_SubTextFormat), Localized(name, localizeName), suffix),
            false);
  return control;
}

Platform::Ref<BaseUI::Button> ProceduralViewUI::CreateButton(std::string_view btnName, bool localizeName,
                                                             std::string_view suffix) {
  return CreateLabelled(m_Buttons, m_UnusedButtons, m_ButtonTemplate, btnName, localizeName, suffix);
}

Platform::Ref<BaseUI::Toggle> ProceduralViewUI::CreateToggle(std::string_view toggleName, bool localizeName,
                                                             bool isOn, std::string_view suffix) {
  auto toggle = CreateLabelled(m_Toggles, m_UnusedToggles, m_ToggleTemplate, toggleName, localizeName, suffix);
  // A recycled or cloned toggle may be in either state. Calling SetIsOn only on a difference
  // avoids notifying listeners when nothing changes.
  if (Toggle* control = toggle.Get(); control != nullptr && control->IsOn() != isOn) control->SetIsOn(isOn);
  return toggle;
}

Platform::Ref<BaseUI::Button> ProceduralViewUI::CreateLink(const Value& reference) {
  // Returns before any button is taken, so a null reference leaves no empty row in the list.
  if (reference.IsNull()) return {};
  auto button = CreateButton(GetDisplayNameFromReference(reference), false, "");
  if (!button) return button;
  // Keeps one entry per button. ReferenceOf stops at the first match, so a second entry for the
  // same button would never be seen.
  const auto it = std::find_if(m_ButtonToReference.begin(), m_ButtonToReference.end(),
                               [&button](const auto& entry) { return entry.first == button; });
  if (it != m_ButtonToReference.end())
    it->second = reference;
  else
    m_ButtonToReference.emplace_back(button, reference);
  return button;
}

ProceduralViewUI::Value ProceduralViewUI::ReferenceOf(const Platform::Ref<Button>& button) const {
  const auto it = std::find_if(m_ButtonToReference.begin(), m_ButtonToReference.end(),
                               [&button](const auto& entry) { return entry.first == button; });
  return it != m_ButtonToReference.end() ? it->second : Value{};
}

// --- Texts ---------------------------------------------------------------------------------------------

void ProceduralViewUI::SetTitle(std::string_view title, bool localizeTitle) {
  // The handle is empty before the first call, after RecycleUIElements and once the element has
  // been destroyed; in each case a title is made anew. It also joins m_Titles, so it is recycled
  // like any other title.
  if (!m_Title)
    m_Title = CreateTitle(title, localizeTitle);
  else
    SetTitleText(m_Title, title, localizeTitle);
}

void ProceduralViewUI::SetTitleText(const Platform::Ref<RichText>& text, std::string_view titleName,
                                    bool localizeName) {
  SetText(text, titleName, localizeName);
}

void ProceduralViewUI::SetPropertyText(const Platform::Ref<RichText>& text, std::string_view propertyName,
                                       const Value& propertyValue, bool localizeName, bool localizeValue,
                                       std::string_view suffix) {
  if (!text) return;
  // With the name "Speed", the suffix " max" and a value that prints as "10", the text is "Speed
  // max: <color=red>10</color>". fmt::runtime postpones checking of the format to this call, so a
  // placeholder without an argument throws here instead of failing the build.
  SetText(text,
          fmt::format(fmt::runtime(c_PropertyFormat), Localized(propertyName, localizeName), suffix,
                      Localized(propertyValue.ToString(), localizeValue)),
          false);
}

void ProceduralViewUI::SetCategoryText(const Platform::Ref<RichText>& text, std::string_view categoryName,
                                       bool localizeName, std::string_view suffix) {
  if (!text) return;
  SetText(text, fmt::format(fmt::runtime(c_CategoryFormat), Localized(categoryName, localizeName), suffix), false);
}

// --- Recycling -----------------------------------------------------------------------------------------

template <class T>
void ProceduralViewUI::Recycle(std::vector<T>& activeList, std::vector<T>& recyclingStack) {
  // Walks backwards because the stacks are last in, first out. Active elements A, B, C are pushed
  // as C, B, A, which leaves A on top, so the next build receives A, B, C again and similar
  // content lands on the same objects.
  for (auto it = activeList.rbegin(); it != activeList.rend(); ++it) {
    Platform::GameObject* object = ObjectOf(*it).Get();
    if (object == nullptr) continue;  // destroyed meanwhile: nothing to keep
    object->SetParent(m_Templates, false);
    recyclingStack.push_back(*it);
  }
  // Clearing also discards the handles skipped above as destroyed, and keeps an element from being
  // both active and on the stack.
  activeList.clear();
}

void ProceduralViewUI::RecycleUIElements() {
  Recycle(m_Titles, m_UnusedTitles);
  Recycle(m_SubTitles, m_UnusedSubTitles);
  Recycle(m_Categories, m_UnusedCategories);
  Recycle(m_Properties, m_UnusedProperties);
  Recycle(m_Buttons, m_UnusedButtons);
  // Recycled buttons will be handed out again, possibly by CreateButton for something that is no
  // link. An entry left here would make ReferenceOf return the old reference for them.
  m_ButtonToReference.clear();
  // The title now lies on its stack; the next SetTitle makes a new one instead of rewriting an element
  // that a later build may take for something else.
  m_Title = {};
}

}  // namespace DEZuri
