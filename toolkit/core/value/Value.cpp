/*
 * Implements a tagged value whose storage index is its kind, plus the list and the
 * insertion-ordered hash table built on it. Constructors place data under one kind, and getters,
 * naming, text, equality and hashing all branch on that kind. Equality and hashing must change
 * together, because the table finds its keys through both. In the table, Locate gives a Place that
 * Set, Add and the constructors hand on to Append while nothing has changed in between. Remove
 * frees the index slot, erases the entry and then renumbers the rest, so that slots and entries
 * agree again.
 */
#include "toolkit/core/value/Value.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "toolkit/core/value/NumberText.h"
#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {
namespace {

using ValueDetail::KindIndex;

// Both views point at string literals, so names handed out by KindTypeName and KindFullTypeName
// stay valid for the whole run.
struct KindNames {
  std::string_view name;
  std::string_view fullName;
};

// Indexed by the number of the kind, so the rows must keep the order of EValueKind: Int is 6 and
// finds "Int32". A kind inserted in the middle of the enumeration needs its row at the same place,
// or every later kind takes its neighbour's name.
constexpr std::array<KindNames, EnumCount<EValueKind>()> c_KindNames{{
    {"<null>", "<null>"},
    {"Boolean", "System.Boolean"},
    {"SByte", "System.SByte"},
    {"Byte", "System.Byte"},
    {"Int16", "System.Int16"},
    {"UInt16", "System.UInt16"},
    {"Int32", "System.Int32"},
    {"UInt32", "System.UInt32"},
    {"Int64", "System.Int64"},
    {"UInt64", "System.UInt64"},
    {"Single", "System.Single"},
    {"Double", "System.Double"},
    {"Char", "System.Char"},
    {"String", "System.String"},
    {"StringUtf16", "RQTools.StringUtf16"},
    {"Vector2", "Platform.Vector2"},
    {"Vector3", "Platform.Vector3"},
    {"Byte[]", "System.Byte[]"},
    {"Int32[]", "System.Int32[]"},
    {"Single[]", "System.Single[]"},
    {"ArrayList", "System.Collections.ArrayList"},
    {"Hashtable", "System.Collections.Hashtable"},
    {"Enum", "System.Enum"},
    {"Action", "System.Action"},
    {"Action`1", "System.Action`1"},
}};

// Floating-point equality of a managed runtime's Equals: NaN equals NaN, 0.0 equals -0.0.
template <class F>
bool SameFloat(F a, F b) noexcept {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// The bits hashed for a float, agreeing with SameFloat.
template <class F>
std::uint64_t FloatBits(F value) noexcept {
  // NaNs have many bit patterns but count as equal, so they all hash as this one.
  if (std::isnan(value)) return 0x7FF8000000000000ull;
  // The comparison holds for -0.0 too, whose bits differ from those of 0.0 although the two are
  // equal.
  if (value == F(0)) return 0;
  // Widening a float to double is exact, so different floats keep different bits here.
  return std::bit_cast<std::uint64_t>(static_cast<double>(value));
}

// A 64-bit finaliser (splitmix64), so that small integers spread over the buckets.
std::uint64_t Mix(std::uint64_t x) noexcept {
  // Unsigned arithmetic wraps by definition. Each step can be undone (the multipliers are odd), so
  // two different inputs never give the same result.
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The value is mixed before it meets the seed, which makes the order count: the vectors (1, 2) and
// (2, 1) do not simply cancel to the same hash.
std::uint64_t Combine(std::uint64_t seed, std::uint64_t value) noexcept {
  return Mix(seed ^ Mix(value));
}

// Copying through memcpy permits an unaligned address. The word has the machine's byte order, so
// hashes built from it are for use in memory and not for a file.
std::uint64_t Load64(const char* p) noexcept {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// The result is widened to 64 bits so that HashText can shift it up by 32 without losing it.
std::uint64_t Load32(const char* p) noexcept {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

// A string's hash, eight bytes a round (the length seeds it, so the overlapping reads of the last
// bytes stay distinct), finished by Mix. Far quicker than a byte-wise hash on the short keys of
// tables; not meant to resist chosen collisions.
std::uint64_t HashText(std::string_view text) noexcept {
  const char* p = text.data();
  std::size_t left = text.size();
  // The length must take part: the tail of "a" and that of "aa" both read as three times the same
  // byte, and only this seed separates them.
  std::uint64_t h = 0x243F6A8885A308D3ull ^ (static_cast<std::uint64_t>(left) * 0x9E3779B97F4A7C15ull);
  // The multiplication carries differences towards the high bits, and the shift brings them back
  // down for the next round.
  const auto round = [&h](std::uint64_t word) {
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  };
  // Stopping at 8 rather than 0 leaves 1 to 8 bytes for the tail of any text that is not empty. A
  // text of 20 bytes takes two rounds here and leaves 4; one of 16 takes one and leaves 8.
  for (; left > 8; left -= 8, p += 8)
    round(Load64(p));
  if (left >= 4) {
    // The first four and last four of the remaining 4 to 8 bytes cover them all: with 6 left,
    // bytes 0 to 3 and 2 to 5 are read, and nothing past the end.
    round(Load32(p) | (Load32(p + left - 4) << 32));
  } else if (left > 0) {
    // Going through unsigned char keeps a byte above 127 from being sign-extended over the other
    // two.
    const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
    // The first, middle and last byte cover lengths 1 to 3: length 2 reads bytes 0, 1, 1 and
    // length 3 reads 0, 1, 2. An empty text does no round and touches no memory.
    round(byte(0) | (byte(left / 2) << 8) | (byte(left - 1) << 16));
  }
  return Mix(h);
}

// Equal texts; those up to 16 bytes by two overlapping loads (within the text) instead of a call.
bool SameText(const std::string& a, const std::string& b) noexcept {
  const std::size_t size = a.size();
  if (size != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  // For 11 bytes the loads cover bytes 0 to 7 and 3 to 10. The lower bound matters, since a
  // shorter text would be read past its end.
  if (size >= 8 && size <= 16) return Load64(x) == Load64(y) && Load64(x + size - 8) == Load64(y + size - 8);
  if (size >= 4 && size < 8) return Load32(x) == Load32(y) && Load32(x + size - 4) == Load32(y + size - 4);
  // Sizes 0 to 3 are left here, too short for a four-byte load. Past this block, only sizes above
  // 16 reach memcmp.
  if (size < 4) {
    for (std::size_t i = 0; i < size; ++i)
      if (x[i] != y[i]) return false;
    return true;
  }
  return std::memcmp(x, y, size) == 0;
}

// Key equality as operator== gives it, with the common string keys compared directly.
bool SameKey(const Value& a, const Value& b) noexcept {
  if (const std::string* left = a.TryGetString()) {
    const std::string* right = b.TryGetString();
    return right != nullptr && SameText(*left, *right);
  }
  // The left key is no string here; should the right one be a string, operator== sees different
  // kinds and gives false.
  return a == b;
}

std::string VectorText(std::initializer_list<float> components) {
  std::string out = "(";
  bool first = true;
  for (const float c : components) {
    if (!first) out += ", ";
    out += FixedText(static_cast<double>(c), 1);
    first = false;
  }
  out += ')';
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Value: construction
// ---------------------------------------------------------------------------------------------

Value::Value(const char* value) {
  if (value != nullptr) m_Storage.emplace<KindIndex(EValueKind::String)>(value);
}

// An empty array still gives the ByteArray kind, unlike a null shared pointer, which gives Null.
Value::Value(ByteArray value)
    : m_Storage(std::in_place_index<KindIndex(EValueKind::ByteArray)>,
                std::make_shared<ByteArray>(std::move(value))) {}

Value::Value(IntArray value)
    : m_Storage(std::in_place_index<KindIndex(EValueKind::IntArray)>,
                std::make_shared<IntArray>(std::move(value))) {}

Value::Value(FloatArray value)
    : m_Storage(std::in_place_index<KindIndex(EValueKind::FloatArray)>,
                std::make_shared<FloatArray>(std::move(value))) {}

// With a null pointer the storage keeps its default, Null, so code that finds the ByteArray kind
// set here can rely on an array being behind it. The four constructors below follow the same rule.
Value::Value(std::shared_ptr<ByteArray> value) {
  if (value) m_Storage.emplace<KindIndex(EValueKind::ByteArray)>(std::move(value));
}

Value::Value(std::shared_ptr<IntArray> value) {
  if (value) m_Storage.emplace<KindIndex(EValueKind::IntArray)>(std::move(value));
}

Value::Value(std::shared_ptr<FloatArray> value) {
  if (value) m_Storage.emplace<KindIndex(EValueKind::FloatArray)>(std::move(value));
}

Value::Value(std::shared_ptr<ValueList> value) {
  if (value) m_Storage.emplace<KindIndex(EValueKind::List)>(std::move(value));
}

Value::Value(std::shared_ptr<ValueTable> value) {
  if (value) m_Storage.emplace<KindIndex(EValueKind::Table)>(std::move(value));
}

// The callable is kept once behind a shared pointer to const, so copies of the Value share it
// together with whatever it captured. AsAction dereferences that pointer without a check, which is
// why an empty function must not reach the storage.
void Value::EmplaceAction(ActionFunction function) {
  if (function)
    m_Storage.emplace<KindIndex(EValueKind::Action)>(
        std::make_shared<const ActionFunction>(std::move(function)));
}

void Value::EmplaceAction1(ActionFunction1 function) {
  if (function)
    m_Storage.emplace<KindIndex(EValueKind::Action1)>(
        std::make_shared<const ActionFunction1>(std::move(function)));
}

// The text is not converted: it stays in the encoding it came in, and the separate wrapper type
// alone gives it another kind than String.
Value Value::StringUtf16(std::string text) {
  Value v;
  v.m_Storage.emplace<KindIndex(EValueKind::StringUtf16)>(Utf16Text{std::move(text)});
  return v;
}

// Each call makes a new object, and lists compare by identity, so two results of this call are
// unequal although both are empty.
Value Value::NewList() {
  return Value(std::make_shared<ValueList>());
}

Value Value::NewList(ValueList items) {
  return Value(std::make_shared<ValueList>(std::move(items)));
}

Value Value::NewTable() {
  return Value(std::make_shared<ValueTable>());
}

Value Value::NewTable(ValueTable entries) {
  return Value(std::make_shared<ValueTable>(std::move(entries)));
}

// The number is not checked against the enumeration's members. Only a pointer to the type
// information is kept, so that information must outlive the Value and its copies.
Value Value::FromEnum(EnumType type, std::int64_t value) {
  if (type.IsNull()) throw std::invalid_argument("Value::FromEnum: null enumeration type");
  Value v;
  v.m_Storage.emplace<KindIndex(EValueKind::Enum)>(EnumMember{type.Info(), value});
  return v;
}

// ---------------------------------------------------------------------------------------------
// Value: access
// ---------------------------------------------------------------------------------------------

void Value::ThrowWrongKind(std::string_view expected) const {
  // Reading an Int as a string gives "Value: Int32 was read as String". TypeName supplies the
  // actual side, so an enumeration member or derived table appears under its own name.
  std::string message = "Value: ";
  message += TypeName();
  message += " was read as ";
  message += expected;
  throw BadValueAccess(std::move(message));
}

const std::string& Value::AsString() const {
  // This does not go through Get, which accepts one kind, because two kinds hold text.
  // ThrowWrongKind does not return, so no return statement follows it.
  if (const std::string* text = TryGetString()) return *text;
  ThrowWrongKind(KindTypeName(EValueKind::String));
}

// The reference is to the pointer inside this Value; copy the pointer to keep the list beyond a
// change of the Value.
const std::shared_ptr<ValueList>& Value::AsList() const {
  return Get<EValueKind::List>();
}
const std::shared_ptr<ValueTable>& Value::AsTable() const {
  return Get<EValueKind::Table>();
}
const std::shared_ptr<Value::ByteArray>& Value::AsByteArray() const {
  return Get<EValueKind::ByteArray>();
}
const std::shared_ptr<Value::IntArray>& Value::AsIntArray() const {
  return Get<EValueKind::IntArray>();
}
const std::shared_ptr<Value::FloatArray>& Value::AsFloatArray() const {
  return Get<EValueKind::FloatArray>();
}
const Value::ActionFunction& Value::AsAction() const {
  return *Get<EValueKind::Action>();
}

const Value::ActionFunction1& Value::AsAction1() const {
  return *Get<EValueKind::Action1>();
}

const std::string* Value::TryGetString() const noexcept {
  // Either way the pointer leads into this Value's own storage, not to a shared object, so
  // assigning to the Value invalidates it.
  if (const auto* text = ValueDetail::GetIf<KindIndex(EValueKind::String)>(&m_Storage)) return text;
  if (const auto* wrapped = ValueDetail::GetIf<KindIndex(EValueKind::StringUtf16)>(&m_Storage))
    return &wrapped->text;
  return nullptr;
}

namespace {
// Folds two levels into one: GetIf gives a null pointer on another kind, and otherwise the address
// of the shared pointer inside the Value. The result owns nothing.
template <class T, class Ptr>
T* Raw(const Ptr* ptr) noexcept {
  return ptr != nullptr ? ptr->get() : nullptr;
}
}  // namespace

// A const Value still gives a list that can be changed, since constness covers the reference held
// and not the object shared through it.
ValueList* Value::TryGetList() const noexcept {
  return Raw<ValueList>(ValueDetail::GetIf<KindIndex(EValueKind::List)>(&m_Storage));
}
ValueTable* Value::TryGetTable() const noexcept {
  return Raw<ValueTable>(ValueDetail::GetIf<KindIndex(EValueKind::Table)>(&m_Storage));
}
Value::ByteArray* Value::TryGetByteArray() const noexcept {
  return Raw<ByteArray>(ValueDetail::GetIf<KindIndex(EValueKind::ByteArray)>(&m_Storage));
}
Value::IntArray* Value::TryGetIntArray() const noexcept {
  return Raw<IntArray>(ValueDetail::GetIf<KindIndex(EValueKind::IntArray)>(&m_Storage));
}
Value::FloatArray* Value::TryGetFloatArray() const noexcept {
  return Raw<FloatArray>(ValueDetail::GetIf<KindIndex(EValueKind::FloatArray)>(&m_Storage));
}
const Value::ActionFunction* Value::TryGetAction() const noexcept {
  const auto* action = ValueDetail::GetIf<KindIndex(EValueKind::Action)>(&m_Storage);
  return action != nullptr ? action->get() : nullptr;
}
const Value::ActionFunction1* Value::TryGetAction1() const noexcept {
  const auto* action = ValueDetail::GetIf<KindIndex(EValueKind::Action1)>(&m_Storage);
  return action != nullptr ? action->get() : nullptr;
}

EnumType Value::GetEnumType() const noexcept {
  const auto* member = ValueDetail::GetIf<KindIndex(EValueKind::Enum)>(&m_Storage);
  return member != nullptr ? EnumType::FromInfo(member->type) : EnumType();
}

std::int64_t Value::EnumValue() const {
  return Get<EValueKind::Enum>().value;
}

std::string_view Value::EnumMemberName() const {
  const EnumMember& member = Get<EValueKind::Enum>();
  return EnumType::FromInfo(member.type).MemberName(member.value);
}

// ---------------------------------------------------------------------------------------------
// Value: text
// ---------------------------------------------------------------------------------------------

std::string_view Value::KindTypeName(EValueKind kind) noexcept {
  // A number outside the enumeration, such as one cast from 25 or more, gives an empty view
  // instead of a read past the table.
  const auto index = static_cast<std::size_t>(kind);
  return index < c_KindNames.size() ? c_KindNames[index].name : std::string_view();
}

std::string_view Value::KindFullTypeName(EValueKind kind) noexcept {
  const auto index = static_cast<std::size_t>(kind);
  return index < c_KindNames.size() ? c_KindNames[index].fullName : std::string_view();
}

std::string_view Value::TypeName() const noexcept {
  // Enumeration members and tables go first because their names depend on what is held: the
  // member's type carries its own, and a derived table answers through its virtual method. The
  // kind alone settles the rest.
  if (const auto* member = ValueDetail::GetIf<KindIndex(EValueKind::Enum)>(&m_Storage)) return member->type->name;
  if (const ValueTable* table = TryGetTable()) return table->DynamicTypeName();
  return KindTypeName(Kind());
}

std::string_view Value::FullTypeName() const noexcept {
  if (const auto* member = ValueDetail::GetIf<KindIndex(EValueKind::Enum)>(&m_Storage))
    return member->type->fullName;
  if (const ValueTable* table = TryGetTable()) return table->DynamicFullTypeName();
  return KindFullTypeName(Kind());
}

std::string Value::ToString() const {
  // Every kind has a case and there is no default, so a compiler with switch warnings on points at
  // a newly added kind that is not handled.
  switch (Kind()) {
    case EValueKind::Null:
      return {};
    case EValueKind::Bool:
      return ValueDetail::Get<KindIndex(EValueKind::Bool)>(m_Storage) ? "True" : "False";
    case EValueKind::SByte:
      return IntToText(ValueDetail::Get<KindIndex(EValueKind::SByte)>(m_Storage));
    case EValueKind::Byte:
      return IntToText(ValueDetail::Get<KindIndex(EValueKind::Byte)>(m_Storage));
    case EValueKind::Short:
      return IntToText(ValueDetail::Get<KindIndex(EValueKind::Short)>(m_Storage));
    case EValueKind::UShort:
      return IntToText(ValueDetail::Get<KindIndex(EValueKind::UShort)>(m_Storage));
    case EValueKind::Int:
      return IntToText(ValueDetail::Get<KindIndex(EValueKind::Int)>(m_Storage));
    case EValueKind::UInt:
      return IntToText(ValueDetail::Get<KindIndex(EValueKind::UInt)>(m_Storage));
    case EValueKind::Long:
      return IntToText(ValueDetail::Get<KindIndex(EValueKind::Long)>(m_Storage));
    case EValueKind::ULong:
      return IntToText(ValueDetail::Get<KindIndex(EValueKind::ULong)>(m_Storage));
    case EValueKind::Float:
      return FloatToText(ValueDetail::Get<KindIndex(EValueKind::Float)>(m_Storage));
    case EValueKind::Double:
      return DoubleToText(ValueDetail::Get<KindIndex(EValueKind::Double)>(m_Storage));
    case EValueKind::Char: {
      // The view passed on covers this local variable, so the conversion has to finish, and give
      // text of its own, before the block ends.
      const char16_t unit = ValueDetail::Get<KindIndex(EValueKind::Char)>(m_Storage);
      return Utf16ToUtf8(std::u16string_view(&unit, 1));
    }
    case EValueKind::String:
    case EValueKind::StringUtf16:
      return AsString();
    case EValueKind::Vector2: {
      const auto& v = ValueDetail::Get<KindIndex(EValueKind::Vector2)>(m_Storage);
      return VectorText({v.x, v.y});
    }
    case EValueKind::Vector3: {
      const auto& v = ValueDetail::Get<KindIndex(EValueKind::Vector3)>(m_Storage);
      return VectorText({v.x, v.y, v.z});
    }
    case EValueKind::Enum: {
      const EnumMember& member = ValueDetail::Get<KindIndex(EValueKind::Enum)>(m_Storage);
      return EnumDetail::ValueText(*member.type, member.value);
    }
    case EValueKind::Action:
      return "Action";
    case EValueKind::Action1:
      return "Action`1";
    case EValueKind::ByteArray:
    case EValueKind::IntArray:
    case EValueKind::FloatArray:
    case EValueKind::List:
    case EValueKind::Table:
      break;
  }
  // Arrays, lists and tables come here and print their type only. Their contents are not walked,
  // so a list that contains itself does not cause endless recursion.
  return std::string(FullTypeName());
}

// ---------------------------------------------------------------------------------------------
// Value: equality
// ---------------------------------------------------------------------------------------------

bool operator==(const Value& a, const Value& b) noexcept {
  // Settling different kinds first is what lets the visitor below take b to hold the same
  // alternative as a.
  if (a.m_Storage.index() != b.m_Storage.index()) {
    // A UTF-16 flagged string equals the plain string with the same text.
    if (a.IsString() && b.IsString()) return *a.TryGetString() == *b.TryGetString();
    return false;
  }
  return ValueDetail::Visit(
      [&b](const auto& left) -> bool {
        using T = std::decay_t<decltype(left)>;
        // The pointer cannot be null, because the indexes are equal and each alternative type
        // occurs once in the storage.
        const T& right = *ValueDetail::GetIf<T>(&b.m_Storage);
        if constexpr (std::is_same_v<T, std::monostate>) {
          return true;
        } else if constexpr (std::is_floating_point_v<T>) {
          return SameFloat(left, right);
        } else if constexpr (std::is_same_v<T, Value::Utf16Text>) {
          return left.text == right.text;
        } else if constexpr (std::is_same_v<T, Platform::Vector2>) {
          return SameFloat(left.x, right.x) && SameFloat(left.y, right.y);
        } else if constexpr (std::is_same_v<T, Platform::Vector3>) {
          return SameFloat(left.x, right.x) && SameFloat(left.y, right.y) && SameFloat(left.z, right.z);
        } else if constexpr (std::is_same_v<T, Value::EnumMember>) {
          // Types are compared by the address of their information, so two enumerations with
          // members of the same name and number stay different.
          return left.type == right.type && left.value == right.value;
        } else {
          return left == right;  // integers, strings, and shared objects by identity
        }
      },
      a.m_Storage);
}

std::size_t Value::Hash() const noexcept {
  // The kind is left out of a string's hash. TextKeyHash has to agree with this branch, so a
  // change to one needs the same change to the other.
  if (const std::string* text = TryGetString()) {
    // Both string kinds hash alike, since they compare equal.
    return static_cast<std::size_t>(HashText(*text));
  }
  // Mixed into the result so that Int 1 and Long 1, which are unequal, do not land on the same
  // hash merely because their payloads match.
  const std::uint64_t kind = m_Storage.index();
  const std::uint64_t payload = ValueDetail::Visit(
      [](const auto& v) -> std::uint64_t {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return 0;
        } else if constexpr (std::is_floating_point_v<T>) {
          return FloatBits(v);
        } else if constexpr (std::is_integral_v<T>) {
          // Takes bool and char16_t as well. A negative number is sign-extended, which does no
          // harm, as only values of one kind can be equal.
          return static_cast<std::uint64_t>(v);
        } else if constexpr (std::is_same_v<T, Platform::Vector2>) {
          return Combine(FloatBits(v.x), FloatBits(v.y));
        } else if constexpr (std::is_same_v<T, Platform::Vector3>) {
          return Combine(Combine(FloatBits(v.x), FloatBits(v.y)), FloatBits(v.z));
        } else if constexpr (std::is_same_v<T, Value::EnumMember>) {
          return Combine(std::hash<const void*>()(v.type), static_cast<std::uint64_t>(v.value));
        } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Value::Utf16Text>) {
          return 0;  // handled above
        } else {
          // The hash comes from the object's address, matching comparison by identity: a list used
          // as a key keeps its hash when its elements change. It also means such hashes differ
          // from run to run.
          return std::hash<const void*>()(v.get());
        }
      },
      m_Storage);
  return static_cast<std::size_t>(Combine(kind, payload));
}

// ---------------------------------------------------------------------------------------------
// ValueList
// ---------------------------------------------------------------------------------------------

void ValueList::Insert(std::size_t index, Value value) {
  // The value arrives as a copy of its own, so an element of this same list can be inserted even
  // though the vector moves its elements.
  if (index > m_Items.size()) throw std::out_of_range("ValueList::Insert: index out of range");
  m_Items.insert(m_Items.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}

void ValueList::RemoveAt(std::size_t index) {
  if (index >= m_Items.size()) throw std::out_of_range("ValueList::RemoveAt: index out of range");
  m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(index));
}

bool ValueList::Remove(const Value& value) {
  // The argument is not read after this search, so it may be a reference to the very element that
  // gets erased.
  const auto index = IndexOf(value);
  if (!index) return false;
  m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(*index));
  return true;
}

std::optional<std::size_t> ValueList::IndexOf(const Value& value) const noexcept {
  // Compares with Value's operator==, so a NaN can be found, while Int 1 does not match Long 1.
  const auto it = std::find(m_Items.begin(), m_Items.end(), value);
  if (it == m_Items.end()) return std::nullopt;
  return static_cast<std::size_t>(it - m_Items.begin());
}

// ---------------------------------------------------------------------------------------------
// ValueTable
// ---------------------------------------------------------------------------------------------

ValueTable::ValueTable(std::initializer_list<Entry> entries) {
  // With more than c_LinearLimit entries this also builds the empty index at its full size, so the
  // loop does not rebuild it on the way.
  Reserve(entries.size());
  for (const Entry& entry : entries) {
    const Place place = Locate(entry.key);
    if (place.entry < m_Entries.size()) throw std::invalid_argument("ValueTable: the key is already present");
    // Elements of an initializer list are const, so they are copied. A null key passes Locate as
    // absent and is refused in Append.
    Append(Value(entry.key), Value(entry.value), place);
  }
}

ValueTable::ValueTable(EntryList entries) : m_Entries(std::move(entries)) {
  // The limit keeps positions and slot numbers in 32 bits: 2147483647 entries, doubled and rounded
  // up to a power of two, give 2^32 slots, the last numbered 2^32 - 1.
  if (m_Entries.size() > c_MaxCount) throw std::length_error("ValueTable: more than 2147483647 entries");
  // The entries move into the by-value parameter before the body runs, so the Clear in there does
  // not destroy them.
  if (!IndexTaken()) TakeRepeated(std::move(m_Entries));
}

ValueTable::ValueTable(EntryList entries, std::span<const std::uint32_t> keyHashes)
    : m_Entries(std::move(entries)) {
  if (m_Entries.size() > c_MaxCount) throw std::length_error("ValueTable: more than 2147483647 entries");
  // IndexTaken reads one hash per entry without checking bounds, so the counts have to match
  // before it is called.
  if (keyHashes.size() != m_Entries.size())
    throw std::invalid_argument("ValueTable: one key hash per entry is needed");
#ifndef NDEBUG
  // Debug builds compare every given hash with the real one. Elsewhere a wrong hash goes unnoticed
  // and leaves its key unfindable in an indexed table, since Locate compares hashes before keys.
  for (std::size_t i = 0; i < m_Entries.size(); ++i)
    assert(m_Entries[i].key.IsString() && keyHashes[i] == KeyHash(m_Entries[i].key));
#endif
  if (!IndexTaken(keyHashes.data())) TakeRepeated(std::move(m_Entries));
}

// A repeated key: the entries go in one by one, as Set gives them.
void ValueTable::TakeRepeated(EntryList taken) {
  // Must come before Reserve: IndexTaken stopped midway and left slots naming entries that have
  // moved away, and Reserve would keep them because the index already has the right size.
  Clear();
  Reserve(taken.size());
  for (Entry& entry : taken) {
    const Place place = Locate(entry.key);
    // For the keys a, b, a with the values 1, 2, 3 the result is a = 3, b = 2: the value is
    // replaced and the second key dropped.
    if (place.entry < m_Entries.size())
      m_Entries[place.entry].value = std::move(entry.value);
    else
      Append(std::move(entry.key), std::move(entry.value), place);
  }
}

ValueTable::ValueTable(ValueTable&& other) noexcept
    : m_Entries(std::move(other.m_Entries)), m_Slots(std::move(other.m_Slots)) {
  // Both vectors of the source are emptied together, since a slot left without its entry would
  // send Locate past the end of the entries.
  other.m_Entries.clear();
  other.m_Slots.clear();
}

ValueTable& ValueTable::operator=(ValueTable&& other) noexcept {
  // Without this test, assigning a table to itself would reach the two clears below and lose its
  // contents.
  if (this != &other) {
    m_Entries = std::move(other.m_Entries);
    m_Slots = std::move(other.m_Slots);
    other.m_Entries.clear();
    other.m_Slots.clear();
  }
  return *this;
}

const Value* ValueTable::Find(const Value& key) const {
  // A table emptied by Remove may still have its index; this saves hashing the key for it. The
  // pointer returned below leads into the entries and is lost when they move.
  if (m_Entries.empty()) return nullptr;
  const Place place = Locate(key);
  return place.entry < m_Entries.size() ? &m_Entries[place.entry].value : nullptr;
}

const Value& ValueTable::Get(const Value& key) const {
  // One shared Null serves all absent keys, so the reference outlives the table. A key present
  // with a Null value looks the same to the caller; Contains tells the two apart.
  static const Value s_Null;
  const Value* found = Find(key);
  return found != nullptr ? *found : s_Null;
}

bool ValueTable::TryGet(const Value& key, Value& value) const {
  const Value* found = Find(key);
  if (found == nullptr) return false;
  value = *found;
  return true;
}

// The result is a copy, so the table can be changed while a caller walks it, which iterators do
// not allow.
std::vector<Value> ValueTable::Keys() const {
  std::vector<Value> keys;
  keys.reserve(m_Entries.size());
  for (const Entry& entry : m_Entries)
    keys.push_back(entry.key);
  return keys;
}

std::vector<Value> ValueTable::Values() const {
  std::vector<Value> values;
  values.reserve(m_Entries.size());
  for (const Entry& entry : m_Entries)
    values.push_back(entry.value);
  return values;
}

void ValueTable::Set(Value key, Value value) {
  const Place place = Locate(key);
  if (place.entry < m_Entries.size()) {
    // Only the value is replaced. Setting StringUtf16 "a" where String "a" is present therefore
    // keeps the String key.
    m_Entries[place.entry].value = std::move(value);
    return;
  }
  Append(std::move(key), std::move(value), place);
}

void ValueTable::Add(Value key, Value value) {
  const Place place = Locate(key);
  if (place.entry < m_Entries.size())
    throw std::invalid_argument("ValueTable::Add: the key is already present");
  Append(std::move(key), std::move(value), place);
}

bool ValueTable::Remove(const Value& key) {
  if (m_Entries.empty()) return false;
  const Place place = Locate(key);
  if (place.entry >= m_Entries.size()) return false;
  // The slot is freed while place.slot still names it. Renumber has to wait until after the erase,
  // because it reads the keys at their new positions. The argument is no longer used by then, so
  // it may be the stored key itself.
  if (!m_Slots.empty()) Unlink(place.slot);
  m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(place.entry));
  if (!m_Slots.empty()) Renumber(place.entry);
  return true;
}

void ValueTable::Clear() noexcept {
  ValueDetail::DestroyLastToFirst(m_Entries);
  // With no slots left, the table goes back to scanning until it outgrows c_LinearLimit again.
  m_Slots.clear();
}

void ValueTable::Reserve(std::size_t count) {
  if (count > c_MaxCount) throw std::length_error("ValueTable: more than 2147483647 entries");
  // Reserve(20) gives 64 slots at once, even to an empty table. A smaller request leaves a larger
  // index alone.
  if (count > c_LinearLimit && SlotsFor(count) > m_Slots.size()) Reindex(count);
  m_Entries.reserve(count);
}

// Positions and slot numbers fit 32 bits: at most c_MaxCount entries and 2^32 slots.
ValueTable::Place ValueTable::Locate(const Value& key) const noexcept {
  const auto count = static_cast<std::uint32_t>(m_Entries.size());
  if (m_Slots.empty()) {
    // At most c_LinearLimit entries are scanned, since Append builds the index with the ninth. No
    // hash is taken, and the last field tells Append so.
    for (std::uint32_t i = 0; i < count; ++i)
      if (SameKey(m_Entries[i].key, key)) return {i, 0, 0, false};
    return {count, 0, 0, false};
  }
  const std::uint32_t hash = KeyHash(key);
  const std::size_t mask = m_Slots.size() - 1;
  // The index is at most half full, so the probe meets a free slot.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot slot = m_Slots[i];
    if (slot.position == 0) return {count, static_cast<std::uint32_t>(i), hash, true};
    // The stored hash is compared first, so the entry itself is read only when the hashes agree.
    // Equal hashes do not prove equal keys, hence SameKey.
    if (slot.hash == hash && SameKey(m_Entries[slot.position - 1].key, key))
      return {slot.position - 1, static_cast<std::uint32_t>(i), hash, true};
  }
}

// The key must be absent and `place` must come from a Locate on the table as it now stands;
// nothing here looks for a duplicate.
void ValueTable::Append(Value&& key, Value&& value, Place place) {
  if (key.IsNull()) throw std::invalid_argument("ValueTable: a key cannot be null");
  const std::size_t count = m_Entries.size();
  if (count >= c_MaxCount) throw std::length_error("ValueTable: more than 2147483647 entries");
  const bool indexed = !m_Slots.empty() || count + 1 > c_LinearLimit;
  if (indexed) {
    // The index grows when it would become more than half full: the 9th entry asks for 32 slots,
    // the 17th for 64, the 33rd for 128.
    if (m_Slots.size() < SlotsFor(count + 1)) {
      Reindex(count + 1);
      place.hashed = false;  // the free slot found before is gone
    }
    // True after a rebuild, and also when Locate merely scanned and took no hash.
    if (!place.hashed) {
      place.hash = KeyHash(key);
      place.slot = static_cast<std::uint32_t>(FreeSlot(m_Slots, place.hash));
    }
  }
  // The index has no slot for the entry yet, so a failing append leaves the table as it was. The
  // entry is built empty and then filled, which moves each Value once instead of twice.
  Entry& entry = m_Entries.emplace_back();
  entry.key = std::move(key);
  entry.value = std::move(value);
  if (indexed) m_Slots[place.slot] = Slot{place.hash, static_cast<std::uint32_t>(count + 1)};
}

void ValueTable::Reindex(std::size_t count) {
  // Filled aside and swapped in at the end, so a failed allocation leaves the old index in use.
  std::vector<Slot> slots(SlotsFor(count), Slot{0, 0});
  const auto insert = [&slots](Slot slot) { slots[FreeSlot(slots, slot.hash)] = slot; };
  if (m_Slots.empty()) {
    for (std::size_t i = 0; i < m_Entries.size(); ++i)
      insert(Slot{KeyHash(m_Entries[i].key), static_cast<std::uint32_t>(i + 1)});
  } else {
    // Existing slots carry their hashes, so no key is read or hashed again. The order of insertion
    // is free, because the keys are known to differ.
    for (const Slot slot : m_Slots)
      if (slot.position != 0) insert(slot);
  }
  m_Slots.swap(slots);
}

// The null keys are looked for in the same pass as the repeated ones (std::invalid_argument), so
// that a large table's entries are read once.
bool ValueTable::IndexTaken(const std::uint32_t* hashes) {
  const std::size_t count = m_Entries.size();
  const auto refuseNull = [](const Value& key) {
    if (key.IsNull()) throw std::invalid_argument("ValueTable: a key cannot be null");
  };
  // A small table keeps no index, and given hashes go unused: at most 28 pairs are compared. Null
  // keys are looked for first, so one is reported even if a repeated key is present too.
  if (count <= c_LinearLimit) {
    for (std::size_t i = 0; i < count; ++i)
      refuseNull(m_Entries[i].key);
    for (std::size_t i = 1; i < count; ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (SameKey(m_Entries[i].key, m_Entries[j].key)) return false;
    return true;
  }
  // With the hashes given (string keys), the entries are read only to tell keys of equal hash apart.
  m_Slots.assign(SlotsFor(count), Slot{0, 0});
  const std::size_t mask = m_Slots.size() - 1;
  // Each entry goes to a slot at a random place of an array that, for a large table, lies beyond
  // the nearest caches: the hash of the entry c_Ahead places on is taken early and its home slot
  // asked for, so that the waits for several slots overlap instead of coming one after the other.
  constexpr std::size_t c_Ahead = 8;
  // A ring of hashes: place e % 8 holds the hash for entry e until it is used, then the one for
  // entry e + 8. Entry 3 thus leaves the hash of entry 11 in place 3.
  std::uint32_t ahead[c_Ahead];
  const auto hashAt = [&](std::size_t e) noexcept {
    return hashes != nullptr ? hashes[e] : KeyHash(m_Entries[e].key);
  };
  for (std::size_t e = 0; e < c_Ahead && e < count; ++e) {
    ahead[e] = hashAt(e);
    __builtin_prefetch(&m_Slots[ahead[e] & mask], 1);
  }
  for (std::size_t e = 0; e < count; ++e) {
    // Skipped when hashes are given, as it would read each entry. A null key that follows a
    // repeated one is refused later by Append, through TakeRepeated.
    if (hashes == nullptr) refuseNull(m_Entries[e].key);
    // Has to be read before the block below overwrites this place of the ring.
    const std::uint32_t hash = ahead[e % c_Ahead];
    if (e + c_Ahead < count) {
      const std::uint32_t later = hashAt(e + c_Ahead);
      ahead[e % c_Ahead] = later;
      __builtin_prefetch(&m_Slots[later & mask], 1);
    }
    std::size_t i = hash & mask;
    for (; m_Slots[i].position != 0; i = (i + 1) & mask) {
      const Slot slot = m_Slots[i];
      // Returning here leaves the index partly filled, so the caller must go on to TakeRepeated,
      // which clears it.
      if (slot.hash == hash && SameKey(m_Entries[slot.position - 1].key, m_Entries[e].key)) return false;
    }
    m_Slots[i] = Slot{hash, static_cast<std::uint32_t>(e + 1)};
  }
  return true;
}

std::size_t ValueTable::SlotsFor(std::size_t count) noexcept {
  // At least twice the count, rounded up to a power of two so that a mask can replace a division:
  // 9 and 16 give 32, 17 gives 64.
  return std::bit_ceil(std::max<std::size_t>(count * 2, 16));
}

// Compares no keys, so the caller must know that the key is absent. The slots must not be empty,
// and one must be free, or the loop would not end.
std::size_t ValueTable::FreeSlot(const std::vector<Slot>& slots, std::uint32_t hash) noexcept {
  const std::size_t mask = slots.size() - 1;
  std::size_t i = hash & mask;
  while (slots[i].position != 0)
    i = (i + 1) & mask;
  return i;
}

std::uint32_t ValueTable::KeyHash(const Value& key) noexcept {
  // Keeps the low 32 bits, which include all the bits a mask takes for an index of up to 2^32
  // slots.
  return static_cast<std::uint32_t>(key.Hash());
}

std::uint32_t ValueTable::TextKeyHash(std::string_view text) noexcept {
  return static_cast<std::uint32_t>(HashText(text));  // as Value::Hash gives it for a string
}

// Frees a slot by moving later slots of the same probe run back into it (no tombstones): a slot
// moves when the freed one lies between its home and itself.
void ValueTable::Unlink(std::size_t slot) noexcept {
  const std::size_t mask = m_Slots.size() - 1;
  std::size_t hole = slot;
  for (std::size_t i = (hole + 1) & mask; m_Slots[i].position != 0; i = (i + 1) & mask) {
    const std::size_t home = m_Slots[i].hash & mask;
    // Distances are taken modulo the size, so runs that wrap round the end work too. In 32 slots,
    // let 5, 6 and 7 hold homes 5, 5 and 6: freeing 5 moves 6 to 5 and 7 to 6, and slot 7 ends up
    // free. Had slot 7 been at its home, 0 >= 1 would fail and it would stay, because a probe for
    // it starts there.
    if (((i - home) & mask) >= ((i - hole) & mask)) {
      m_Slots[hole] = m_Slots[i];
      hole = i;
    }
  }
  m_Slots[hole] = Slot{0, 0};
}

// After the entry at `removed` was erased, the entries from there on moved down by one: their
// slots follow. Few of them are found by their keys' hashes; many, by one pass over the slots.
void ValueTable::Renumber(std::size_t removed) noexcept {
  const std::size_t moved = m_Entries.size() - removed;
  // With 39 entries left and 128 slots, erasing position 30 moves 9 entries (72 < 128), which are
  // looked up singly; erasing position 0 moves 39 (312), so all slots are walked.
  if (moved * 8 < m_Slots.size()) {
    const std::size_t mask = m_Slots.size() - 1;
    // The order must be ascending. Each slot takes the number its predecessor has just given up,
    // so stored positions stay unique and the search below cannot stop at the wrong slot.
    for (std::size_t entry = removed; entry < m_Entries.size(); ++entry) {
      const auto stored = static_cast<std::uint32_t>(entry + 2);  // 1 + its old position
      std::size_t i = KeyHash(m_Entries[entry].key) & mask;
      // Matches by position, not by key. It ends because every entry still has its slot in the run
      // that starts at its home.
      while (m_Slots[i].position != stored)
        i = (i + 1) & mask;
      m_Slots[i].position = stored - 1;
    }
    return;
  }
  const auto first = static_cast<std::uint32_t>(removed + 1);
  // Free slots hold 0 and are left alone, as `first` is at least 1.
  for (Slot& slot : m_Slots)
    if (slot.position > first) --slot.position;
}

}  // namespace RQTools
