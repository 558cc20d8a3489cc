#pragma once
// Renderer: a script that marks its object as drawn, with the box its drawing takes up, the materials
// it draws with and the property block applied on top of them.
//
// Invariants:
// - The local bounds are a box of the object's own space, at first a point at its origin (centre and
//   extents zero); whatever draws the object (a sprite, a mesh, a text) sets them, or, for the mesh
//   renderers (MeshRenderer.h, SkinnedMeshRenderer.h), takes them from its mesh.
// - WorldBounds() is the world box around the local bounds, through the object's whole placement
//   (WorldBoundsOfBox, Bounds.h), computed on each call, so it follows every move of the object or its
//   ancestors.
// - The shared materials are kept as set, in order, one per sub-mesh of what is drawn; an empty slot
//   stays in its place. SetSharedMaterial of no material leaves none.
// - Materials() gives the renderer's own instances: on the first read after shared materials are set,
//   each shared material is copied, the copy named "<name> (Instance)", and the copies replace the
//   shared ones in SharedMaterials too (as engines do), so later reads give the same instances.
//   Setting shared materials again drops the instances. An empty slot stays empty in the instances.
// - The property block is a copy of the one given; GetPropertyBlock copies it back out.
// Ownership: a script like any other, owned by the world through its object; for a renderer made outside
// AddScript (no object) the world bounds are the local bounds. The materials are shared (Material.h).
// Nothing is drawn by the headless backend. Main thread only.
// Failures: none; nothing is checked or logged.

#include <memory>
#include <utility>
#include <vector>

#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Script.h"

namespace Platform {

class Renderer : public Script {
 public:
  using MaterialPtr = std::shared_ptr<Material>;

  Renderer() = default;

  virtual Bounds LocalBounds() const noexcept { return m_LocalBounds; }
  void SetLocalBounds(const Bounds& bounds) noexcept { m_LocalBounds = bounds; }

  Bounds WorldBounds() const noexcept;

  const std::vector<MaterialPtr>& SharedMaterials() const noexcept { return m_SharedMaterials; }
  void SetSharedMaterials(std::vector<MaterialPtr> materials);
  // The first shared material; none when there is none.
  MaterialPtr SharedMaterial() const { return m_SharedMaterials.empty() ? nullptr : m_SharedMaterials.front(); }
  // Makes `material` the only shared material (none for no material).
  void SetSharedMaterial(MaterialPtr material);

  const std::vector<MaterialPtr>& Materials();
  // The first own instance; none when there is no material.
  MaterialPtr GetMaterial();
  bool HasInstances() const noexcept { return m_Instanced; }

  void SetPropertyBlock(const MaterialPropertyBlock& block) { m_PropertyBlock = block; }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_PropertyBlock; }

 private:
  Bounds m_LocalBounds;
  std::vector<MaterialPtr> m_SharedMaterials;
  bool m_Instanced = false;
  MaterialPropertyBlock m_PropertyBlock;
};

}  // namespace Platform
