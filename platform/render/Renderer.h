#pragma once
// Renderer: a script that marks its object as drawn, with the box its drawing takes up, the materials
// it draws with and the property block applied on top of them.
//
// Invariants: the local bounds are a box of the object's own space, at first a point at its origin;
// whatever draws the object (a sprite, a mesh, a text) sets them, or, for the mesh renderers
// (MeshRenderer.h, SkinnedMeshRenderer.h), takes them from its mesh. The shared materials are kept as
// set, in order, one per sub-mesh of what is drawn; an empty slot keeps its place, in the instances too.
// Ownership: a script like any other, owned by the world through its object; for a renderer made outside
// AddScript (no object) the world bounds are the local bounds. The materials are shared (Material.h);
// the property block is copied in and out. Nothing is drawn by the headless backend. Main thread only.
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

  // The world box around the local bounds through the object's whole placement (WorldBoundsOfBox),
  // computed on each call, so it follows every move of the object or its ancestors.
  Bounds WorldBounds() const noexcept;

  const std::vector<MaterialPtr>& SharedMaterials() const noexcept { return m_SharedMaterials; }
  void SetSharedMaterials(std::vector<MaterialPtr> materials);
  // The first shared material; none when there is none.
  MaterialPtr SharedMaterial() const { return m_SharedMaterials.empty() ? nullptr : m_SharedMaterials.front(); }
  // Makes `material` the only shared material (none for no material).
  void SetSharedMaterial(MaterialPtr material);

  // The renderer's own instances: the first read after shared materials are set copies each, named
  // "<name> (Instance)", and the copies replace the shared ones (as engines do), so later reads give the
  // same instances. Setting shared materials again drops them.
  const std::vector<MaterialPtr>& Materials();
  // The first own instance; none when there is no material.
  MaterialPtr GetMaterial();
  bool HasInstances() const noexcept { return m_Instanced; }

  // The draw order of 2D renderers: by sorting layer, then by order within the layer, lower first (0 and
  // 0 at first); ties go by distance from the camera, farther first.
  int SortingLayer() const noexcept { return m_SortingLayer; }
  void SetSortingLayer(int layer) noexcept { m_SortingLayer = layer; }
  int SortingOrder() const noexcept { return m_SortingOrder; }
  void SetSortingOrder(int order) noexcept { m_SortingOrder = order; }

  void SetPropertyBlock(const MaterialPropertyBlock& block) { m_PropertyBlock = block; }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_PropertyBlock; }

 private:
  Bounds m_LocalBounds;
  std::vector<MaterialPtr> m_SharedMaterials;
  bool m_Instanced = false;
  int m_SortingLayer = 0;
  int m_SortingOrder = 0;
  MaterialPropertyBlock m_PropertyBlock;
};

}  // namespace Platform
