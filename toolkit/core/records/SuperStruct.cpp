/*
 * Gives checked access by id to a shared array of Values: each lookup tests the id first, then
 * reads the array, answering none or throwing when the id is outside.
 */
#include "toolkit/core/records/SuperStruct.h"

#include <stdexcept>
#include <string>

namespace RQTools {

// m_Items is never left null here, which lets the other methods dereference it unchecked.
SuperStruct::SuperStruct(std::shared_ptr<ItemArray> items)
    : m_Items(items ? std::move(items) : std::make_shared<ItemArray>()) {}

SuperStruct::SuperStruct(std::initializer_list<Value> items) : m_Items(std::make_shared<ItemArray>(items)) {}

SuperStruct::SuperStruct() : m_Items(std::make_shared<ItemArray>()) {}

Value SuperStruct::GetItem(int itemId) const {
  if (!InRange(itemId)) return Value();
  return (*m_Items)[static_cast<std::size_t>(itemId)];
}

Value& SuperStruct::operator[](int itemId) {
  if (!InRange(itemId))
    throw std::out_of_range("SuperStruct item " + std::to_string(itemId) + " is out of range");
  // The cast must follow the range check, since a negative id would turn into a huge index.
  return (*m_Items)[static_cast<std::size_t>(itemId)];
}

const Value& SuperStruct::operator[](int itemId) const {
  if (!InRange(itemId))
    throw std::out_of_range("SuperStruct item " + std::to_string(itemId) + " is out of range");
  return (*m_Items)[static_cast<std::size_t>(itemId)];
}

std::vector<std::string_view> SuperStruct::GetTypes() const {
  std::vector<std::string_view> types;
  types.reserve(m_Items->size());
  for (const Value& item : *m_Items)
    types.push_back(item.FullTypeName());
  return types;
}

// An empty result means a bad id only: with three items, ids -1 and 3 give none, while a Null item
// at 2 still gives its type name.
std::optional<std::string_view> SuperStruct::GetTypeOf(int itemId) const {
  if (!InRange(itemId)) return std::nullopt;
  return (*m_Items)[static_cast<std::size_t>(itemId)].FullTypeName();
}

}  // namespace RQTools
