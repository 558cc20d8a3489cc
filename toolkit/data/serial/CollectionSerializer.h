#pragma once
// CollectionSerializer: tables, typed collections and typed dictionaries as XML elements (on
// pugixml's document model), and the entry points to the JSON text and typed binary forms (static,
// stateless). XmlKind: what a "Type" tag names. The XML form, byte for byte (elements, attributes,
// type tags, what a tag resolves to): docs/formats/xml-collection.md; item texts are StringSerializer's.
// Invariants: every kind the writer writes reads back as itself, except an enumeration member (an
// Int, its number) and a table of a class derived from ValueTable (a plain table). Tables nest at
// most c_MaxDepth levels, written or read. Readers look at element children only and never read
// outside the document.
// Ownership: writers append under a node of the caller's document; readers look at the nodes during
// the call only and give new tables and values. Main thread only (the log and the type registry are).
// Failures: a write throws CollectionSerializerError and leaves the document as it was; a read logs
// what it refuses, gives null or Null, and throws for malformed data (the cases: at ToXML and below).

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/serial/StringSerializer.h"

namespace RQTools {

class CollectionSerializerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------------------------
// XmlKind
// ---------------------------------------------------------------------------------------------

// What a "Type", "KeyType", "ValueType" or "ContainerType" attribute names. A small value type:
// a category and, depending on it, a Value kind, an enumeration, a container or a full name. Two
// kinds are equal when they name the same thing.
class XmlKind {
  RQ_TYPE_NAME(RQTools, XmlKind)

 public:
  RQ_NESTED_ENUM(RQTools.XmlKind, ECategory, std::uint8_t,
                 Object,        // the untyped object kind: an item typed Value, tagged one by one
                 Value,         // a Value kind other than Null and Enum (Table is the plain table)
                 Color,         // Platform::Color (typed forms only: a Value cannot hold one)
                 Quaternion,    // Platform::Quaternion (likewise)
                 Enum,          // an enumeration declared through RQ_ENUM / RQ_NESTED_ENUM
                 DerivedTable,  // a class derived from ValueTable, by its full name
                 Container,     // a typed container of the typed forms
                 Named)         // any other type, by its full name (one the type registry knows)
  RQ_NESTED_ENUM(RQTools.XmlKind, EContainer, std::uint8_t,
                 List,              // std::vector
                 LinkedList,        // std::list
                 SortedSet,         // std::set
                 HashSet,           // std::unordered_set
                 SortedDictionary,  // std::map
                 Dictionary)        // std::unordered_map

  // --- Making ---

  static XmlKind OfObject() noexcept { return XmlKind(ECategory::Object); }
  // Null and Enum are not kinds of their own (std::invalid_argument): a Null value has no tag, and
  // an enumeration member's kind is its enumeration.
  static XmlKind OfValueKind(EValueKind kind);
  static XmlKind OfColor() noexcept { return XmlKind(ECategory::Color); }
  static XmlKind OfQuaternion() noexcept { return XmlKind(ECategory::Quaternion); }
  // A null handle is refused (std::invalid_argument).
  static XmlKind OfEnum(EnumType type);
  // The full name of a class derived from ValueTable ("RQTools.RQHashtable"); an empty name is refused.
  static XmlKind OfDerivedTable(std::string fullName);
  static XmlKind OfContainer(EContainer container) noexcept;
  // An empty name is refused.
  static XmlKind OfNamed(std::string fullName);

  // The kind of a held value: its Value kind, a derived table's own name, an enumeration member's
  // enumeration; nullopt for Null.
  static std::optional<XmlKind> Of(const Value& value);
  // The kind of an item type of the typed forms (see CollectionSerializer::XmlItem).
  template <class T>
  static XmlKind Of();

  // --- Reading ---

