#pragma once
// Value, ValueList, ValueTable: the dynamically typed values of saves, serialisers and messages. A
// Value holds one of the kinds of EValueKind (null, bool, integers of every width, float, double, a
// UTF-16 code unit, strings, vectors, arrays, a list, a table, an enumeration member, callables);
// ValueList is an ordered list of Values, ValueTable a key-to-value table that keeps insertion order.
// Invariants: a Value is at most 40 bytes; scalars, vectors, enumeration members and strings are held
// by value. Equality (also for table keys) is strict about kinds and consistent with std::hash<Value>
// (see operator==). Text forms never depend on the machine's locale.
// Ownership: arrays, lists, tables and callables are shared by reference, as in a managed language:
// copying a Value copies the reference. A reference to a held string or scalar lasts until the Value
// changes; a pointer to a shared object lasts while anything holds that object. Nothing is locked.
// Failures: a null pointer (or an empty std::function) gives the Null kind. Typed getters throw
// BadValueAccess, a std::bad_variant_access, on any other kind; the Try forms give nullopt or nullptr.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/math/Vector.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/BlockCache.h"
#include "toolkit/core/value/TaggedStorage.h"

namespace RQTools {

// The kind of a Value; the numbers follow the declaration order and are not a storage format.
// StringUtf16 is a string flagged to be stored as UTF-16; Action takes no argument, Action1 a Value.
RQ_ENUM(RQTools, EValueKind, std::uint8_t, Null, Bool, SByte, Byte, Short, UShort, Int, UInt, Long, ULong,
        Float, Double, Char, String, StringUtf16, Vector2, Vector3, ByteArray, IntArray, FloatArray, List,
        Table, Enum, Action, Action1)

class Value;
class ValueList;
class ValueTable;

// Thrown by the typed getters of Value when it holds another kind.
class BadValueAccess : public std::bad_variant_access {
 public:
  explicit BadValueAccess(std::string message) : m_Message(std::move(message)) {}
  const char* what() const noexcept override { return m_Message.c_str(); }

 private:
  std::string m_Message;
};

namespace ValueDetail {

template <class T>
concept CharacterType = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, char32_t>;

// Character types other than char16_t: refused, since neither a number nor a UTF-16 unit is meant.
template <class T>
concept OtherCharacterType = CharacterType<T> && !std::same_as<T, char16_t>;

// Integer types stored as a number kind (signed char and unsigned char are the 8-bit kinds).
template <class T>
concept PlainInteger = std::integral<T> && !std::same_as<T, bool> && !CharacterType<T>;

template <class T>
concept DerivedTable = std::derived_from<T, ValueTable> && !std::same_as<T, ValueTable>;

// Anything callable without arguments (lambdas, function pointers, std::function).
template <class T>
concept Callable = std::invocable<std::add_lvalue_reference_t<std::decay_t<T>>> &&
    !std::same_as<std::remove_cvref_t<T>, Value>;

// Anything callable with one Value (and not without arguments, which makes it a Callable).
template <class T>
concept Callable1 = !std::same_as<std::remove_cvref_t<T>, Value> && !Callable<T> &&
    std::invocable<std::add_lvalue_reference_t<std::decay_t<T>>, const Value&>;

// Destroys the elements last to first. A tree let go of this way frees its blocks in the reverse
// of the order a reader allocated them, so that the block cache, which gives back the last block
// freed first, hands the next tree the same blocks in the same order: its nodes lie as the first
// tree's did, in reading order, whatever the number of trees built before.
template <class Items>
void DestroyLastToFirst(Items& items) noexcept {
  while (!items.empty()) items.pop_back();
}

// The position of a kind's alternative in Value's storage.
constexpr std::size_t KindIndex(EValueKind kind) noexcept {
  return static_cast<std::size_t>(kind);
}

}  // namespace ValueDetail

class Value {
 public:
  using ByteArray = std::vector<std::uint8_t>;
  using IntArray = std::vector<std::int32_t>;
  using FloatArray = std::vector<float>;
  using ActionFunction = std::function<void()>;
  // An action taking one argument (a message's payload: a map to select, say).
  using ActionFunction1 = std::function<void(const Value&)>;

