#pragma once
// TreeNode<T>: a tree of data built from toolkit components: each node is an RQObject whose children
// are its sub-nodes.
// Invariants: a node's parent is its owning component when that is a TreeNode<T> (set by Initialize),
// else none: the node is then a root. A node is a leaf until its first PushData. Data is optional: a
// node may hold none (a fresh node, one shut down); SetData stores and calls OnSetData, PushData
// stores in the new child without it.
// Ownership: a node shares ownership of its sub-nodes (the component tree); the parent link owns
// nothing. Main thread only.
// Failures: none.

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "toolkit/core/component/RQObject.h"

namespace RQTools {

template <class T>
class TreeNode : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, TreeNode)

  TreeNode() = default;

  void Initialize() override {
    m_Parent = dynamic_cast<TreeNode<T>*>(RQParent());
    RQObject::Initialize();
  }
  void Shutdown() override {
    RQObject::Shutdown();
    m_Data.reset();
  }

  const std::optional<T>& Data() const noexcept { return m_Data; }
  void SetData(T data) {
    m_Data = std::move(data);
    OnSetData();
  }
  TreeNode<T>* Parent() const noexcept { return m_Parent; }
  void SetParent(TreeNode<T>* parent) noexcept { m_Parent = parent; }

  // A new active child node holding `data`; this node is no longer a leaf.
  std::shared_ptr<TreeNode<T>> PushData(T data) {
    std::shared_ptr<TreeNode<T>> child = AddRQComponent<TreeNode<T>>();
    if (!child) return child;
    child->m_Data = std::move(data);
    m_IsLeaf = false;
    return child;
  }

  // Appends this node's data, then each ancestor's up to the root, skipping nodes without data; with
  // `reverse` the whole list is then reversed, entries held before the call included.
  void GetPath(std::vector<T>& lst, bool reverse) const {
    for (const TreeNode<T>* node = this; node != nullptr; node = node->m_Parent)
      if (node->m_Data.has_value()) lst.push_back(*node->m_Data);
    if (reverse) std::reverse(lst.begin(), lst.end());
  }

  bool IsLeaf() const noexcept { return m_IsLeaf; }
  bool IsRootNode() const noexcept { return dynamic_cast<const TreeNode<T>*>(RQParent()) == nullptr; }

 protected:
  // Called whenever Data is set through SetData.
  virtual void OnSetData() {}

 private:
  TreeNode<T>* m_Parent = nullptr;
  std::optional<T> m_Data;
  bool m_IsLeaf = true;
};

}  // namespace RQTools
