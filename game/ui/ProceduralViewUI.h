#pragma once
// ProceduralViewUI: an abstract view that builds a scrolling list of titles, subtitles, properties,
// categories, spaces, buttons and toggles from hidden templates, with a recycling stack per kind.
//
// Invariants: an element is taken from its kind's stack (re-parented as the last child of "Content",
// local placement kept) or, with an empty stack, cloned from its template under "Content" and bound
// as BaseUI binds (a clone made while the list is hidden has its buttons bound but not its toggles);
// a recycled element keeps the listeners of its first binding. Either way it joins its kind's list in
// use and takes the name it is made with; without a template and with an empty stack none is made.
// Ownership: the engine owns every element; the view keeps handles. Main thread only.
// Failures: a missing template or part is reported once by FindComponents (EngineExtensions::IsValid);
// its kind then makes nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/ui/BaseUI.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class ProceduralViewUI : public BaseUI {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, ProceduralViewUI)

 public:
  using Value = RQTools::Value;

  // The formats of a property's text (name, suffix, value), a category's (name, suffix) and a button's
  // or toggle's label (name, suffix; the label is the first rich text of its tree, hidden ones
  // included). Names and values are localised only when asked.
  static constexpr std::string_view c_PropertyFormat = "{0}{1}: <color=red>{2}</color>";
  static constexpr std::string_view c_CategoryFormat = "{0}{1}";
  static constexpr std::string_view c_SubTextFormat = "{0}{1}";

  // After BaseUI's: the templates "Title", "SubTitle", "Property", "Category" (rich texts), "Space" (a
  // placement), "Button", "Toggle", the list's parent "Content" (active state untouched), "Templates"
  // (hidden: templates and recycled elements); hides "ProceduralView", the list, until ActivateView.
  void FindComponents() override;

  // Shows or hides the visible list, when it exists.
  void ActivateView(bool b);

  Platform::Ref<RichText> CreateTitle(std::string_view titleName, bool localizeName);
  Platform::Ref<RichText> CreateSubTitle(std::string_view titleName, bool localizeName);
  Platform::Ref<RichText> CreateProperty(std::string_view propertyName, const Value& propertyValue, bool localizeName,
                                         bool localizeValue, std::string_view suffix = {});
  Platform::Ref<RichText> CreateCategory(std::string_view categoryName, bool localizeName,
                                         std::string_view suffix = {});
  ObjectRef CreateSpace();
  Platform::Ref<Button> CreateButton(std::string_view btnName, bool localizeName, std::string_view suffix = {});
  // As a button; a toggle whose state differs from `isOn` is then set to it, with its notification.
  Platform::Ref<Toggle> CreateToggle(std::string_view toggleName, bool localizeName, bool isOn,
                                     std::string_view suffix = {});
  // None for a null reference; otherwise a button labelled GetDisplayNameFromReference(reference) that
  // stands for the reference (ReferenceOf).
  Platform::Ref<Button> CreateLink(const Value& reference);
  // A property with the number of items, then a link per item in order.
  template <class T>
  void CreateList(std::string_view propertyName, const std::vector<T>& lst, bool localizeName,
                  std::string_view suffix = {});

  // The first call makes the title; later calls rewrite its text.
  void SetTitle(std::string_view title, bool localizeTitle);
  static void SetTitleText(const Platform::Ref<RichText>& text, std::string_view titleName, bool localizeName);
  static void SetPropertyText(const Platform::Ref<RichText>& text, std::string_view propertyName,
                              const Value& propertyValue, bool localizeName, bool localizeValue,
                              std::string_view suffix = {});
  static void SetCategoryText(const Platform::Ref<RichText>& text, std::string_view categoryName, bool localizeName,
                              std::string_view suffix = {});

  // Titles, subtitles, categories, properties and buttons, each kind from the last to the first, go
  // under "Templates" onto their stacks, so a later build takes them back in their old order; spaces
  // and toggles stay. The link references and the title made by SetTitle are forgotten with them.
  void RecycleUIElements();

  virtual std::string GetDisplayNameFromReference(const Value& reference) { return reference.ToString(); }

  // --- Inspection ------------------------------------------------------------------------------------
  // The reference a link button stands for; null for any other button.
  Value ReferenceOf(const Platform::Ref<Button>& button) const;
  const ObjectRef& ProceduralView() const noexcept { return m_ProceduralView; }
  const ObjectRef& Content() const noexcept { return m_Content; }
  const ObjectRef& Templates() const noexcept { return m_Templates; }
  const Platform::Ref<RichText>& Title() const noexcept { return m_Title; }
  const std::vector<Platform::Ref<RichText>>& Titles() const noexcept { return m_Titles; }
  const std::vector<Platform::Ref<RichText>>& SubTitles() const noexcept { return m_SubTitles; }
  const std::vector<Platform::Ref<RichText>>& Properties() const noexcept { return m_Properties; }
  const std::vector<Platform::Ref<RichText>>& Categories() const noexcept { return m_Categories; }
  const std::vector<ObjectRef>& Spaces() const noexcept { return m_Spaces; }
  const std::vector<Platform::Ref<Button>>& Buttons() const noexcept { return m_Buttons; }
  const std::vector<Platform::Ref<Toggle>>& Toggles() const noexcept { return m_Toggles; }

 protected:
  ProceduralViewUI() = default;

 private:
  // The element's object; empty for none.
  static ObjectRef ObjectOf(const ObjectRef& element) { return element; }
  template <class T>
  static ObjectRef ObjectOf(const Platform::Ref<T>& element) {
    const T* script = element.Get();
    return script != nullptr ? script->GameObject() : ObjectRef{};
  }
  template <class T>
  T CreateComponent(std::vector<T>& activeList, std::vector<T>& recyclingStack, const T& templ);
  template <class T>
  void Recycle(std::vector<T>& activeList, std::vector<T>& recyclingStack);
  // A button or toggle element named `name` + `suffix` with its label written.
  template <class T>
  T CreateLabelled(std::vector<T>& activeList, std::vector<T>& recyclingStack, const T& templ, std::string_view name,
                   bool localizeName, std::string_view suffix);

  Platform::Ref<RichText> m_Title;
  ObjectRef m_ProceduralView;
  ObjectRef m_Content;
  ObjectRef m_Templates;
  Platform::Ref<RichText> m_TitleTemplate;
  Platform::Ref<RichText> m_SubTitleTemplate;
  Platform::Ref<RichText> m_PropertyTemplate;
  Platform::Ref<RichText> m_CategoryTemplate;
  ObjectRef m_SpaceTemplate;
  Platform::Ref<Button> m_ButtonTemplate;
  Platform::Ref<Toggle> m_ToggleTemplate;

  std::vector<Platform::Ref<RichText>> m_Titles, m_SubTitles, m_Properties, m_Categories;
  std::vector<ObjectRef> m_Spaces;
  std::vector<Platform::Ref<Button>> m_Buttons;
  std::vector<Platform::Ref<Toggle>> m_Toggles;
  // Stacks: the top is the back.
  std::vector<Platform::Ref<RichText>> m_UnusedTitles, m_UnusedSubTitles, m_UnusedProperties, m_UnusedCategories;
  std::vector<ObjectRef> m_UnusedSpaces;
  std::vector<Platform::Ref<Button>> m_UnusedButtons;
  std::vector<Platform::Ref<Toggle>> m_UnusedToggles;
  std::vector<std::pair<Platform::Ref<Button>, Value>> m_ButtonToReference;
};

template <class T>
void ProceduralViewUI::CreateList(std::string_view propertyName, const std::vector<T>& lst, bool localizeName,
                                  std::string_view suffix) {
  CreateProperty(propertyName, Value(static_cast<std::int64_t>(lst.size())), localizeName, false, suffix);
  for (const T& item : lst) CreateLink(Value(item));
}

}  // namespace DEZuri