  // --- Construction (implicit from each held C++ type) ---

  Value() noexcept = default;
  Value(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)
  template <std::same_as<bool> T>    // not plain bool: a pointer must not turn into one
  Value(T value) noexcept            // NOLINT
      : m_Storage(std::in_place_index<ValueDetail::KindIndex(EValueKind::Bool)>, value) {}
  // Each integer type gives the kind of its size and signedness (long long is Long, ...).
  template <ValueDetail::PlainInteger T>
  Value(T value) noexcept {  // NOLINT
    EmplaceInteger(value);
  }
  Value(float value) noexcept
      : m_Storage(std::in_place_index<ValueDetail::KindIndex(EValueKind::Float)>, value) {}  // NOLINT
  Value(double value) noexcept
      : m_Storage(std::in_place_index<ValueDetail::KindIndex(EValueKind::Double)>, value) {}  // NOLINT
  Value(char16_t value) noexcept
      : m_Storage(std::in_place_index<ValueDetail::KindIndex(EValueKind::Char)>, value) {}  // NOLINT
  // Plain char and the other character types are refused: write a string, a char16_t or a number.
  template <ValueDetail::OtherCharacterType T>
  Value(T) = delete;
  Value(std::string value) noexcept  // NOLINT
      : m_Storage(std::in_place_index<ValueDetail::KindIndex(EValueKind::String)>, std::move(value)) {}
  Value(std::string_view value)  // NOLINT
      : m_Storage(std::in_place_index<ValueDetail::KindIndex(EValueKind::String)>, value) {}
  // A null pointer gives the Null kind.
  Value(const char* value);                // NOLINT
  Value(Platform::Vector2 value) noexcept  // NOLINT
      : m_Storage(std::in_place_index<ValueDetail::KindIndex(EValueKind::Vector2)>, value) {}
  Value(Platform::Vector3 value) noexcept  // NOLINT
      : m_Storage(std::in_place_index<ValueDetail::KindIndex(EValueKind::Vector3)>, value) {}
  // Arrays given by value are moved into a new shared array; shared ones are shared.
  Value(ByteArray value);                    // NOLINT
  Value(IntArray value);                     // NOLINT
  Value(FloatArray value);                   // NOLINT
  Value(std::shared_ptr<ByteArray> value);   // NOLINT
  Value(std::shared_ptr<IntArray> value);    // NOLINT
  Value(std::shared_ptr<FloatArray> value);  // NOLINT
  Value(std::shared_ptr<ValueList> value);   // NOLINT
  Value(std::shared_ptr<ValueTable> value);  // NOLINT
  // A table of a type derived from ValueTable.
  template <ValueDetail::DerivedTable T>
  Value(std::shared_ptr<T> table)  // NOLINT
      : Value(std::shared_ptr<ValueTable>(std::move(table))) {}
  template <IsRQEnum E>
  Value(E value) noexcept  // NOLINT
      : m_Storage(std::in_place_index<ValueDetail::KindIndex(EValueKind::Enum)>,
                  EnumMember{&EnumDetail::c_TypeInfo<E>, EnumDetail::Widen(value)}) {}
  // Any callable taking no argument; an empty std::function gives the Null kind.
  template <ValueDetail::Callable F>
  Value(F&& function) {  // NOLINT
    EmplaceAction(ActionFunction(std::forward<F>(function)));
  }
  // Any callable taking one Value; an empty std::function gives the Null kind.
  template <ValueDetail::Callable1 F>
  Value(F&& function) {  // NOLINT
    EmplaceAction1(ActionFunction1(std::forward<F>(function)));
  }

  // Text flagged to be stored as UTF-16 by the binary format; it equals the plain string.
  static Value StringUtf16(std::string text);
  static Value NewList();
  static Value NewList(ValueList items);
  static Value NewTable();
  static Value NewTable(ValueTable entries);
  // An enumeration member known only at run time (a null type throws std::invalid_argument).
  static Value FromEnum(EnumType type, std::int64_t value);

