#pragma once
// ValuePrefetch: hints that a walk over a value tree will soon read a list's or table's object, or
// its elements, so that the memory waits of several containers overlap.
//
// A tree's lists and tables lie wherever they were allocated, so a walk waits on memory at each
// container twice, one wait after the other: for the container's object, then for its element
// storage. A writer that asks for its children's objects while it is still at their parent, and for
// a child's elements one child ahead, waits for several at once instead.
// Invariants: hints only; nothing is read through them, and nothing changes (any value, any kind).
// Ownership: the value is the caller's. Any thread.
// Failures: none.

#include <cstddef>

#include "toolkit/core/value/Value.h"

namespace RQTools::ValuePrefetch {

// How much of a container's elements is asked for: the first few cache lines, which hold the
// entries of the small tables and lists that trees mostly have.
inline constexpr std::size_t c_ElementBytes = 192;
inline constexpr std::size_t c_LineBytes = 64;

// The object of a list or table value; nothing for other kinds.
inline void Object(const Value& value) noexcept {
  const EValueKind kind = value.Kind();
  if (kind == EValueKind::Table)
    __builtin_prefetch(value.TryGetTable());
  else if (kind == EValueKind::List)
    __builtin_prefetch(value.TryGetList());
}

// The first elements of a list or table value (its object is read for where they are, so ask for it
// first); nothing for other kinds or empty containers.
inline void Elements(const Value& value) noexcept {
  const void* first = nullptr;
  const EValueKind kind = value.Kind();
  if (kind == EValueKind::Table) {
    const ValueTable* table = value.TryGetTable();
    if (!table->Empty()) first = &*table->begin();
  } else if (kind == EValueKind::List) {
    const ValueList* list = value.TryGetList();
    if (!list->Empty()) first = &*list->begin();
  }
  if (first == nullptr) return;
  for (std::size_t offset = 0; offset < c_ElementBytes; offset += c_LineBytes)
    __builtin_prefetch(static_cast<const char*>(first) + offset);
}

}  // namespace RQTools::ValuePrefetch