  ECategory Category() const noexcept { return m_Category; }
  // The Value kind of the Value category; Null for the others.
  EValueKind ValueKind() const noexcept { return m_ValueKind; }
  // The enumeration of the Enum category; the null handle for the others.
  EnumType GetEnumType() const noexcept { return m_Enum; }
  // The container of the Container category; List for the others.
  EContainer ContainerKind() const noexcept { return m_Container; }
  // True for the plain table and the derived tables.
  bool IsTable() const noexcept;
  // "System.Int32", "Platform.Color", "System.Object", an enumeration's or a class's full name,
  // "System.Collections.Generic.List`1".
  std::string_view FullName() const noexcept;
  // The first segment of the full name ("System", "Platform", "RQTools", "DEZuri").
  std::string_view Module() const noexcept;

  friend bool operator==(const XmlKind& a, const XmlKind& b) noexcept {
    return a.m_Category == b.m_Category && a.m_ValueKind == b.m_ValueKind && a.m_Enum == b.m_Enum &&
           a.m_Container == b.m_Container && a.m_Name == b.m_Name;
  }

 private:
  explicit XmlKind(ECategory category) noexcept : m_Category(category) {}

  ECategory m_Category;
  EValueKind m_ValueKind = EValueKind::Null;
  EnumType m_Enum;
  EContainer m_Container = EContainer::List;
  std::string m_Name;  // DerivedTable and Named
};

// ---------------------------------------------------------------------------------------------
// Item and container types of the typed forms
// ---------------------------------------------------------------------------------------------

namespace CollectionDetail {

template <class T>
concept TextScalar = std::same_as<T, bool> || std::same_as<T, std::uint8_t> ||
    std::same_as<T, std::int16_t> || std::same_as<T, std::uint32_t> || std::same_as<T, std::int32_t> ||
    std::same_as<T, std::int64_t> || std::same_as<T, float> || std::same_as<T, double> ||
    std::same_as<T, std::string> || std::same_as<T, Platform::Vector2> || std::same_as<T, Platform::Vector3>;

// An object with its own text form, named for its tag, that a reader can create.
template <class T>
concept OwnText = std::derived_from<T, IStringSerializer> && HasTypeName<T> &&
    std::default_initializable<T> && std::copy_constructible<T>;

template <class C>
struct ContainerTraits {
  static constexpr bool c_Known = false;
};
template <class T, class A>
struct ContainerTraits<std::vector<T, A>> {
  static constexpr bool c_Known = true;
  static constexpr XmlKind::EContainer c_Kind = XmlKind::EContainer::List;
};
template <class T, class A>
struct ContainerTraits<std::list<T, A>> {
  static constexpr bool c_Known = true;
  static constexpr XmlKind::EContainer c_Kind = XmlKind::EContainer::LinkedList;
};
template <class T, class L, class A>
struct ContainerTraits<std::set<T, L, A>> {
  static constexpr bool c_Known = true;
  static constexpr XmlKind::EContainer c_Kind = XmlKind::EContainer::SortedSet;
};
template <class T, class H, class E, class A>
struct ContainerTraits<std::unordered_set<T, H, E, A>> {
  static constexpr bool c_Known = true;
  static constexpr XmlKind::EContainer c_Kind = XmlKind::EContainer::HashSet;
};
template <class K, class V, class L, class A>
struct ContainerTraits<std::map<K, V, L, A>> {
  static constexpr bool c_Known = true;
  static constexpr XmlKind::EContainer c_Kind = XmlKind::EContainer::SortedDictionary;
};
template <class K, class V, class H, class E, class A>
struct ContainerTraits<std::unordered_map<K, V, H, E, A>> {
  static constexpr bool c_Known = true;
  static constexpr XmlKind::EContainer c_Kind = XmlKind::EContainer::Dictionary;
};

template <class C>
constexpr bool IsDictionaryContainer() {
  if constexpr (!ContainerTraits<C>::c_Known) {
    return false;
  } else {
    return ContainerTraits<C>::c_Kind == XmlKind::EContainer::SortedDictionary ||
           ContainerTraits<C>::c_Kind == XmlKind::EContainer::Dictionary;
  }
}

}  // namespace CollectionDetail

// The item types of the typed forms: Value (the untyped object kind), a table
// (std::shared_ptr<ValueTable>), bool, std::uint8_t, std::int16_t, std::uint32_t, std::int32_t,
// std::int64_t, float, double, std::string, Platform::Vector2/Vector3/Color/Quaternion, an
// enumeration declared through the macros (written and read as its number), and a copyable,
// default-constructible IStringSerializer that declares its names with RQ_TYPE_NAME.
template <class T>
concept XmlItem = std::same_as<T, Value> || std::same_as<T, std::shared_ptr<ValueTable>> ||
    CollectionDetail::TextScalar<T> || std::same_as<T, Platform::Color> ||
    std::same_as<T, Platform::Quaternion> || IsRQEnum<T> || CollectionDetail::OwnText<T>;

// std::vector, std::list, std::set and std::unordered_set of an item type.
template <class C>
concept XmlCollection =
    CollectionDetail::ContainerTraits<C>::c_Known && !CollectionDetail::IsDictionaryContainer<C>() &&
    XmlItem<typename C::value_type>;

// std::map and std::unordered_map of item types; a table is no key.
template <class D>
concept XmlDictionary = CollectionDetail::IsDictionaryContainer<D>() && XmlItem<typename D::key_type> &&
    XmlItem<typename D::mapped_type> && !std::same_as<typename D::key_type, std::shared_ptr<ValueTable>>;

// ---------------------------------------------------------------------------------------------
// CollectionSerializer
// ---------------------------------------------------------------------------------------------

class CollectionSerializer {
  RQ_TYPE_NAME(RQTools, CollectionSerializer)