  // --- Kind ---

  EValueKind Kind() const noexcept { return static_cast<EValueKind>(m_Storage.index()); }
  bool IsNull() const noexcept { return Kind() == EValueKind::Null; }
  // String or StringUtf16.
  bool IsString() const noexcept { return Kind() == EValueKind::String || Kind() == EValueKind::StringUtf16; }
  bool IsStringUtf16() const noexcept { return Kind() == EValueKind::StringUtf16; }

  // True when the value holds a T: bool, an integer type of the exact kind, float, double,
  // char16_t, std::string (String or StringUtf16), Platform::Vector2/Vector3, ByteArray,
  // IntArray, FloatArray, ValueList, ValueTable, ActionFunction, ActionFunction1, or a member of enumeration T.
  template <class T>
  bool Is() const noexcept;

  // --- Typed access (throwing BadValueAccess on another kind) ---
  // Strict about the kind: no numeric conversion (an Int is not read as a Long or a Float).

  // For bool, integers, float, double, char16_t, vectors, enumerations (of exactly that
  // enumeration) and std::string (giving a const reference to the text).
  template <class T>
  decltype(auto) As() const;
  const std::string& AsString() const;  // String or StringUtf16
  const std::shared_ptr<ValueList>& AsList() const;
  const std::shared_ptr<ValueTable>& AsTable() const;
  const std::shared_ptr<ByteArray>& AsByteArray() const;
  const std::shared_ptr<IntArray>& AsIntArray() const;
  const std::shared_ptr<FloatArray>& AsFloatArray() const;
  const ActionFunction& AsAction() const;
  const ActionFunction1& AsAction1() const;

  // --- Access without throwing ---

  // The same types as As<T>, except std::string.
  template <class T>
  std::optional<T> TryAs() const noexcept;
  const std::string* TryGetString() const noexcept;
  ValueList* TryGetList() const noexcept;
  ValueTable* TryGetTable() const noexcept;
  ByteArray* TryGetByteArray() const noexcept;
  IntArray* TryGetIntArray() const noexcept;
  FloatArray* TryGetFloatArray() const noexcept;
  const ActionFunction* TryGetAction() const noexcept;
  const ActionFunction1* TryGetAction1() const noexcept;

  // --- Enumeration members ---

  // The member's enumeration; the null handle for any other kind.
  EnumType GetEnumType() const noexcept;
  // The member's value and name (empty when the value is no member); throw on another kind.
  std::int64_t EnumValue() const;
  std::string_view EnumMemberName() const;

  // --- Text ---

  // Null "", Bool "True"/"False", integers in decimal, Float 7 and Double 15 significant digits,
  // Char and strings as their text, vectors "(1.0, 2.5)" with one decimal per component, arrays,
  // lists and tables their full type name ("System.Collections.ArrayList"), an enumeration
  // member its name (its number when it is no member), a callable "Action" ("Action`1" when it
  // takes an argument).
  std::string ToString() const;
  // The held type's name as a managed runtime would give it: "Int32", "Single", "Byte[]",
  // "ArrayList", "Hashtable" (or a derived table's own name), the enumeration's name, ...;
  // "<null>" for Null.
  std::string_view TypeName() const noexcept;
  // The same with its namespace: "System.Int32", "Platform.Vector2", "RQTools.StringUtf16",
  // "System.Collections.Hashtable", the enumeration's full name, "System.Action",
  // "System.Action`1"; "<null>".
  std::string_view FullTypeName() const noexcept;
  // The type name of a kind in general ("Enum" for enumeration members).
  static std::string_view KindTypeName(EValueKind kind) noexcept;
  static std::string_view KindFullTypeName(EValueKind kind) noexcept;

  // --- Equality ---
  // Equality (also for table keys), consistent with Hash and std::hash<Value>:
  //   * kinds must match: Int 1, Long 1 and Float 1 are three different values;
  //   * except that String and StringUtf16 compare by their text ("a" equals StringUtf16 "a");
  //   * floats and doubles (also vector components): NaN equals NaN, 0.0 equals -0.0;
  //   * arrays, lists, tables and callables compare by identity (the same shared object);
  //   * enumeration members compare by enumeration and value: members of different
  //     enumerations are never equal, even with the same number.

