#pragma once
// ModifyUV: maps the UVs of its object's mesh into the rectangle of one sprite of an atlas, found by
// sprite name in an atlas descriptor (SpriteData.h) found by sheet name; switches, mirrors and shrinks
// the sprite, and gives the mesh per-vertex (corner) colours.
// Invariants: the class-wide record of each mesh (FindModifiedMesh) is the truth about it: a write
// first undoes what it says (the full texture for a mesh without one), so components that share one
// mesh never stack their rectangles, and the shared mesh shows the last sprite applied. While playing
// the component works on the renderer's own mesh instance; in authoring mode on a working copy, the
// renderer's mesh kept in OriginalMesh and never written.
// Ownership: a scene script. The three tables are class-wide, never pruned, reset by ResetState.
// Destroying the component destroys its meshes whose names contain "Instance". Main thread only.
// Failures: lines on Error (see the operations); a failed Initialize leaves the UVs as they were, and
// EnsureUVs then disables the component.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/graphics/texture/SpriteData.h"

namespace RQTools::Graphics {

class ModifyUV : public RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Graphics, ModifyUV)

 public:
  RQ_NESTED_ENUM(RQTools.Graphics.ModifyUV, ECorner, int, BottomLeft = 0, BottomRight = 1, TopLeft = 2,
                 TopRight = 3, Count = 4)

  // A rectangle of UV space: position then size.
  struct UVData {
    UVData() = default;
    UVData(Platform::Vector2 uvPos, Platform::Vector2 uvSize) : UVPos(uvPos), UVSize(uvSize) {}
    Platform::Vector2 UVPos{0.0f, 0.0f};
    Platform::Vector2 UVSize{1.0f, 1.0f};
    // The mirroring written with the rectangle.
    bool ReversedX = false;
    bool ReversedY = false;
  };

  using DescriptorRef = std::shared_ptr<const AtlasDescriptor>;

  // Below this squared distance two positions (or sizes) count as the same.
  static constexpr float c_SameRectSqrDistance = 9.9999994e-11f;

  ModifyUV() = default;

  // --- Set-up and application ---------------------------------------------------------------------------
  // Finds names, mesh and descriptor and applies the sprite when ModifyUVAtStart; true once initialised
  // (also when the mesh already shows the sprite, applied by another component on the same mesh).
  // Only an initialised component reacts to enabling (ModifyUVs), disabling and RevertUVs.
  bool Initialize();
  // Initialises an inactive object: activates it, initialises, restores its active state.
  void ForceInitialize();
  // Initialises an enabled, uninitialised component; disables it when that fails.
  void EnsureUVs();
  // Applies the current sprite of the current descriptor. A rectangle within 1e-5 of the one the mesh
  // shows is not written again, even when only the mirroring changed.
  bool ModifyUVs();
  // Back to the full texture (0, 0, 1, 1); in authoring mode the renderer gets its kept mesh back and
  // the working copy ("<mesh name> Instance") is freed; the next write makes a fresh copy.
  bool RevertUVs();

  // --- Names -----------------------------------------------------------------------------------------------
  // The sprite name is the override (Name) or the object's name cleaned of the engine's suffixes
  // (RQBehaviour::CleanObjectName), then cut before the first CleanNameFrom. The sheet name is the
  // override (SheetName) or the name of the texture under the first listed texture property the
  // renderer's material has, then cut before the first CleanSheetNameFrom.
  const std::string& Name() const noexcept { return m_OverridenName; }
  void SetName(std::string value);
  void SetSpriteName(std::string spriteName, bool modifyUVs);
  const std::string& SheetName() const noexcept { return m_OverridenSheetName; }
  void SetSheetName(std::string value) { SetSheetName(std::move(value), true); }
  void SetSheetName(std::string sheetName, bool modifyUVs);
  void SetName(std::string spriteName, bool reverseX, bool reverseY, bool modifyUVs);
  void SetName(std::string sheetName, std::string spriteName, bool reverseX, bool reverseY, bool modifyUVs);
  // A descriptor is set and holds a record named `texName`.
  bool ContainsTexture(std::string_view texName) const;

  // --- Colours ---------------------------------------------------------------------------------------------
  // The colours are empty (no buffer) or what CreateColorBuffer made: it keeps a buffer of one colour
  // per vertex and rebuilds any other as white. A corner is the vertex of that index (ECorner).
  void CreateColorBuffer();
  void ApplyColors();
  Platform::Color BottomLeft() const { return GetCorner(ECorner::BottomLeft); }
  void SetBottomLeft(const Platform::Color& color) { SetCorner(ECorner::BottomLeft, color); }
  Platform::Color BottomRight() const { return GetCorner(ECorner::BottomRight); }
  void SetBottomRight(const Platform::Color& color) { SetCorner(ECorner::BottomRight, color); }
  Platform::Color TopLeft() const { return GetCorner(ECorner::TopLeft); }
  void SetTopLeft(const Platform::Color& color) { SetCorner(ECorner::TopLeft, color); }
  Platform::Color TopRight() const { return GetCorner(ECorner::TopRight); }
  void SetTopRight(const Platform::Color& color) { SetCorner(ECorner::TopRight, color); }
  const std::vector<Platform::Color>& Colors() const noexcept { return m_Colors; }
  void SetColors(std::vector<Platform::Color> colors) { m_Colors = std::move(colors); }

  // --- Plain fields ----------------------------------------------------------------------------------------
  const std::string& OverridenName() const noexcept { return m_OverridenName; }
  void SetOverridenName(std::string value) { m_OverridenName = std::move(value); }
  const std::string& CleanNameFrom() const noexcept { return m_CleanNameFrom; }
  void SetCleanNameFrom(std::string value) { m_CleanNameFrom = std::move(value); }
  const std::string& CleanSheetNameFrom() const noexcept { return m_CleanSheetNameFrom; }
  void SetCleanSheetNameFrom(std::string value) { m_CleanSheetNameFrom = std::move(value); }
  bool ReverseX() const noexcept { return m_ReverseX; }
  void SetReverseX(bool value) noexcept { m_ReverseX = value; }
  bool ReverseY() const noexcept { return m_ReverseY; }
  void SetReverseY(bool value) noexcept { m_ReverseY = value; }
  bool SecondUVsChanel() const noexcept { return m_SecondUVsChanel; }
  void SetSecondUVsChanel(bool value) noexcept { m_SecondUVsChanel = value; }
  float OverScale() const noexcept { return m_OverScale; }
  void SetOverScale(float value) noexcept { m_OverScale = value; }
  bool ModifyUVAtStart() const noexcept { return m_ModifyUVAtStart; }
  void SetModifyUVAtStart(bool value) noexcept { m_ModifyUVAtStart = value; }

  // --- State, for inspection -----------------------------------------------------------------------------
  const std::string& SpriteName() const noexcept { return m_SpriteName; }
  const std::string& ComputedSheetName() const noexcept { return m_SheetName; }
  const DescriptorRef& AtlasType() const noexcept { return m_AtlasType; }
  bool IsInitialized() const noexcept { return m_Init; }
  Platform::Vector2 UVPos() const noexcept { return m_UVPos; }
  Platform::Vector2 UVSize() const noexcept { return m_UVSize; }
  const Platform::Ref<Platform::Mesh>& CurrentMesh() const noexcept { return m_Mesh; }
  const Platform::Ref<Platform::Mesh>& OriginalMesh() const noexcept { return m_OriginalMesh; }

  // --- Class-wide tables -----------------------------------------------------------------------------------
  // The atlas table maps a cleaned sheet name to its descriptor, or to none for a name that resolved
  // to none, so each name is resolved once: the table, then the descriptors the generated sources
  // registered (AtlasDescriptor::Shared); a miss goes through Misc::GetType (its own line) and is logged.
  // Registers `descriptor` under its short name; false (with the lines of the operation) when it is
  // missing or the name is taken (the first registration stays).
  static bool PushClassToAtlasTable(DescriptorRef descriptor, bool log);
  static void AddTexturePropertyName(std::string_view name);
  static const std::vector<std::string>& TexturePropertyNames();
  // The rectangle and mirroring last written into the mesh with this id by any component, when any
  // (ids are never reused, so a new mesh is never taken for a freed one).
  static const UVData* FindModifiedMesh(std::uint64_t meshId);
  // The tables back to their start-up contents (registered with ClassResets).
  static void ResetState();

 protected:
  void OnBegin() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnRemoved() override;

 private:
  std::string ComputeSpriteName() const;
  std::string ComputeSheetName() const;
  DescriptorRef GetClassFromName(std::string_view sheetName) const;
  // The sprite's rectangle after the over-scale (which is clamped and stored); false with its line
  // when the record is missing or not a SpriteData.
  bool ComputeSpriteRect(Platform::Vector2& pos, Platform::Vector2& size);
  bool ApplyUVs(Platform::Vector2 pos, Platform::Vector2 size, bool fromReverse);
  // In authoring mode after a revert: a fresh working copy of the kept mesh on the renderer.
  void EnsureWorkingCopy();
  Platform::Ref<Platform::Mesh> ExtractMeshFromRenderer(const Platform::Ref<Platform::Renderer>& renderer) const;
  void SetMeshOnRenderer(const Platform::Ref<Platform::Mesh>& mesh) const;
  Platform::Color GetCorner(ECorner corner) const;
  void SetCorner(ECorner corner, const Platform::Color& color);
  static std::string CleanFrom(std::string text, std::string_view separator);

  std::string m_OverridenName;
  std::string m_CleanNameFrom;
  std::string m_OverridenSheetName;
  std::string m_CleanSheetNameFrom;
  bool m_ReverseX = false;
  bool m_ReverseY = false;
  bool m_SecondUVsChanel = false;
  float m_OverScale = 0.0f;
  bool m_ModifyUVAtStart = true;
  std::string m_SpriteName;
  std::string m_SheetName;
  DescriptorRef m_AtlasType;
  bool m_Init = false;
  Platform::Vector2 m_UVPos{0.0f, 0.0f};
  Platform::Vector2 m_UVSize{1.0f, 1.0f};
  bool m_ReversedX = false;
  bool m_ReversedY = false;
  Platform::Ref<Platform::Mesh> m_Mesh;
  Platform::Ref<Platform::Mesh> m_OriginalMesh;
  std::vector<Platform::Color> m_Colors;
  bool m_Authoring = false;  // initialised outside play: works on working copies
};

}  // namespace RQTools::Graphics
