#pragma once
// ReferenceTable<T>: objects of type T held under a reference, in the order they were added.
//
// The machines keep their registered states and the states their sub-machines in such a table.
// Invariants: a reference is a Value compared with Value equality (enumeration members of different
// enumerations never match, a string matches its UTF-16 form) and stands at most once. Entries keep
// insertion order, so dumps and outlines list them as they were added; removing an entry keeps the
// order of the others, and Set replaces an object where it stands. An entry may hold a null object.
// Ownership: the table shares ownership of its objects; what Get and Items give stays valid after
// the entry goes. Adding or removing an entry invalidates the iterators. Look-up is a linear scan: a
// machine holds a handful of states.
// Failures: nothing raises or logs. Add gives false for a present reference and Remove for an absent
// one, changing nothing; Get gives null for an absent reference. A Null reference is not refused.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/core/value/Value.h"

namespace RQTools {

template <class T>
class ReferenceTable {
 public:
  struct Entry {
    Value reference;
    std::shared_ptr<T> item;
  };
  using const_iterator = typename std::vector<Entry>::const_iterator;

  // --- Reading ---

  std::size_t Count() const noexcept { return m_Entries.size(); }
  bool Empty() const noexcept { return m_Entries.empty(); }
  bool Contains(const Value& reference) const { return FindEntry(reference) != m_Entries.end(); }
  // The object under the reference; null when absent (or when the entry holds null).
  std::shared_ptr<T> Get(const Value& reference) const {
    auto it = FindEntry(reference);
    return it == m_Entries.end() ? nullptr : it->item;
  }
  // The objects in insertion order, null entries included.
  std::vector<std::shared_ptr<T>> Items() const {
    std::vector<std::shared_ptr<T>> items;
    items.reserve(m_Entries.size());
    for (const Entry& entry : m_Entries)
      items.push_back(entry.item);
    return items;
  }

  const_iterator begin() const noexcept { return m_Entries.begin(); }
  const_iterator end() const noexcept { return m_Entries.end(); }

  // --- Changing ---

  // Adds the entry; false (and nothing changed) when the reference is already present.
  bool Add(Value reference, std::shared_ptr<T> item) {
    if (Contains(reference)) return false;
    m_Entries.push_back(Entry{std::move(reference), std::move(item)});
    return true;
  }
  // Adds the entry, or replaces the object of a present reference where it stands.
  void Set(Value reference, std::shared_ptr<T> item) {
    auto it = FindEntry(reference);
    if (it == m_Entries.end()) {
      m_Entries.push_back(Entry{std::move(reference), std::move(item)});
    } else {
      m_Entries[static_cast<std::size_t>(it - m_Entries.begin())].item = std::move(item);
    }
  }
  // Removes the entry; false when the reference is absent.
  bool Remove(const Value& reference) {
    auto it = FindEntry(reference);
    if (it == m_Entries.end()) return false;
    m_Entries.erase(it);
    return true;
  }
  void Clear() noexcept { m_Entries.clear(); }

 private:
  const_iterator FindEntry(const Value& reference) const {
    return std::find_if(m_Entries.begin(), m_Entries.end(),
                        [&reference](const Entry& entry) { return entry.reference == reference; });
  }

  std::vector<Entry> m_Entries;
};

}  // namespace RQTools