  friend bool operator==(const Value& a, const Value& b) noexcept;
  std::size_t Hash() const noexcept;

 private:
  struct Utf16Text {
    std::string text;
  };
  struct EnumMember {
    const EnumTypeInfo* type;
    std::int64_t value;
  };
  // Alternatives in the order of EValueKind, so that index() is the kind.
  using Storage =
      ValueDetail::TaggedStorage<std::monostate, bool, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t,
                   std::uint32_t, std::int64_t, std::uint64_t, float, double, char16_t, std::string,
                   Utf16Text, Platform::Vector2, Platform::Vector3, std::shared_ptr<ByteArray>,
                   std::shared_ptr<IntArray>, std::shared_ptr<FloatArray>, std::shared_ptr<ValueList>,
                   std::shared_ptr<ValueTable>, EnumMember, std::shared_ptr<const ActionFunction>,
                   std::shared_ptr<const ActionFunction1>>;

  template <class T>
  static constexpr EValueKind IntegerKind() noexcept {
    if constexpr (sizeof(T) == 1) return std::is_signed_v<T> ? EValueKind::SByte : EValueKind::Byte;
    if constexpr (sizeof(T) == 2) return std::is_signed_v<T> ? EValueKind::Short : EValueKind::UShort;
    if constexpr (sizeof(T) == 4) return std::is_signed_v<T> ? EValueKind::Int : EValueKind::UInt;
    if constexpr (sizeof(T) == 8) return std::is_signed_v<T> ? EValueKind::Long : EValueKind::ULong;
    return EValueKind::Null;
  }

  // The kind that holds a T (String for std::string; Null for a type no kind holds).
  template <class T>
  static constexpr EValueKind KindOf() noexcept;

  template <class T>
  void EmplaceInteger(T value) noexcept {
    constexpr EValueKind kind = IntegerKind<T>();
    static_assert(ValueDetail::KindIndex(kind) != 0, "integer types wider than 64 bits are not held");
    using Stored = ValueDetail::Alternative<ValueDetail::KindIndex(kind), Storage>;
    m_Storage.template emplace<ValueDetail::KindIndex(kind)>(static_cast<Stored>(value));
  }
  void EmplaceAction(ActionFunction function);
  void EmplaceAction1(ActionFunction1 function);

  [[noreturn]] void ThrowWrongKind(std::string_view expected) const;
  template <EValueKind K>
  const auto& Get() const {
    if (m_Storage.index() != ValueDetail::KindIndex(K)) ThrowWrongKind(KindTypeName(K));
    return *ValueDetail::GetIf<ValueDetail::KindIndex(K)>(&m_Storage);
  }

  Storage m_Storage;
};

static_assert(sizeof(Value) <= 40, "Value must stay small");

}  // namespace RQTools

template <>
struct std::hash<RQTools::Value> {
  std::size_t operator()(const RQTools::Value& value) const noexcept { return value.Hash(); }
};

namespace RQTools {

// ---------------------------------------------------------------------------------------------
// ValueList
// ---------------------------------------------------------------------------------------------

// An ordered list of Values (the managed runtime's ArrayList). Indexing is checked: an index out
// of range throws std::out_of_range. Shared through Value by std::shared_ptr.
class ValueList final {
  RQ_TYPE_NAME(System.Collections, ArrayList)

 public:
  // The elements; short lists' storage comes from the block cache.
  using ItemList = std::vector<Value, CachedAllocator<Value>>;
  using iterator = ItemList::iterator;
  using const_iterator = ItemList::const_iterator;