 public:
  // The deepest nesting of tables written or read (the outermost table is level 1).
  static constexpr int c_MaxDepth = 256;

  // --- XML form of tables ---

  // Appends the table's "Hashtable" element under `node` (a node of `document`), its entries in
  // the table's order.
  // This writer and every XML writer below throw CollectionSerializerError for a Null value (or a
  // null table), a table key in the dictionary form, a kind the string serializer cannot write
  // (SByte, UInt16, UInt64, Char, arrays, lists, callables), nesting deeper than c_MaxDepth (a table
  // holding itself included), and a node that cannot take children or belongs to another document.
  // The element appended so far is removed again, so the document is left as it was.
  static void ToXML(const ValueTable& table, pugi::xml_document& document, pugi::xml_node node);
  // Rebuilds a table from a "Hashtable" element (or another element that has child elements);
  // null when the node is refused, an empty or null node included.
  // This reader and every XML reader below fail this way (lines through RQLog, red unless said
  // otherwise; "break" asks an attached debugger to pause):
  // - A node refused as a table (named other than "Hashtable" and without child elements): a line
  //   on Error naming it, break, null. The typed forms refuse as "ICollection" / "IDictionary" (no
  //   break) and read nothing.
  // - An element without the "Type" it needs: a line on Errors, break. A tag that does not resolve:
  //   Misc::GetType's line, then one on Errors naming the tag, break. The element is not read: the
  //   read throws CollectionSerializerError.
  // - A kind with no reader (Color and Quaternion outside the typed forms, callables, containers, a
  //   type only the registry knows, a tag naming the untyped object kind itself): a line on Errors
  //   naming its full name, break; the element reads as Null.
  // - A Value kind the string serializer has no text form for (SByte, UInt16, UInt64, Char, the
  //   arrays, ArrayList) reads as its empty instance after the string serializer's yellow line.
  // - The read throws CollectionSerializerError, after the lines above if any, for: a repeated key, a
  //   Null key, nesting deeper than c_MaxDepth, a text the string serializer cannot read (a bad \u
  //   escape, a vector with too few components), an item whose own tag does not name the item type
  //   of a flagged typed read, a "Pair" of a typed dictionary without its "Key" or "Value".
  static std::shared_ptr<ValueTable> HashtableFromXML(const pugi::xml_node& node);

