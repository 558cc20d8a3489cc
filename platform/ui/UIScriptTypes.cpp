/*
 * Describes the interface's scripts, and SpriteRenderer, to the ScriptTypes registry, so that they
 * can be filled from named fields and cloned. For each type a ScriptTypeOptions gathers the field
 * setters and a Clone callback, and is then moved into ScriptTypes::Register with the type's full
 * name. The helpers at the top build setters for enumerations and resources, and add the fields
 * that graphics or controls have in common. Fields and Clone are separate lists, so a property
 * added to one is not picked up by the other.
 */
#include "platform/ui/UIScriptTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/ScriptTypes.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteRenderer.h"

namespace Platform::UI {

namespace {

// Takes the script and the field's value. The setters written here return false for a value they
// cannot use, and do so before they touch the script.
template <class T>
using Setter = std::function<bool(T&, const FieldValue&)>;

// An enumeration from its member's number in [0, count).
template <class T, class E>
Setter<T> EnumSetter(void (T::*set)(E), int count) {
  // Captures by value, because the lambda is kept in the options and outlives this call.
  return [set, count](T& script, const FieldValue& value) {
    int number = 0;
    // With a count of 3, the numbers 0, 1 and 2 pass, while 3 and -1 are refused. The test has to
    // come before the cast, which would turn any number into an E without checking that a member
    // has it.
    if (!ScriptTypes::Read(value, number) || number < 0 || number >= count) return false;
    (script.*set)(static_cast<E>(number));
    return true;
  };
}

// A resource of type R from its path.
template <class T, class R>
Setter<T> ResourceSetter(void (T::*set)(std::shared_ptr<const R>)) {
  return [set](T& script, const FieldValue& value) {
    std::string path;
    if (!ScriptTypes::Read(value, path)) return false;
    std::shared_ptr<const R> resource = Resources::Load<R>(path);
    // A path that yields no R is a refused value, so the script keeps the resource it had and the
    // setter is not called with null.
    if (!resource) return false;
    (script.*set)(std::move(resource));
    return true;
  };
}

template <class T>
void GraphicFields(ScriptTypeOptions<T>& options) {
  // Appends, so a type can add its own fields afterwards. T and Material are spelt out for
  // ResourceSetter because &T::SetMaterial, when inherited from Graphic, is a pointer to a member
  // of Graphic. With the arguments given it converts to a member of T, where deduction would pick
  // Graphic.
  options.Fields.insert(options.Fields.end(),
                        {{"m_Color", ScriptTypes::Property(&T::SetColor)},
                         {"m_RaycastTarget", ScriptTypes::Property(&T::SetRaycastTarget)},
                         {"m_Material", ResourceSetter<T, Material>(&T::SetMaterial)}});
}

// The Clone counterpart of GraphicFields, used by Image, Text and RichText. A property added to
// one of the two helpers belongs in the other as well.
void CopyGraphic(const Graphic& from, Graphic& to) {
  to.SetColor(from.GetColor());
  to.SetRaycastTarget(from.RaycastTarget());
  to.SetMaterial(from.GetMaterial());
}

// Adds the flag that the controls inherit from Selectable. It has no Clone counterpart: each
// control's Clone copies the flag itself.
template <class T>
void SelectableFields(ScriptTypeOptions<T>& options) {
  options.Fields.push_back({"m_Interactable", ScriptTypes::Property(&T::SetInteractable)});
}

void RegisterLayout() {
  ScriptTypeOptions<RectTransform> rect;
  rect.Fields = {{"m_AnchorMin", ScriptTypes::Property(&RectTransform::SetAnchorMin)},
                 {"m_AnchorMax", ScriptTypes::Property(&RectTransform::SetAnchorMax)},
                 {"m_Pivot", ScriptTypes::Property(&RectTransform::SetPivot)},
                 {"m_AnchoredPosition", ScriptTypes::Property(&RectTransform::SetAnchoredPosition)},
                 {"m_SizeDelta", ScriptTypes::Property(&RectTransform::SetSizeDelta)}};
  rect.Clone = [](const RectTransform& from, RectTransform& to) {
    to.SetAnchorMin(from.AnchorMin());
    to.SetAnchorMax(from.AnchorMax());
    to.SetPivot(from.Pivot());
    to.SetAnchoredPosition(from.AnchoredPosition());
    to.SetSizeDelta(from.SizeDelta());
  };
  // Registration comes last because it takes the options by move; fields and Clone must be
  // complete by then.
  ScriptTypes::Register<RectTransform>(std::string(RectTransform::c_FullTypeName), std::move(rect));

  ScriptTypeOptions<Canvas> canvas;
  canvas.Fields = {{"m_RenderMode", EnumSetter(&Canvas::SetRenderMode, 2)},
                   {"m_Camera", ScriptTypes::Property(&Canvas::SetWorldCamera)},
                   {"m_SortingOrder", ScriptTypes::Property(&Canvas::SetSortingOrder)}};
  canvas.Clone = [](const Canvas& from, Canvas& to) {
    to.SetRenderMode(from.RenderMode());
    // CloneReference is given an object, not a camera, so the camera's own object is passed. The
    // test below gives an empty reference for a canvas without a camera, instead of calling
    // through an empty Ref.
    const Ref<Camera> camera = from.WorldCamera();
    to.SetWorldCamera(ScriptTypes::CloneReference(camera ? camera->GameObject() : ObjectRef{}, from, to));
    to.SetSortingOrder(from.SortingOrder());
  };
  ScriptTypes::Register<Canvas>(std::string(Canvas::c_FullTypeName), std::move(canvas));
}

// One body serves the horizontal and the vertical group, which offer the same setters;
// T::c_FullTypeName keeps their registered names apart.
template <class T>
void RegisterGroup() {
  ScriptTypeOptions<T> options;
  options.Fields = {
      {"m_Padding", ScriptTypes::Property(&T::SetPadding)},
      {"m_Spacing", ScriptTypes::Property(&T::SetSpacing)},
      {"m_ChildAlignment", EnumSetter(&T::SetChildAlignment, 9)},
      {"m_ChildControlWidth",
       [](T& group, const FieldValue& value) {
         // The group's setter takes an axis besides the flag, so this lambda and the three after
         // it each tie one field name to one axis: width to Horizontal, height to Vertical.
         bool on = false;
         if (!ScriptTypes::Read(value, on)) return false;
         group.SetChildControl(EAxis::Horizontal, on);
         return true;
       }},
      {"m_ChildControlHeight",
       [](T& group, const FieldValue& value) {
         bool on = false;
         if (!ScriptTypes::Read(value, on)) return false;
         group.SetChildControl(EAxis::Vertical, on);
         return true;
       }},
      {"m_ChildForceExpandWidth",
       [](T& group, const FieldValue& value) {
         bool on = false;
         if (!ScriptTypes::Read(value, on)) return false;
         group.SetChildForceExpand(EAxis::Horizontal, on);
         return true;
       }},
      {"m_ChildForceExpandHeight",
       [](T& group, const FieldValue& value) {
         bool on = false;
         if (!ScriptTypes::Read(value, on)) return false;
         group.SetChildForceExpand(EAxis::Vertical, on);
         return true;
       }},
  };
  options.Clone = [](const T& from, T& to) {
    to.SetPadding(from.Padding());
    to.SetSpacing(from.Spacing());
    to.SetChildAlignment(from.ChildAlignment());
    // Two flags on each of two axes: the loop copies the same four values that the four lambdas
    // above set.
    for (const EAxis axis : {EAxis::Horizontal, EAxis::Vertical}) {
      to.SetChildControl(axis, from.ChildControl(axis));
      to.SetChildForceExpand(axis, from.ChildForceExpand(axis));
    }
  };
  ScriptTypes::Register<T>(std::string(T::c_FullTypeName), std::move(options));
}

void RegisterFitterAndDispatcher() {
  ScriptTypeOptions<ContentSizeFitter> fitter;
  // Each fit accepts the numbers 0, 1 and 2.
  fitter.Fields = {{"m_HorizontalFit", EnumSetter(&ContentSizeFitter::SetHorizontalFit, 3)},
                   {"m_VerticalFit", EnumSetter(&ContentSizeFitter::SetVerticalFit, 3)}};
  fitter.Clone = [](const ContentSizeFitter& from, ContentSizeFitter& to) {
    to.SetHorizontalFit(from.HorizontalFit());
    to.SetVerticalFit(from.VerticalFit());
  };
  ScriptTypes::Register<ContentSizeFitter>(std::string(ContentSizeFitter::c_FullTypeName), std::move(fitter));

  ScriptTypeOptions<EventDispatcher> dispatcher;
  dispatcher.Fields = {{"m_LayerMask", ScriptTypes::Property(&EventDispatcher::SetLayerMask)}};
  dispatcher.Clone = [](const EventDispatcher& from, EventDispatcher& to) {
    to.SetLayerMask(from.LayerMask());
  };
  ScriptTypes::Register<EventDispatcher>(std::string(EventDispatcher::c_FullTypeName), std::move(dispatcher));
}

void RegisterGraphics() {
  ScriptTypeOptions<Image> image;
  GraphicFields(image);
  // Added after the shared graphic fields. A sprite path that loads nothing is refused by
  // ResourceSetter and does not clear the image's sprite.
  image.Fields.insert(image.Fields.end(), {{"m_Sprite", ResourceSetter<Image, Sprite>(&Image::SetSprite)},
                                           {"m_Type", EnumSetter(&Image::SetType, 4)},
                                           {"m_FillAmount", ScriptTypes::Property(&Image::SetFillAmount)}});
  image.Clone = [](const Image& from, Image& to) {
    CopyGraphic(from, to);
    to.SetSprite(from.GetSprite());
    to.SetType(from.Type());
    to.SetFillAmount(from.FillAmount());
  };
  ScriptTypes::Register<Image>(std::string(Image::c_FullTypeName), std::move(image));

  ScriptTypeOptions<SpriteRenderer> spriteRenderer;
  // The material is the renderer's shared one: a copy of the loaded (const) resource, made once per
  // instance, so that the renderer's own instance (Renderer::GetMaterial) can change it.
  spriteRenderer.Fields = {{"m_Sprite", ResourceSetter<SpriteRenderer, Sprite>(&SpriteRenderer::SetSprite)},
                           {"m_Color", ScriptTypes::Property(&SpriteRenderer::SetColor)},
                           {"m_Material", [](SpriteRenderer& renderer, const FieldValue& value) {
                              std::string path;
                              if (!ScriptTypes::Read(value, path)) return false;
                              const std::shared_ptr<const Material> material = Resources::Load<Material>(path);
                              // Must return here, since the copy below dereferences the material.
                              if (!material) return false;
                              renderer.SetSharedMaterial(std::make_shared<Material>(*material));
                              return true;
                            }}};
  spriteRenderer.Clone = [](const SpriteRenderer& from, SpriteRenderer& to) {
    // The sprite is const, so source and clone can share it; the materials can be changed and are
    // copied further down.
    to.SetSprite(from.GetSprite());
    to.SetColor(from.GetColor());
    // The flips and the sorting values have no field above, so of the two lists only Clone carries
    // them.
    to.SetFlipX(from.FlipX());
    to.SetFlipY(from.FlipY());
    to.SetSortingLayer(from.SortingLayer());
    to.SetSortingOrder(from.SortingOrder());
    // Gives the clone materials of its own, so changing one does not alter the source's. An empty
    // slot stays empty to keep the others at their index: {A, null, B} becomes {copy of A, null,
    // copy of B}.
    std::vector<Renderer::MaterialPtr> materials;
    for (const Renderer::MaterialPtr& material : from.SharedMaterials())
      materials.push_back(material ? std::make_shared<Material>(*material) : nullptr);
    to.SetSharedMaterials(std::move(materials));
  };
  // The name is written out because SpriteRenderer lives outside Platform::UI and does not use
  // PLATFORM_UI_TYPE_NAME.
  ScriptTypes::Register<SpriteRenderer>("Platform.SpriteRenderer", std::move(spriteRenderer));

  ScriptTypeOptions<Text> text;
  GraphicFields(text);
  text.Fields.insert(text.Fields.end(), {{"m_Text", ScriptTypes::Property(&Text::SetText)},
                                         {"m_FontSize", ScriptTypes::Property(&Text::SetFontSize)},
                                         {"m_Font", ScriptTypes::Property(&Text::SetFont)}});
  text.Clone = [](const Text& from, Text& to) {
    CopyGraphic(from, to);
    to.SetText(from.GetText());
    // Size and font are read from one Style() but set one by one, so each style value to be cloned
    // needs its own line.
    to.SetFontSize(from.Style().Size);
    to.SetFont(from.Style().Font);
  };
  ScriptTypes::Register<Text>(std::string(Text::c_FullTypeName), std::move(text));

  ScriptTypeOptions<RichText> rich;
  GraphicFields(rich);
  rich.Fields.insert(rich.Fields.end(), {{"m_Text", ScriptTypes::Property(&RichText::SetText)},
                                         {"m_FontSize", ScriptTypes::Property(&RichText::SetFontSize)},
                                         {"m_Font", ScriptTypes::Property(&RichText::SetFont)},
                                         {"m_Literal", ScriptTypes::Property(&RichText::SetLiteral)}});
  rich.Clone = [](const RichText& from, RichText& to) {
    CopyGraphic(from, to);
    to.SetText(from.GetText());
    to.SetFontSize(from.Style().Size);
    to.SetFont(from.Style().Font);
    to.SetLiteral(from.Literal());
  };
  ScriptTypes::Register<RichText>(std::string(RichText::c_FullTypeName), std::move(rich));
}

void RegisterControls() {
  ScriptTypeOptions<Button> button;
  SelectableFields(button);
  // Copies the flag alone; the source's click listeners are not carried over.
  button.Clone = [](const Button& from, Button& to) { to.SetInteractable(from.Interactable()); };
  ScriptTypes::Register<Button>(std::string(Button::c_FullTypeName), std::move(button));

  ScriptTypeOptions<Toggle> toggle;
  SelectableFields(toggle);
  // Uses the setter that raises no event, here and in Clone, so filling in a toggle does not run
  // listeners as a user's click would. SetIsOn would raise the event whenever the value differs
  // from the current one.
  toggle.Fields.push_back({"m_IsOn", ScriptTypes::Property(&Toggle::SetIsOnWithoutNotify)});
  toggle.Clone = [](const Toggle& from, Toggle& to) {
    to.SetInteractable(from.Interactable());
    to.SetIsOnWithoutNotify(from.IsOn());
  };
  ScriptTypes::Register<Toggle>(std::string(Toggle::c_FullTypeName), std::move(toggle));

  ScriptTypeOptions<InputField> field;
  SelectableFields(field);
  // Silent for the same reason as the toggle's m_IsOn. Clone copies the text but neither the focus
  // nor the listeners.
  field.Fields.push_back({"m_Text", ScriptTypes::Property(&InputField::SetTextWithoutNotify)});
  field.Clone = [](const InputField& from, InputField& to) {
    to.SetInteractable(from.Interactable());
    to.SetTextWithoutNotify(from.GetText());
  };
  ScriptTypes::Register<InputField>(std::string(InputField::c_FullTypeName), std::move(field));

  ScriptTypeOptions<ScrollRect> scroll;
  scroll.Fields = {{"m_Content", ScriptTypes::Property(&ScrollRect::SetContent)},
                   {"m_Viewport", ScriptTypes::Property(&ScrollRect::SetViewport)},
                   {"m_Horizontal", ScriptTypes::Property(&ScrollRect::SetHorizontal)},
                   {"m_Vertical", ScriptTypes::Property(&ScrollRect::SetVertical)}};
  // Copies the settings only. A drag in progress and the last remembered position stay with the
  // source, so the clone starts undragged and remembers a position of its own at its first check.
  scroll.Clone = [](const ScrollRect& from, ScrollRect& to) {
    to.SetContent(ScriptTypes::CloneReference(from.Content(), from, to));
    to.SetViewport(ScriptTypes::CloneReference(from.Viewport(), from, to));
    to.SetHorizontal(from.Horizontal());
    to.SetVertical(from.Vertical());
  };
  ScriptTypes::Register<ScrollRect>(std::string(ScrollRect::c_FullTypeName), std::move(scroll));
}

}  // namespace

// Runs the registrations above. A new registration function has to be called from here to take
// effect, and a new layout group needs its own RegisterGroup line.
void RegisterScriptTypes() {
  RegisterLayout();
  RegisterGroup<HorizontalLayoutGroup>();
  RegisterGroup<VerticalLayoutGroup>();
  RegisterFitterAndDispatcher();
  RegisterGraphics();
  RegisterControls();
}

}  // namespace Platform::UI