  ValueList() = default;
  ValueList(std::initializer_list<Value> items) : m_Items(items) {}
  explicit ValueList(ItemList items) noexcept : m_Items(std::move(items)) {}
  explicit ValueList(std::vector<Value> items)
      : m_Items(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())) {}
  ValueList(const ValueList&) = default;
  ValueList(ValueList&&) noexcept = default;
  ValueList& operator=(const ValueList&) = default;
  ValueList& operator=(ValueList&&) noexcept = default;
  ~ValueList() { ValueDetail::DestroyLastToFirst(m_Items); }

  std::size_t Count() const noexcept { return m_Items.size(); }
  bool Empty() const noexcept { return m_Items.empty(); }

  Value& operator[](std::size_t index) { return m_Items.at(index); }
  const Value& operator[](std::size_t index) const { return m_Items.at(index); }

  void Add(Value value) { m_Items.push_back(std::move(value)); }
  // index may equal Count (appends).
  void Insert(std::size_t index, Value value);
  void RemoveAt(std::size_t index);
  // Removes the first element equal to `value`; false when there is none.
  bool Remove(const Value& value);
  void Clear() noexcept { ValueDetail::DestroyLastToFirst(m_Items); }
  void Reserve(std::size_t capacity) { m_Items.reserve(capacity); }

  std::optional<std::size_t> IndexOf(const Value& value) const noexcept;
  bool Contains(const Value& value) const noexcept { return IndexOf(value).has_value(); }

  iterator begin() noexcept { return m_Items.begin(); }
  iterator end() noexcept { return m_Items.end(); }
  const_iterator begin() const noexcept { return m_Items.begin(); }
  const_iterator end() const noexcept { return m_Items.end(); }
  ItemList& Items() noexcept { return m_Items; }
  const ItemList& Items() const noexcept { return m_Items; }

 private:
  ItemList m_Items;
};

// ---------------------------------------------------------------------------------------------
// ValueTable
// ---------------------------------------------------------------------------------------------

// A key-to-value table (the managed runtime's Hashtable) that keeps insertion order.
//
// - Keys are Values compared as described at the top; a Null key is refused
//   (std::invalid_argument). Values may be Null.
// - Iteration, Keys() and Values() follow insertion order. Set on a present key replaces the
//   value in place; Remove keeps the order of the others. Any change invalidates iterators.
// - Look-up, Set and Add are average O(1); Remove is O(n). At most c_MaxCount entries
//   (std::length_error beyond).
// - Derived tables (a change-tracking table, say) override the virtual mutators (none of them calls
//   another, so a wrapper sees each change once) and give their own names with RQ_DYNAMIC_TYPE_NAME.
//
// The entries live in one vector in insertion order. A table of up to c_LinearLimit entries finds
// its keys by scanning them; a larger one keeps an index: a power-of-two array of slots, each the
// key's 32-bit hash and 1 + the entry's position (0: free), filled by linear probing to at most
// half, so that a probe always ends on a free slot. Once built, the index lives until Clear().
class ValueTable {
  RQ_TYPE_NAME(System.Collections, Hashtable)

 public:
  struct Entry {
    Entry() = default;
    // Each part is built from its argument in place (an argument that converts to a Value is
    // converted straight into the part).
    template <class K, class V>
      requires std::constructible_from<Value, K> && std::constructible_from<Value, V>
    Entry(K&& k, V&& v) : key(std::forward<K>(k)), value(std::forward<V>(v)) {}

    Value key;
    Value value;
  };
  // The entries in insertion order; small tables' storage comes from the block cache.
  using EntryList = std::vector<Entry, CachedAllocator<Entry>>;
  using const_iterator = EntryList::const_iterator;

  static constexpr std::size_t c_LinearLimit = 8;
  static constexpr std::size_t c_MaxCount = 0x7FFFFFFF;

