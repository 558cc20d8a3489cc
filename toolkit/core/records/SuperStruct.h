#pragma once
// SuperStruct: a record of any number of items of any type, held as Values.
//
// Invariants: item ids are ints counted from 0; the items are those of the array the record holds,
// in its order, and the record never replaces that array.
// Ownership: the record holds the very array given to its constructor (shared, not copied), so a
// change made through the record shows in the caller's array and the other way round. A reference
// from the indexer stays valid until an item is added to or removed from the array. A record is
// present when its std::shared_ptr is not null; it derives from RQObject so that it can be recycled
// and counted, but it is never attached to a tree. Main thread only.
// Failures: the reading forms answer "none" outside [0, count); the indexer checks its id too and
// throws std::out_of_range, naming the id, where the caller was to stay inside. The typed GetItem
// throws BadValueAccess for an item of another kind.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {

class SuperStruct : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, SuperStruct)

  using ItemArray = std::vector<Value>;

  // Holds `items` itself; a null array is replaced by a new empty one.
  explicit SuperStruct(std::shared_ptr<ItemArray> items);
  // Holds a new array of these items.
  SuperStruct(std::initializer_list<Value> items);
  SuperStruct();

  std::size_t Count() const noexcept { return m_Items->size(); }
  const std::shared_ptr<ItemArray>& Items() const noexcept { return m_Items; }

  // The item; a Null value ("none") when `itemId` is out of range.
  Value GetItem(int itemId) const;
  // None when out of range or when the item is Null; otherwise the item as a T (Value::As<T>), which
  // throws BadValueAccess for an item of another kind.
  template <class T>
  std::optional<T> GetItem(int itemId) const {
    if (!InRange(itemId)) return std::nullopt;
    const Value& item = (*m_Items)[static_cast<std::size_t>(itemId)];
    if (item.IsNull()) return std::nullopt;
    return T(item.As<T>());
  }

  // Reads or replaces the item; std::out_of_range outside [0, count).
  Value& operator[](int itemId);
  const Value& operator[](int itemId) const;

  // The items' full type names ("System.Int32", "System.String", ...), in item order; a Null item
  // gives "<null>".
  std::vector<std::string_view> GetTypes() const;
  // The item's full type name; none when `itemId` is out of range.
  std::optional<std::string_view> GetTypeOf(int itemId) const;

 private:
  bool InRange(int itemId) const noexcept {
    return itemId >= 0 && static_cast<std::size_t>(itemId) < m_Items->size();
  }

  std::shared_ptr<ItemArray> m_Items;
};

}  // namespace RQTools
