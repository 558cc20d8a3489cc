/*
 * Copies nested tables into tables that know their parents, and carries a change in one up to the
 * tables that hold it. CopyEntries rebuilds a tree through CheckBaseValueType, which links copied
 * children with AddChild; SetValue stores a value and starts the upward walk. Modified and
 * OnDaughterModified then call each other, sharing the path walked so far. The links are weak, so
 * a child does not keep its parents alive.
 */
#include "toolkit/data/system/RQHashtable.h"

#include <algorithm>

namespace RQTools {

namespace {

// The elements of a list or array as Values, for the search and the copy.
template <class F>
bool ForEachElement(const Value& collection, F&& visit) {
  // True means the kind is a collection, even an empty one. The visitor cannot stop the loop, so a
  // search must remember its own hit.
  switch (collection.Kind()) {
    case EValueKind::List:
      for (const Value& item : *collection.AsList())
        visit(item);
      return true;
    case EValueKind::ByteArray:
      for (const std::uint8_t item : *collection.AsByteArray())
        visit(Value(item));
      return true;
    case EValueKind::IntArray:
      for (const std::int32_t item : *collection.AsIntArray())
        visit(Value(item));
      return true;
    case EValueKind::FloatArray:
      for (const float item : *collection.AsFloatArray())
        visit(Value(item));
      return true;
    default:
      return false;
  }
}

bool IsCollection(const Value& value) noexcept {
  switch (value.Kind()) {
    case EValueKind::List:
    case EValueKind::ByteArray:
    case EValueKind::IntArray:
    case EValueKind::FloatArray:
      return true;
    default:
      return false;
  }
}

}  // namespace

// --- Copy ---------------------------------------------------------------------------------------

void RQHashtable::CopyEntries(const ValueTable* table, int depth) {
  if (table == nullptr) return;
  for (const ValueTable::Entry& entry : *table)
    ValueTable::Set(entry.key, CheckEntry(entry, depth));
}

Value RQHashtable::CheckEntry(const ValueTable::Entry& entry, int depth) {
  return CheckBaseValueType(entry.value, depth);
}

// Collections, typed arrays included, are rebuilt as a new ValueList. A table inside a list is
// linked to this table, not to the list, which is why OnDaughterModified also searches inside
// collections.
Value RQHashtable::CheckBaseValueType(const Value& value, int depth) {
  const bool table = value.Kind() == EValueKind::Table;
  if (!table && !IsCollection(value)) return value;
  if (depth >= c_MaxDepth) {
    // A deeper tree (or one that holds itself) is not copied further: its rest stays shared.
    RQLog::Log(LogCategory::c_Error, "RQHashtable() failed - the table nests deeper than " +
                                         std::to_string(c_MaxDepth) + " levels; the rest is kept as it is");
    return value;
  }
  if (table) {
    auto child = std::make_shared<RQHashtable>();
    // The child is already owned by a shared pointer here; without that its weak_from_this would
    // be expired and its own children would get no link to it.
    child->CopyEntries(value.TryGetTable(), depth + 1);
    AddChild(*child);
    return Value(std::move(child));
  }
  auto list = std::make_shared<ValueList>();
  ForEachElement(value, [&](const Value& item) { list->Add(CheckBaseValueType(item, depth + 1)); });
  return Value(std::move(list));
}

void RQHashtable::AddChild(RQHashtable& child) {
  std::weak_ptr<RQHashtable> self = weak_from_this();
  // A table not owned by a shared pointer cannot be linked to; it then only tracks itself.
  if (self.expired() || child.HasParent(*this)) return;
  child.m_Parents.push_back(std::move(self));
}

bool RQHashtable::HasParent(const RQHashtable& parent) const {
  return std::any_of(m_Parents.begin(), m_Parents.end(), [&parent](const std::weak_ptr<RQHashtable>& link) {
    const std::shared_ptr<RQHashtable> live = link.lock();
    return live.get() == &parent;
  });
}

// --- Changes ------------------------------------------------------------------------------------

void RQHashtable::SetValue(Value key, Value value) {
  SetValue(std::move(key), std::move(value), m_DefaultModifiedState);
}

void RQHashtable::SetValue(Value key, Value value, EState modifiedState) {
  const Value stored = value;  // the step looks at the value after the table took it
  Set(std::move(key), std::move(value));
  OnDatasModified(stored, modifiedState);
}

void RQHashtable::Commit() {
  m_State = EState::Clean;
}

void RQHashtable::OnDatasModified(const Value& value, EState state) {
  Walk walk;
  Modified(value, state, walk);
}

void RQHashtable::Modified(const Value& value, EState state, Walk& walk) {
  // The walk holds only the path from the changed table to this one. If A and B both hold T, and R
  // holds both, a change in T reaches R twice, once by each path; only a cycle is cut short.
  walk.push_back(this);
  m_State = state;
  if (auto* child = dynamic_cast<RQHashtable*>(value.TryGetTable())) AddChild(*child);
  // The parents are walked on a copy: a parent's step may change this table's list (a cycle).
  const std::vector<std::weak_ptr<RQHashtable>> parents = m_Parents;
  std::vector<const RQHashtable*> dropped;
  for (const std::weak_ptr<RQHashtable>& link : parents) {
    const std::shared_ptr<RQHashtable> parent = link.lock();
    if (parent == nullptr) continue;  // gone: dropped below with the other dead links
    if (!parent->OnDaughterModified(*this, state, walk)) dropped.push_back(parent.get());
  }
  // Erases from the live list, not the copy, so links added during the walk stay.
  std::erase_if(m_Parents, [&dropped](const std::weak_ptr<RQHashtable>& link) {
    const std::shared_ptr<RQHashtable> parent = link.lock();
    return parent == nullptr || std::find(dropped.begin(), dropped.end(), parent.get()) != dropped.end();
  });
  walk.pop_back();
}

bool RQHashtable::OnDaughterModified(RQHashtable& daughter, EState state, Walk& walk) {
  // A table already on this walk holds the daughter through a cycle: the news has been there.
  if (std::find(walk.begin(), walk.end(), this) != walk.end()) return true;
  const Value daughterValue(daughter.shared_from_this());
  // SetValue does not unlink a child whose entry it overwrites. The child's next change finds it
  // missing here, and false makes Modified drop the link.
  if (FindFirstKeyFor(daughterValue, true).IsNull()) return false;
  Modified(daughterValue, state, walk);
  // The state moves upward: if A holds T, R holds A and nothing holds R, a change in T marks T, A
  // and R, then A and T return to Clean and R keeps the state.
  daughter.Commit();
  return true;
}

// --- Reading ------------------------------------------------------------------------------------

Value RQHashtable::FindFirstKeyFor(const Value& value, bool seekInCollection) const {
  // A null result means no match. Each entry is compared as a whole first, then item by item if
  // seekInCollection is set.
  if (value.IsNull()) return Value();
  for (const ValueTable::Entry& entry : *this) {
    if (entry.value.IsNull()) continue;
    if (entry.value == value) return entry.key;
    if (!seekInCollection) continue;
    bool found = false;
    ForEachElement(entry.value,
                   [&](const Value& item) { found = found || (!item.IsNull() && item == value); });
    if (found) return entry.key;
  }
  return Value();
}

std::vector<std::shared_ptr<RQHashtable>> RQHashtable::Parents() const {
  std::vector<std::shared_ptr<RQHashtable>> parents;
  // Dead links are skipped here but stay in m_Parents until Modified next runs on this table.
  for (const std::weak_ptr<RQHashtable>& link : m_Parents)
    if (std::shared_ptr<RQHashtable> parent = link.lock()) parents.push_back(std::move(parent));
  return parents;
}

void RQHashtable::ReportWrongType(std::string_view wanted, const Value& stored, const Value& key) {
  const std::string storedType = stored.IsNull() ? std::string("null") : std::string(stored.FullTypeName());
  RQLog::Log(LogCategory::c_Error, "RQHashtable.GetValue<" + std::string(wanted) + "> differs from " +
                                       storedType + " for the key " + key.ToString());
}

}  // namespace RQTools