  ValueTable() = default;
  // Adds each entry in turn: a repeated key throws std::invalid_argument.
  ValueTable(std::initializer_list<Entry> entries);
  // Takes the entries in their order, as Set would add them one by one: a repeated key keeps its
  // first place and takes the last value. Readers build a table this way in one step.
  explicit ValueTable(EntryList entries);
  // The same with each key's hash given, keyHashes[i] being TextKeyHash of entries[i]'s key, so
  // that a reader that hashed its string keys while they were at hand builds the index without
  // reading the entries again (only keys of equal hash are compared). The keys must be strings;
  // std::invalid_argument when the counts differ.
  ValueTable(EntryList entries, std::span<const std::uint32_t> keyHashes);
  ValueTable(const ValueTable&) = default;
  ValueTable(ValueTable&& other) noexcept;
  ValueTable& operator=(const ValueTable&) = default;
  ValueTable& operator=(ValueTable&& other) noexcept;
  virtual ~ValueTable() { ValueDetail::DestroyLastToFirst(m_Entries); }

  virtual std::string_view DynamicTypeName() const noexcept { return c_TypeName; }
  virtual std::string_view DynamicFullTypeName() const noexcept { return c_FullTypeName; }

  // --- Reading ---

  std::size_t Count() const noexcept { return m_Entries.size(); }
  bool Empty() const noexcept { return m_Entries.empty(); }
  bool Contains(const Value& key) const { return Find(key) != nullptr; }
  // The value of the key; nullptr when absent.
  const Value* Find(const Value& key) const;
  // The value of the key; a Null value when absent (as the managed indexer gives null).
  const Value& Get(const Value& key) const;
  // Copies the value of the key into `value`; false (and `value` unchanged) when absent.
  bool TryGet(const Value& key, Value& value) const;
  // The entry at a position in insertion order (std::out_of_range past the end).
  const Entry& EntryAt(std::size_t index) const { return m_Entries.at(index); }
  std::vector<Value> Keys() const;
  std::vector<Value> Values() const;

  const_iterator begin() const noexcept { return m_Entries.begin(); }
  const_iterator end() const noexcept { return m_Entries.end(); }

  // --- Changing ---

  // Adds the key, or replaces its value where it stands.
  virtual void Set(Value key, Value value);
  // Adds the key; throws std::invalid_argument when it is already present.
  virtual void Add(Value key, Value value);
  // Removes the key; false when it was absent.
  virtual bool Remove(const Value& key);
  virtual void Clear() noexcept;
  // Makes room for `count` entries in all, so that adding up to that many allocates nothing.
  // Not a change: the entries stay as they are.
  void Reserve(std::size_t count);

  // The hash the index keeps for a string key of this text.
  static std::uint32_t TextKeyHash(std::string_view text) noexcept;

 private:
  struct Slot {
    std::uint32_t hash;
    std::uint32_t position;  // 1 + the entry's position; 0 for a free slot
  };
  // Where a key is, or where it would go: `entry` is its position (Count() when absent), `slot`
  // its index slot (the free slot that ends the probe when absent; unused without an index).
  // Sixteen bytes, so that it travels in registers.
  struct Place {
    std::uint32_t entry;
    std::uint32_t slot;
    std::uint32_t hash;
    bool hashed;  // `hash` is set (always with an index)
  };

  Place Locate(const Value& key) const noexcept;
  void Append(Value&& key, Value&& value, Place place);
  // Rebuilds the index with room for `count` entries (at least twice as many slots).
  void Reindex(std::size_t count);
  // Indexes entries taken as they stand; false (the index left incomplete) at a repeated key.
  // With `hashes` (one per entry) the keys are read only where two hashes are equal.
  bool IndexTaken(const std::uint32_t* hashes = nullptr);
  // Fills the table from taken entries that hold a repeated key, as Set would one by one.
  void TakeRepeated(EntryList taken);
  static std::size_t SlotsFor(std::size_t count) noexcept;
  // The first free slot of the probe run that starts at the hash's home (the index is never full).
  static std::size_t FreeSlot(const std::vector<Slot>& slots, std::uint32_t hash) noexcept;
  static std::uint32_t KeyHash(const Value& key) noexcept;
  void Unlink(std::size_t slot) noexcept;
  void Renumber(std::size_t removed) noexcept;

  EntryList m_Entries;  // insertion order
  std::vector<Slot> m_Slots;     // the index; empty while the table scans (see above)
};

// ---------------------------------------------------------------------------------------------
// Value templates
// ---------------------------------------------------------------------------------------------

