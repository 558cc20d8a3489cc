#pragma once
// RQHashtable: a ValueTable that tracks whether it was modified and passes that news up to the tables
// that hold it, so that a change deep inside a tree of tables marks the root.
// Invariants: every operation of ValueTable is kept as it is; only SetValue (and a typed read that
// stores its default) runs the modification step. Parent links are weak (a child never keeps its
// parent alive) and are dropped at the next change once the parent no longer holds the child
// (directly or inside a list value). A change walk stops at a table already on its way, so a table
// holding itself, or a cycle, ends.
// Ownership: shared through Value by std::shared_ptr; a table can only be a parent while it is owned
// by a std::shared_ptr (std::make_shared, FromTable), since the link is a weak pointer to it. Main
// thread only.
// Failures: the typed read (GetValue) and the depth bound of the copy log on Error; everything else
// behaves as ValueTable does (a Null key raises std::invalid_argument).

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/system/SystemExtensions.h"

namespace RQTools {

class RQHashtable : public ValueTable, public std::enable_shared_from_this<RQHashtable> {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, RQHashtable)
  RQ_NESTED_ENUM(RQTools.RQHashtable, EState, std::int32_t, Updated = 0, Dirty = 1, Clean = 2)

  // The copy's nesting bound, as the serialisers'.
  static constexpr int c_MaxDepth = 256;

  // An empty table, Clean, whose default modified state is Dirty.
  RQHashtable() = default;
  RQHashtable(const RQHashtable&) = delete;
  RQHashtable& operator=(const RQHashtable&) = delete;
  ~RQHashtable() override = default;

  // A new T (RQHashtable or a derived table) holding every entry of `table` (none when it is null)
  // under its key, each value converted by T's CheckEntry: nested tables become RQHashtables linked
  // to their new parent, lists and arrays new lists. Clean; no parent is told. The copy goes at most
  // c_MaxDepth levels deep; a value below that is kept as it is, with a line.
  template <std::derived_from<RQHashtable> T = RQHashtable>
  static std::shared_ptr<T> FromTable(const ValueTable* table) {
    auto result = std::make_shared<T>();
    result->CopyEntries(table, 1);
    return result;
  }

  // --- Changing with tracking ---------------------------------------------------------------------
  // Stores the value as it is (no conversion) and runs the modification step with the default
  // modified state, or with `modifiedState`: this table takes the state and tells each parent, which
  // takes it, tells its own parents and commits the child, so the root ends modified and the tables
  // on the way up to it Clean.
  void SetValue(Value key, Value value);
  void SetValue(Value key, Value value, EState modifiedState);
  // State becomes Clean.
  virtual void Commit();

  // --- Reading ------------------------------------------------------------------------------------
  // The value of `key` when it is a T (T as SystemExtensions::Holds takes it, or
  // std::shared_ptr<RQHashtable>). A Null key, or a value of another type, logs on Error and gives
  // the default; a missing key stores a default that is not null (SetValue) and gives it.
  template <class T>
  T GetValue(const Value& key, T defaultValue);

  // The first key, in the table's order, whose value equals `value` or, with `seekInCollection`, is
  // a list or array holding an element equal to it; Null when there is none (and for a Null value).
  // Equality is Value's own: tables and lists by identity.
  Value FindFirstKeyFor(const Value& value, bool seekInCollection) const;

  // --- State --------------------------------------------------------------------------------------
  bool IsDirty() const noexcept { return m_State == EState::Dirty; }
  bool IsClean() const noexcept { return m_State == EState::Clean; }
  EState State() const noexcept { return m_State; }
  EState DefaultModifiedState() const noexcept { return m_DefaultModifiedState; }
  void SetDefaultModifiedState(EState state) noexcept { m_DefaultModifiedState = state; }
  // The parents still alive, in link order.
  std::vector<std::shared_ptr<RQHashtable>> Parents() const;

 protected:
  // The value to store for an entry taken over by the copy; the base converts entry.value with the
  // value check (nested tables, lists, arrays), at `depth` (1 for the copied table's own entries).
  virtual Value CheckEntry(const ValueTable::Entry& entry, int depth);
  // The value check of the copy: tables become linked RQHashtables, collections new lists.
  Value CheckBaseValueType(const Value& value, int depth);
  // The modification step with `value` the new value and `state` the state to take.
  void OnDatasModified(const Value& value, EState state);

 private:
  // The tables on the current change walk, innermost last.
  using Walk = std::vector<const RQHashtable*>;

  void CopyEntries(const ValueTable* table, int depth);
  void AddChild(RQHashtable& child);
  void Modified(const Value& value, EState state, Walk& walk);
  bool OnDaughterModified(RQHashtable& daughter, EState state, Walk& walk);
  bool HasParent(const RQHashtable& parent) const;
  static void ReportWrongType(std::string_view wanted, const Value& stored, const Value& key);

  std::vector<std::weak_ptr<RQHashtable>> m_Parents;
  EState m_State = EState::Clean;
  EState m_DefaultModifiedState = EState::Dirty;
};

template <class T>
T RQHashtable::GetValue(const Value& key, T defaultValue) {
  if (key.IsNull()) {
    RQLog::Log(LogCategory::c_Error, "RQHashtable.GetValue<T> has invalid null key");
    return defaultValue;
  }
  if (const Value* stored = Find(key)) {
    if constexpr (std::same_as<T, std::shared_ptr<RQHashtable>>) {
      ValueTable* table = stored->TryGetTable();
      if (auto* tracked = dynamic_cast<RQHashtable*>(table)) return tracked->shared_from_this();
      ReportWrongType(c_FullTypeName, *stored, key);
    } else {
      if (!stored->IsNull() && SystemExtensions::Holds<T>(*stored)) return SystemExtensions::As<T>(*stored);
      ReportWrongType(SystemExtensions::FullNameOf<T>(), *stored, key);
    }
    return defaultValue;
  }
  Value stored(defaultValue);
  if (!stored.IsNull()) SetValue(key, std::move(stored));
  return defaultValue;
}

}  // namespace RQTools