  // --- Single elements ---

  // One "Key", "Value" or "Element" element read by its own "Type" tag.
  static Value XMLParse(const pugi::xml_node& node);
  // The element read as `kind`; the Object kind reads by the element's own tag.
  static Value XMLParse(const pugi::xml_node& node, const XmlKind& kind);
  // The element's text read as a T (a nested "Hashtable" for a table; by its own tag for Value).
  template <XmlItem T>
  static T XMLParse(const pugi::xml_node& node);
  // The kind named by the node's "Type" attribute; nullopt, after the failure lines, when the
  // attribute is missing or its tag does not resolve.
  static std::optional<XmlKind> GetValueType(const pugi::xml_node& node);

  // "<full name>,  <module>".
  static std::string TypeName(const XmlKind& kind);
  // "<full name>, <module>, Version=1.0.0.0".
  static std::string GenericTypeName(const XmlKind& kind);

  // One "Pair" of a table under `node`.
  static void XMLWrite(const ValueTable::Entry& pair, pugi::xml_document& document, pugi::xml_node node);
  // One "Element" of a typed collection under `node`.
  template <XmlItem T>
  static void XMLWrite(const T& item, pugi::xml_document& document, pugi::xml_node node,
                       bool inheritableStoredType = false);
  // One "Pair" of a typed dictionary under `node`.
  template <XmlItem K, XmlItem V>
  static void XMLWrite(const K& key, const V& value, pugi::xml_document& document, pugi::xml_node node,
                       bool inheritableKeyType = false, bool inheritableValueType = false);

  // --- Typed collections ("ICollection") ---

  // Appends the collection's "ICollection" element under `node`, its items in iteration order.
  template <XmlCollection C>
  static void ToXML(const C& collection, pugi::xml_document& document, pugi::xml_node node,
                    bool inheritableStoredType = false);
  // Adds the items of an "ICollection" element to `collection` (a node of another name stands for
  // its first child element). With the flag, each item must carry a tag naming the item type.
  // On a throw, the items read before stay added.
  template <XmlCollection C>
  static void FillICollectionFromXML(const pugi::xml_node& node, C& collection,
                                     bool inheritableStoredType = false);

  // --- Typed dictionaries ("IDictionary") ---

  // Appends the dictionary's "IDictionary" element under `node`, its entries in iteration order.
  template <XmlDictionary D>
  static void ToXML(const D& dictionary, pugi::xml_document& document, pugi::xml_node node,
                    bool inheritableKeyType = false, bool inheritableValueType = false);
  // Adds the entries of an "IDictionary" element to `dictionary` (a node of another name stands for
  // its first child element); a key already present throws. On a throw, the entries read before
  // stay added.
  template <XmlDictionary D>
  static void FillIDictionaryFromXML(const pugi::xml_node& node, D& dictionary,
                                     bool inheritableKeyType = false, bool inheritableValueType = false);
  // A new table built from an "IDictionary" element whatever its typed container, keys and values
  // read by the kinds its attributes name (the Object kind for a flagged side). Null, with the
  // out kinds nullopt, when the node is refused or its attributes are missing or do not resolve.
  static std::shared_ptr<ValueTable> GetIDictionaryFromXML(const pugi::xml_node& node);
  static std::shared_ptr<ValueTable> GetIDictionaryFromXML(const pugi::xml_node& node,
                                                           std::optional<XmlKind>& keyKind,
                                                           std::optional<XmlKind>& valueKind);
  static std::shared_ptr<ValueTable> GetIDictionaryFromXML(const pugi::xml_node& node,
                                                           std::optional<XmlKind>& keyKind,
                                                           std::optional<XmlKind>& valueKind,
                                                           std::optional<XmlKind>& containerKind);