template <class T>
constexpr EValueKind Value::KindOf() noexcept {
  if constexpr (std::same_as<T, bool>)
    return EValueKind::Bool;
  else if constexpr (ValueDetail::PlainInteger<T>)
    return IntegerKind<T>();
  else if constexpr (std::same_as<T, float>)
    return EValueKind::Float;
  else if constexpr (std::same_as<T, double>)
    return EValueKind::Double;
  else if constexpr (std::same_as<T, char16_t>)
    return EValueKind::Char;
  else if constexpr (std::same_as<T, std::string>)
    return EValueKind::String;
  else if constexpr (std::same_as<T, Platform::Vector2>)
    return EValueKind::Vector2;
  else if constexpr (std::same_as<T, Platform::Vector3>)
    return EValueKind::Vector3;
  else if constexpr (std::same_as<T, ByteArray>)
    return EValueKind::ByteArray;
  else if constexpr (std::same_as<T, IntArray>)
    return EValueKind::IntArray;
  else if constexpr (std::same_as<T, FloatArray>)
    return EValueKind::FloatArray;
  else if constexpr (std::same_as<T, ValueList>)
    return EValueKind::List;
  else if constexpr (std::same_as<T, ValueTable>)
    return EValueKind::Table;
  else if constexpr (IsRQEnum<T>)
    return EValueKind::Enum;
  else if constexpr (std::same_as<T, ActionFunction>)
    return EValueKind::Action;
  else if constexpr (std::same_as<T, ActionFunction1>)
    return EValueKind::Action1;
  else
    return EValueKind::Null;
}

template <class T>
bool Value::Is() const noexcept {
  constexpr EValueKind kind = KindOf<T>();
  static_assert(kind != EValueKind::Null, "no Value kind holds this type");
  if constexpr (kind == EValueKind::String) {
    return IsString();
  } else if constexpr (kind == EValueKind::Enum) {
    const auto* member = ValueDetail::GetIf<ValueDetail::KindIndex(EValueKind::Enum)>(&m_Storage);
    return member != nullptr && member->type == &EnumDetail::c_TypeInfo<T>;
  } else {
    return m_Storage.index() == ValueDetail::KindIndex(kind);
  }
}

template <class T>
decltype(auto) Value::As() const {
  constexpr EValueKind kind = KindOf<T>();
  if constexpr (kind == EValueKind::String) {
    return AsString();
  } else if constexpr (kind == EValueKind::Enum) {
    if (!Is<T>()) ThrowWrongKind(EnumTypeName<T>());
    return static_cast<T>(
        static_cast<std::underlying_type_t<T>>(ValueDetail::GetIf<ValueDetail::KindIndex(kind)>(&m_Storage)->value));
  } else {
    static_assert(kind != EValueKind::Null &&
                      ValueDetail::KindIndex(kind) <= ValueDetail::KindIndex(EValueKind::Vector3),
                  "As<T> reads scalars, vectors, strings and enumeration members; use AsList() and the like");
    return static_cast<T>(Get<kind>());
  }
}

template <class T>
std::optional<T> Value::TryAs() const noexcept {
  constexpr EValueKind kind = KindOf<T>();
  static_assert(kind != EValueKind::String, "use TryGetString()");
  if constexpr (kind == EValueKind::Enum) {
    if (!Is<T>()) return std::nullopt;
    return static_cast<T>(
        static_cast<std::underlying_type_t<T>>(ValueDetail::GetIf<ValueDetail::KindIndex(kind)>(&m_Storage)->value));
  } else {
    static_assert(kind != EValueKind::Null &&
                      ValueDetail::KindIndex(kind) <= ValueDetail::KindIndex(EValueKind::Vector3),
                  "TryAs<T> reads scalars, vectors and enumeration members; use TryGetList() and the like");
    const auto* stored = ValueDetail::GetIf<ValueDetail::KindIndex(kind)>(&m_Storage);
    if (stored == nullptr) return std::nullopt;
    return static_cast<T>(*stored);
  }
}

}  // namespace RQTools
