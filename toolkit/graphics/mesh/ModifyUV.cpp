/*
 * Moves a mesh's UVs between the full texture and one sprite's rectangle, keeping per mesh id what
 * was last written so that it can be undone. The sheet name, from an override or the material's
 * texture, selects a descriptor, and the sprite name selects a record in it. ComputeSpriteRect
 * turns that record into a rectangle, and ApplyUVs writes it, for a new sprite as well as for
 * going back. Initialize has to succeed before RevertUVs and the activation callbacks touch the
 * mesh. The tables are class-wide, so what one component writes to a mesh guides the next
 * component that uses it.
 */
#include "toolkit/graphics/mesh/ModifyUV.h"

#include <algorithm>
#include <utility>

#include "platform/content/ScriptTypes.h"
#include "platform/device/Application.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/engine/Misc.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools::Graphics {

namespace {

using Platform::Vector2;

// The maps are node-based, so a pointer from FindModifiedMesh survives later insertions, but not
// ResetState, which replaces the contents.
struct Tables {
  // The order is the priority: ComputeSheetName stops at the first name the material has, and
  // AddTexturePropertyName appends, so added names are tried last.
  std::vector<std::string> TexturePropertyNames{"_ALBEDO", "ALBEDO", "_Albedo", "Albedo",
                                                "_MainTex", "MainTex", "_MSAE", "MSAE"};
  std::map<std::string, ModifyUV::DescriptorRef, std::less<>> AtlasTable;
  std::map<std::uint64_t, ModifyUV::UVData> MeshesModified;
};

Tables& State() { return ClassState<Tables, &ModifyUV::ResetState>(); }

// Works on squared lengths, which spares a root: a shift of 0.000005 in x gives 2.5e-11 and counts
// as the same, a shift of 0.001 gives 1e-6 and does not.
bool Same(Vector2 a, Vector2 b) noexcept {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy < ModifyUV::c_SameRectSqrDistance;
}

void LogError(std::string_view text, const Platform::ObjectRef& context) {
  RQLog::LogWithContext(LogCategory::c_Error, text, context);
}

// The renderer's type name without its namespace ("Renderer" for a type the registry does not know).
std::string RendererTypeName(const Platform::Renderer& renderer) {
  const auto type = Platform::ScriptTypes::FindFor(renderer);
  if (!type) return "Renderer";
  const std::string& name = type->Name();
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

void LogRedError(std::string_view text, const Platform::ObjectRef& context) {
  RQLog::LogRedWithContext(LogCategory::c_Error, text, context);
}

}  // namespace

// --- Class-wide tables ---------------------------------------------------------------------------------

void ModifyUV::ResetState() { State() = Tables{}; }

const std::vector<std::string>& ModifyUV::TexturePropertyNames() { return State().TexturePropertyNames; }

void ModifyUV::AddTexturePropertyName(std::string_view name) {
  auto& names = State().TexturePropertyNames;
  if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

// Register a descriptor before the first lookup of its name: GetClassFromName stores its result,
// null included, and from then on the name counts as taken here.
bool ModifyUV::PushClassToAtlasTable(DescriptorRef descriptor, bool log) {
  if (!descriptor) {
    RQLog::Log(LogCategory::c_Error, "ModifyUV.PushClassToAtlasTable() failed - Undefined type t");
    return false;
  }
  std::string name = descriptor->ShortName();
  auto& table = State().AtlasTable;
  if (table.contains(name)) {
    if (log)
      RQLog::Log(LogCategory::c_Error,
                 "ModifyUV.PushClassToAtlasTable() failed - AtlasTable already contains '" + name + "'");
    return false;
  }
  table.emplace(std::move(name), std::move(descriptor));
  return true;
}

const ModifyUV::UVData* ModifyUV::FindModifiedMesh(std::uint64_t meshId) {
  const auto& meshes = State().MeshesModified;
  const auto found = meshes.find(meshId);
  return found == meshes.end() ? nullptr : &found->second;
}

// --- Names -------------------------------------------------------------------------------------------------

std::string ModifyUV::CleanFrom(std::string text, std::string_view separator) {
  // find() reports an empty separator at position 0, so without this return the whole text would
  // be erased.
  if (separator.empty()) return text;
  // The first occurrence decides: "hero_01_b" cut from "_" gives "hero". Text without the
  // separator comes back unchanged.
  const auto at = text.find(separator);
  if (at != std::string::npos) text.erase(at);
  return text;
}

std::string ModifyUV::ComputeSpriteName() const {
  // An override passes through CleanObjectName just as the object's name does, and the cut comes
  // last.
  std::string name = m_OverridenName.empty() ? GameObject()->Name() : m_OverridenName;
  return CleanFrom(CleanObjectName(name), m_CleanNameFrom);
}

std::string ModifyUV::ComputeSheetName() const {
  // An override needs neither renderer nor material. It is only cut here; GetClassFromName cleans
  // it before the lookup.
  if (!m_OverridenSheetName.empty()) return CleanFrom(m_OverridenSheetName, m_CleanSheetNameFrom);
  const Platform::ObjectRef object = GameObject();
  const std::string objectName = object->Name();
  const auto renderer = object->GetScript<Platform::Renderer>();
  if (!renderer) {
    LogError("ModyfyUV.ComputeSheetName() failed - Renderer not found - " + objectName, object);
    return {};
  }
  // The shared material is enough for reading a texture name; the renderer's own instance is asked
  // for only when there is no shared one.
  Platform::Renderer::MaterialPtr material = renderer->SharedMaterial();
  if (!material) material = renderer->GetMaterial();
  if (!material) {
    LogError("ModyfyUV.ComputeSheetName() failed - Material not found - " + objectName, object);
    return {};
  }
  std::shared_ptr<const Platform::Texture> texture;
  for (const std::string& property : State().TexturePropertyNames) {
    if (!material->HasProperty(property)) continue;
    texture = material->GetTexture(property);  // the first property the material has decides
    break;
  }
  // Reached when the material has none of the listed properties, and also when the first one it
  // has holds no texture, since later names are then not tried.
  if (!texture) {
    std::string joined;
    for (const std::string& property : State().TexturePropertyNames)
      joined += (joined.empty() ? "" : " - ") + property;
    LogError("ModyfyUV.ComputeSheetName() supported TexturePropertyName: " + joined + " - " + objectName, object);
    LogError("Use ModyfyUV.AddTexturePropertyName() to consider new properties (this is needed to find out "
             "which the name of the Atlas descriptor class) - " + objectName,
             object);
    return {};
  }
  return CleanFrom(texture->Name(), m_CleanSheetNameFrom);
}

// Const for the component, yet it fills the class-wide table. A miss is stored as null, so the
// error lines appear on the first lookup of a name and later lookups return null silently.
ModifyUV::DescriptorRef ModifyUV::GetClassFromName(std::string_view sheetName) const {
  const std::string name = CleanObjectName(sheetName);
  auto& table = State().AtlasTable;
  if (const auto found = table.find(name); found != table.end()) return found->second;
  DescriptorRef descriptor = AtlasDescriptor::Shared(name);
  if (!descriptor) {
    // The type registry writes its own line for a name it does not know; a script type is no descriptor.
    (void)Misc::GetType(name, GameObject());
    LogError("Unable to transform '" + name + "' to a type", GameObject());
  }
  table.emplace(name, descriptor);
  return descriptor;
}

// Before a descriptor is set, ModifyUVs returns false without a log line, so the name is merely
// stored and Initialize uses it later.
void ModifyUV::SetName(std::string value) {
  m_OverridenName = std::move(value);
  m_SpriteName = ComputeSpriteName();
  ModifyUVs();
}

void ModifyUV::SetSpriteName(std::string spriteName, bool modifyUVs) {
  m_OverridenName = std::move(spriteName);
  m_SpriteName = ComputeSpriteName();
  if (modifyUVs) ModifyUVs();
}

// An empty sheet name drops the override and goes back to the texture's name. If no descriptor is
// found, m_AtlasType becomes null and the mesh keeps the rectangle it has.
void ModifyUV::SetSheetName(std::string sheetName, bool modifyUVs) {
  m_OverridenSheetName = std::move(sheetName);
  m_SpriteName = ComputeSpriteName();
  m_SheetName = ComputeSheetName();
  m_AtlasType = GetClassFromName(m_SheetName);
  if (modifyUVs) ModifyUVs();
}

// The mirror flags are set before ModifyUVs because ApplyUVs reads them from the members.
void ModifyUV::SetName(std::string spriteName, bool reverseX, bool reverseY, bool modifyUVs) {
  m_ReverseX = reverseX;
  m_ReverseY = reverseY;
  m_OverridenName = std::move(spriteName);
  m_SpriteName = ComputeSpriteName();
  if (modifyUVs) ModifyUVs();
}

// The sheet is switched without applying, so the old sprite name is not looked up in the new
// descriptor and the mesh is written at most for the final pair.
void ModifyUV::SetName(std::string sheetName, std::string spriteName, bool reverseX, bool reverseY, bool modifyUVs) {
  SetSheetName(std::move(sheetName), false);
  SetName(std::move(spriteName), reverseX, reverseY, modifyUVs);
}

bool ModifyUV::ContainsTexture(std::string_view texName) const {
  return m_AtlasType && m_AtlasType->Find(texName) != nullptr;
}

// --- Set-up ------------------------------------------------------------------------------------------------

Platform::Ref<Platform::Mesh> ModifyUV::ExtractMeshFromRenderer(const Platform::Ref<Platform::Renderer>& renderer) const {
  if (const auto skinned = Platform::RefCast<Platform::SkinnedMeshRenderer>(renderer)) return skinned->SharedMesh();
  if (Platform::RefCast<Platform::MeshRenderer>(renderer)) {
    const auto filter = GameObject()->GetScript<Platform::MeshFilter>();
    if (!filter) return {};
    return Platform::Application::IsPlaying() ? filter->Mesh() : filter->SharedMesh();
  }
  LogError("ModyfyUV.ExtractMesh - Unhandled renderer type: " + RendererTypeName(*renderer), renderer->GameObject());
  return {};
}

// Must choose the same slot as ExtractMeshFromRenderer, or the mesh the component edits would not
// be the one the renderer shows. A missing renderer or filter is passed over silently.
void ModifyUV::SetMeshOnRenderer(const Platform::Ref<Platform::Mesh>& mesh) const {
  const auto renderer = GameObject()->GetScript<Platform::Renderer>();
  if (!renderer) return;
  if (const auto skinned = Platform::RefCast<Platform::SkinnedMeshRenderer>(renderer)) {
    skinned->SetSharedMesh(mesh);
    return;
  }
  if (Platform::RefCast<Platform::MeshRenderer>(renderer)) {
    if (const auto filter = GameObject()->GetScript<Platform::MeshFilter>()) {
      if (Platform::Application::IsPlaying())
        filter->SetMesh(mesh);
      else
        filter->SetSharedMesh(mesh);
    }
    return;
  }
  LogError("ModyfyUV.ExtractMesh - Unhandled renderer type: " + RendererTypeName(*renderer), renderer->GameObject());
}

bool ModifyUV::Initialize() {
  if (m_Init) return true;
  const Platform::ObjectRef object = GameObject();
  m_SheetName = ComputeSheetName();
  m_SpriteName = ComputeSpriteName();

  const auto renderer = object->GetScript<Platform::Renderer>();
  if (EngineExtensions::IsValid(renderer, "ModifyUV.renderer", object)) {
    m_Mesh = ExtractMeshFromRenderer(renderer);
    if (!m_Mesh) {
      RQLog::LogRedWithContext(LogCategory::c_Error, "ModifyUV.Mesh is invalid", object);
      return false;
    }
    m_Authoring = !Platform::Application::IsPlaying();
    // Initialize can run again after a failure. The renderer then already holds the working copy,
    // and without the m_OriginalMesh test that copy would be copied and the kept mesh forgotten.
    if (m_Authoring && !m_OriginalMesh) {
      m_OriginalMesh = m_Mesh;
      m_Mesh = Platform::Mesh::Instantiate(m_OriginalMesh, m_OriginalMesh->Name() + " Instance");
      SetMeshOnRenderer(m_Mesh);
    }
  } else {
    LogRedError("Initialize: " + object->Name() + " - Renderer is null", object);
  }

  // An empty name is not looked up, as GetClassFromName would log it and keep a null entry for it.
  if (!m_SheetName.empty()) m_AtlasType = GetClassFromName(m_SheetName);
  if (!m_AtlasType) {
    LogError("Missing script type ('" + m_SheetName +
                 "'), please add it using the PushClassToAtlasTable function - " + object->Name(),
             object);
    return false;
  }
  // m_Init is still false during this first write, so the RevertUVs call inside ApplyUVs does
  // nothing and the mesh's entry alone tells what to undo.
  if (!m_ModifyUVAtStart || ModifyUVs()) {
    m_Init = true;
    return true;
  }
  // The mesh may already show the sprite (another component on the same mesh applied it).
  Vector2 pos;
  Vector2 size;
  const UVData* shown = m_Mesh ? FindModifiedMesh(m_Mesh.Id()) : nullptr;
  // ComputeSpriteRect has to run before the Same tests, since it fills pos and size. On a match
  // the members take over the entry, including the mirroring the other component wrote.
  if (shown && ComputeSpriteRect(pos, size) && Same(shown->UVPos, pos) && Same(shown->UVSize, size)) {
    m_UVPos = shown->UVPos;
    m_UVSize = shown->UVSize;
    m_ReversedX = shown->ReversedX;
    m_ReversedY = shown->ReversedY;
    m_Init = true;
    return true;
  }
  return false;
}

// The result of Initialize is dropped; callers can ask IsInitialized. The active flag is read
// before it is changed, so an object that was active stays active.
void ModifyUV::ForceInitialize() {
  if (m_Init) return;
  const Platform::ObjectRef object = GameObject();
  const bool wasActive = object->ActiveSelf();
  object->SetActive(true);
  Initialize();
  object->SetActive(wasActive);
}

// Disabling on failure makes later calls stop at the Enabled test, so a failed set-up is not
// repeated and logged on every call.
void ModifyUV::EnsureUVs() {
  if (m_Init || !Enabled()) return;
  if (!Initialize()) SetEnabled(false);
}

// --- Applying ---------------------------------------------------------------------------------------------

bool ModifyUV::ComputeSpriteRect(Vector2& pos, Vector2& size) {
  if (!m_AtlasType) return false;
  // Two failures are told apart in the log: no record under the name, and a record of a type other
  // than SpriteData.
  const auto record = m_AtlasType->Find(m_SpriteName);
  const auto sprite = std::dynamic_pointer_cast<const SpriteData>(record);
  if (!sprite) {
    const std::string prefix = record ? "ModifyUV.ModifyUVs() - SpriteData is null on '"
                                      : "ModifyUV.ModifyUVs() - FieldInfo is null on '";
    LogError(prefix + GameObject()->Name() + "' - m_SpriteName: '" + m_SpriteName +
                 "' - m_AtlasType: " + m_AtlasType->ShortName() + "'",
             GameObject());
    return false;
  }
  pos = sprite->UVPos();
  size = sprite->UVSize();
  if (m_OverScale > 0.0f) {
    // At the upper limit of 0.5 the rectangle shrinks to its centre point; more would turn the
    // size negative.
    m_OverScale = std::clamp(m_OverScale, 0.0f, 0.5f);
    const float o = m_OverScale;
    // Takes the share o off each side: with o = 0.1, a position of 0.25 and a size of 0.5 become
    // 0.3 and 0.4, so the centre stays at 0.5.
    pos = Vector2{pos.x + o * size.x, pos.y + o * size.y};
    size = Vector2{(1.0f - 2.0f * o) * size.x, (1.0f - 2.0f * o) * size.y};
  }
  return true;
}

bool ModifyUV::ModifyUVs() {
  Vector2 pos;
  Vector2 size;
  if (!ComputeSpriteRect(pos, size)) return false;
  return ApplyUVs(pos, size, false);
}

// A null m_OriginalMesh in authoring mode means that RevertUVs has put the kept mesh back on the
// renderer, where a write would change it.
void ModifyUV::EnsureWorkingCopy() {
  if (!m_Authoring || m_OriginalMesh || !m_Mesh) return;
  m_OriginalMesh = m_Mesh;
  m_Mesh = Platform::Mesh::Instantiate(m_OriginalMesh, m_OriginalMesh->Name() + " Instance");
  SetMeshOnRenderer(m_Mesh);
  // The copy holds the kept mesh's UVs, which no component wrote.
  m_UVPos = Vector2{0.0f, 0.0f};
  m_UVSize = Vector2{1.0f, 1.0f};
  m_ReversedX = false;
  m_ReversedY = false;
}

// Returns false when nothing was written: there is no mesh, or its entry already shows this
// rectangle. fromReverse marks the call from RevertUVs and keeps the two from calling each other
// endlessly.
bool ModifyUV::ApplyUVs(Vector2 pos, Vector2 size, bool fromReverse) {
  if (!m_Mesh) return false;
  // Comes before the lookup because a fresh copy has its own id and no entry yet.
  EnsureWorkingCopy();
  auto& meshes = State().MeshesModified;
  if (const auto found = meshes.find(m_Mesh.Id()); found != meshes.end()) {
    if (Same(found->second.UVPos, pos) && Same(found->second.UVSize, size)) return false;
    if (!fromReverse) {
      // In authoring mode this destroys the working copy and puts the kept mesh in m_Mesh, hence
      // the second EnsureWorkingCopy and the new lookup below under what may be another id.
      RevertUVs();
      EnsureWorkingCopy();
      if (!m_Mesh) return false;
    }
  }
  // What the mesh shows now: its entry, or the full texture for a mesh no component wrote.
  UVData current;
  if (const auto found = meshes.find(m_Mesh.Id()); found != meshes.end()) current = found->second;
  UVData applied{pos, size};
  // The mirroring is recorded because the next write must undo it: u = 0.25 is written as 0.75,
  // and 1 - 0.75 gives 0.25 back.
  applied.ReversedX = m_ReverseX;
  applied.ReversedY = m_ReverseY;
  meshes[m_Mesh.Id()] = applied;

  const int set = m_SecondUVsChanel ? 1 : 0;
  std::vector<Vector2> uvs = m_Mesh->GetUVs(set);
  // Each UV goes back to full-texture coordinates and then into the new rectangle. Without
  // mirroring, 0.375 in a rectangle at 0.25 of size 0.5 is 0.25 of the sprite, which lands at
  // 0.5625 in one at 0.5 of size 0.25. Mirroring acts on the 0 to 1 range, so it sits between the
  // two mappings.
  for (Vector2& uv : uvs) {
    float u = uv.x - current.UVPos.x;
    float v = uv.y - current.UVPos.y;
    if (current.UVSize.x > 0.0f) u /= current.UVSize.x;
    if (current.UVSize.y > 0.0f) v /= current.UVSize.y;
    if (current.ReversedX) u = 1.0f - u;
    if (current.ReversedY) v = 1.0f - v;
    if (m_ReverseX) u = 1.0f - u;
    if (m_ReverseY) v = 1.0f - v;
    uv = Vector2{pos.x + u * size.x, pos.y + v * size.y};
  }
  m_UVPos = pos;
  m_UVSize = size;
  m_ReversedX = m_ReverseX;
  m_ReversedY = m_ReverseY;
  m_Mesh->SetUVs(set, std::move(uvs));
  return true;
}

// The result tells only whether UVs were written; in authoring mode the kept mesh goes back to the
// renderer even when it is false.
bool ModifyUV::RevertUVs() {
  if (!m_Init) return false;
  const bool reverted = ApplyUVs(Vector2{0.0f, 0.0f}, Vector2{1.0f, 1.0f}, true);
  if (m_Authoring && m_OriginalMesh) {
    // Holds the copy while m_Mesh changes, so that it is destroyed only after the renderer has its
    // kept mesh again.
    const Platform::Ref<Platform::Mesh> copy = m_Mesh;
    m_Mesh = m_OriginalMesh;
    m_OriginalMesh = {};
    SetMeshOnRenderer(m_Mesh);
    Platform::Mesh::Destroy(copy);
  }
  return reverted;
}

// --- Colours -----------------------------------------------------------------------------------------------

void ModifyUV::CreateColorBuffer() {
  if (!m_Mesh) return;
  const auto count = static_cast<std::size_t>(m_Mesh->VertexCount());
  // A buffer of the right size is left alone, which preserves corner colours already set.
  if (m_Colors.size() == count) return;
  m_Colors.assign(count, Platform::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void ModifyUV::ApplyColors() {
  if (!m_Mesh) return;
  // Corner changes stay in m_Colors until this call puts them on the mesh.
  m_Mesh->SetColors(m_Colors);
}

Platform::Color ModifyUV::GetCorner(ECorner corner) const {
  const auto index = static_cast<std::size_t>(corner);
  // White matches the fill of CreateColorBuffer, so a corner reads the same before and after the
  // buffer is made.
  return index < m_Colors.size() ? m_Colors[index] : Platform::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void ModifyUV::SetCorner(ECorner corner, const Platform::Color& color) {
  const auto index = static_cast<std::size_t>(corner);
  // Without a buffer the colour is dropped, so CreateColorBuffer comes first. The trip through
  // Color32 rounds each channel to 8 bits, and GetCorner may return a slightly different value.
  if (index < m_Colors.size()) m_Colors[index] = Platform::ToColor(Platform::ToColor32(color));
}

// --- Engine calls ------------------------------------------------------------------------------------------

void ModifyUV::OnBegin() {
  RQBehaviour::OnBegin();
  Initialize();
}

void ModifyUV::OnActivated() {
  RQBehaviour::OnActivated();
  // Puts the sprite back after OnDeactivated wrote the full texture.
  if (m_Init) ModifyUVs();
}

void ModifyUV::OnDeactivated() {
  RQBehaviour::OnDeactivated();
  // Unlike RevertUVs, this leaves a working copy on the renderer in authoring mode: when a sprite
  // was showing, ApplyUVs reverts it and then makes a fresh copy to write to.
  if (m_Init) ApplyUVs(Vector2{0.0f, 0.0f}, Vector2{1.0f, 1.0f}, false);
}

void ModifyUV::OnRemoved() {
  RQBehaviour::OnRemoved();
  // The name test spares meshes that are not instances, such as the kept mesh of an authoring
  // session, whose copy is the one named "Instance".
  if (m_Mesh && m_Mesh->Name().find("Instance") != std::string::npos) Platform::Mesh::Destroy(m_Mesh);
  if (m_OriginalMesh && m_OriginalMesh->Name().find("Instance") != std::string::npos)
    Platform::Mesh::Destroy(m_OriginalMesh);
  m_Mesh = {};
  m_OriginalMesh = {};
}

}  // namespace RQTools::Graphics