  // --- JSON text form ---

  // MiniJson's text at indentation level 0 (`indent`) or compact; nullopt when something inside
  // has no JSON form.
  static std::optional<std::string> ToJson(const Value& value, bool indent, int decimalPrecision = -1);
  // The decoded root when it is a table (a list); null for any other root or a text that does not
  // decode (a misplaced bracket or comma included).
  static std::shared_ptr<ValueTable> HashtableFromJson(std::string_view text, bool highPrecisionNumber = false);
  static std::shared_ptr<ValueList> ArrayListFromJson(std::string_view text, bool highPrecisionNumber = false);

  // --- Typed binary form ---

  // The typed binary table starting at `idx` (moved past it); the reader's error flag is dropped.
  static std::shared_ptr<ValueTable> HashtableFromBinary(std::span<const std::uint8_t> bytes, std::size_t& idx);
  static std::shared_ptr<ValueTable> HashtableFromBinary(std::span<const std::uint8_t> bytes, bool typed,
                                                         std::size_t& idx);

 private:
  // Removes `element` from its parent unless Keep() was called: a write that throws leaves the
  // document as it was.
  class WriteGuard {
   public:
    explicit WriteGuard(pugi::xml_node element) noexcept : m_Element(element) {}
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;
    ~WriteGuard() {
      if (m_Element) m_Element.parent().remove_child(m_Element);
    }
    void Keep() noexcept { m_Element = pugi::xml_node(); }

   private:
    pugi::xml_node m_Element;
  };

  // A new child element of `parent`; throws when `parent` is empty, holds no elements (text,
  // comments) or is not in `document`.
  static pugi::xml_node AppendElement(const pugi::xml_document& document, pugi::xml_node parent,
                                      const char* name);
  static void SetAttribute(pugi::xml_node element, const char* name, std::string_view value);
  static void SetText(pugi::xml_node element, const std::string& text);
  // A nested table (at `depth` + 1) or the value's text; throws for Null and unwritable kinds.
  static void WriteContent(pugi::xml_node element, const Value& value, int depth);
  // The kind of a value to be tagged; throws for Null.
  static XmlKind KindToWrite(const Value& value);
  // Fills an appended "Hashtable" element (the table at nesting level `depth`) or "Pair" element.
  static void FillTable(pugi::xml_node element, const ValueTable& table, int depth);
  static void FillPair(pugi::xml_node pair, const Value& key, const Value& value, int depth);

  static std::shared_ptr<ValueTable> ReadTable(const pugi::xml_node& node, int depth);
  static Value Parse(const pugi::xml_node& node, const XmlKind& kind, int depth);
  static std::optional<XmlKind> ResolveTag(std::string_view tag, const pugi::xml_node& element);
  static std::optional<XmlKind> ResolveContainerTag(std::string_view tag);
  // The node a typed reader reads: `node` when so named, else its first child element; an empty
  // node (after the refusal line) when there is none.
  static pugi::xml_node TypedNode(const pugi::xml_node& node, std::string_view name);
  // The pair's child element of that name; throws when it has none.
  static pugi::xml_node ChildOfPair(const pugi::xml_node& pair, const char* name);
  // Throws unless the element's own tag names `expected` (any kind for Object, any table for a table).
  static void CheckOwnType(const pugi::xml_node& element, const XmlKind& expected);
  [[noreturn]] static void ThrowUnreadable(const pugi::xml_node& element, const std::exception& error);
  [[noreturn]] static void ThrowRepeatedKey(const pugi::xml_node& element);
  [[noreturn]] static void ThrowTableKey();

  template <XmlItem T>
  static void WriteItem(pugi::xml_node element, const T& item, bool ownType);
  template <XmlItem T>
  static T ReadItem(const pugi::xml_node& element, bool ownType);
};

// ---------------------------------------------------------------------------------------------
// Templates
// ---------------------------------------------------------------------------------------------

template <class T>
XmlKind XmlKind::Of() {
  static_assert(XmlItem<T>, "not an item type of the typed forms");
  if constexpr (std::same_as<T, Value>) {
    return OfObject();
  } else if constexpr (std::same_as<T, std::shared_ptr<ValueTable>>) {
    return OfValueKind(EValueKind::Table);
  } else if constexpr (std::same_as<T, Platform::Color>) {
    return OfColor();
  } else if constexpr (std::same_as<T, Platform::Quaternion>) {
    return OfQuaternion();
  } else if constexpr (IsRQEnum<T>) {
    return OfEnum(EnumType::Of<T>());
  } else if constexpr (CollectionDetail::OwnText<T>) {
    return OfNamed(std::string(T::c_FullTypeName));
  } else if constexpr (std::same_as<T, std::string>) {
    return OfValueKind(EValueKind::String);
  } else {
    return OfValueKind(Value(T{}).Kind());
  }
}

template <XmlItem T>
void CollectionSerializer::WriteItem(pugi::xml_node element, const T& item, bool ownType) {
  if constexpr (std::same_as<T, Value>) {
    SetAttribute(element, "Type", TypeName(KindToWrite(item)));
    WriteContent(element, item, 0);
  } else if constexpr (std::same_as<T, std::shared_ptr<ValueTable>>) {
    const Value table(item);
    if (ownType) SetAttribute(element, "Type", TypeName(KindToWrite(table)));
    WriteContent(element, table, 0);
  } else {
    if (ownType) SetAttribute(element, "Type", TypeName(XmlKind::Of<T>()));
    if constexpr (IsRQEnum<T>) {
      SetText(element, StringSerializer::SerializeS(Value(item)));
    } else if constexpr (std::same_as<T, std::string>) {
      SetText(element, StringSerializer::Serialize(std::string_view(item)));
    } else {
      SetText(element, StringSerializer::Serialize(item));
    }
  }
}

template <XmlItem T>
T CollectionSerializer::XMLParse(const pugi::xml_node& node) {
  if constexpr (std::same_as<T, Value>) {
    return XMLParse(node);
  } else if constexpr (std::same_as<T, std::shared_ptr<ValueTable>>) {
    return HashtableFromXML(node.child("Hashtable"));
  } else {
    const std::string_view text = node.text().get();
    int idx = 0;
    T result{};
    try {
      if constexpr (std::same_as<T, std::string>) {
        StringSerializer::UnSerializeS(text, idx, result);
      } else if constexpr (std::same_as<T, std::int64_t>) {
        StringSerializer::UnSerialize(text, idx, result);
      } else {
        StringSerializer::UnSerializeS(text, idx, result);
      }
    } catch (const StringSerializerError& error) {
      ThrowUnreadable(node, error);
    }
    return result;
  }
}

template <XmlItem T>
T CollectionSerializer::ReadItem(const pugi::xml_node& element, bool ownType) {
  if (ownType) CheckOwnType(element, XmlKind::Of<T>());
  return XMLParse<T>(element);
}

template <XmlItem T>
void CollectionSerializer::XMLWrite(const T& item, pugi::xml_document& document, pugi::xml_node node,
                                    bool inheritableStoredType) {
  const pugi::xml_node element = AppendElement(document, node, "Element");
  WriteGuard guard(element);
  WriteItem(element, item, inheritableStoredType || std::same_as<T, Value>);
  guard.Keep();
}

template <XmlItem K, XmlItem V>
void CollectionSerializer::XMLWrite(const K& key, const V& value, pugi::xml_document& document,
                                    pugi::xml_node node, bool inheritableKeyType, bool inheritableValueType) {
  static_assert(!std::same_as<K, std::shared_ptr<ValueTable>>, "a table is no key of the dictionary form");
  if constexpr (std::same_as<K, Value>) {
    if (key.Kind() == EValueKind::Table) ThrowTableKey();
  }
  pugi::xml_node pair = AppendElement(document, node, "Pair");
  WriteGuard guard(pair);
  WriteItem(pair.append_child("Key"), key, inheritableKeyType || std::same_as<K, Value>);
  WriteItem(pair.append_child("Value"), value, inheritableValueType || std::same_as<V, Value>);
  guard.Keep();
}

template <XmlCollection C>
void CollectionSerializer::ToXML(const C& collection, pugi::xml_document& document, pugi::xml_node node,
                                 bool inheritableStoredType) {
  using T = typename C::value_type;
  pugi::xml_node element = AppendElement(document, node, "ICollection");
  WriteGuard guard(element);
  SetAttribute(element, "ContainerType",
               GenericTypeName(XmlKind::OfContainer(CollectionDetail::ContainerTraits<C>::c_Kind)));
  SetAttribute(element, "Count", std::to_string(collection.size()));
  SetAttribute(element, "Type", TypeName(XmlKind::Of<T>()));
  if (inheritableStoredType) SetAttribute(element, "InheritableStoredType", "");
  for (const T& item : collection)
    WriteItem(element.append_child("Element"), item, inheritableStoredType || std::same_as<T, Value>);
  guard.Keep();
}

template <XmlCollection C>
void CollectionSerializer::FillICollectionFromXML(const pugi::xml_node& node, C& collection,
                                                  bool inheritableStoredType) {
  using T = typename C::value_type;
  const pugi::xml_node source = TypedNode(node, "ICollection");
  for (const pugi::xml_node element : source.children()) {
    if (element.type() != pugi::node_element) continue;
    T item = ReadItem<T>(element, inheritableStoredType);
    if constexpr (requires(C & c, T && v) { c.push_back(std::move(v)); }) {
      collection.push_back(std::move(item));
    } else {
      collection.insert(std::move(item));
    }
  }
}

template <XmlDictionary D>
void CollectionSerializer::ToXML(const D& dictionary, pugi::xml_document& document, pugi::xml_node node,
                                 bool inheritableKeyType, bool inheritableValueType) {
  using K = typename D::key_type;
  using V = typename D::mapped_type;
  const pugi::xml_node element = AppendElement(document, node, "IDictionary");
  WriteGuard guard(element);
  SetAttribute(element, "ContainerType",
               GenericTypeName(XmlKind::OfContainer(CollectionDetail::ContainerTraits<D>::c_Kind)));
  SetAttribute(element, "Count", std::to_string(dictionary.size()));
  SetAttribute(element, "KeyType", TypeName(XmlKind::Of<K>()));
  SetAttribute(element, "ValueType", TypeName(XmlKind::Of<V>()));
  if (inheritableKeyType) SetAttribute(element, "InheritableKeyType", "");
  if (inheritableValueType) SetAttribute(element, "InheritableValueType", "");
  for (const auto& [key, value] : dictionary)
    XMLWrite(key, value, document, element, inheritableKeyType, inheritableValueType);
  guard.Keep();
}

template <XmlDictionary D>
void CollectionSerializer::FillIDictionaryFromXML(const pugi::xml_node& node, D& dictionary,
                                                  bool inheritableKeyType, bool inheritableValueType) {
  using K = typename D::key_type;
  using V = typename D::mapped_type;
  const pugi::xml_node source = TypedNode(node, "IDictionary");
  for (const pugi::xml_node pair : source.children()) {
    if (pair.type() != pugi::node_element) continue;
    K key = ReadItem<K>(ChildOfPair(pair, "Key"), inheritableKeyType);
    V value = ReadItem<V>(ChildOfPair(pair, "Value"), inheritableValueType);
    if (dictionary.find(key) != dictionary.end()) ThrowRepeatedKey(pair);
    dictionary.emplace(std::move(key), std::move(value));
  }
}

}  // namespace RQTools
