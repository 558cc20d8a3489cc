/*
 * Writes dynamic tables and values as XML elements and reads them back, and hands JSON and typed
 * binary to their own codecs. An XmlKind gives the type of a key or value; its tag goes into the
 * Type attribute, and ResolveTag turns the tag into a kind again, which decides how Parse reads
 * the element. Writing goes from FillTable through FillPair and WriteContent back to FillTable for
 * nested tables, and ReadTable and Parse mirror this. Both directions carry a depth checked
 * against c_MaxDepth. Malformed content raises CollectionSerializerError; a type that resolves but
 * has no reader is logged and gives Null.
 */
#include "toolkit/data/serial/CollectionSerializer.h"

#include <array>
#include <exception>
#include <stdexcept>
#include <vector>

#include "platform/base/Diagnostics.h"
#include "toolkit/core/base/NotImplementedError.h"
#include "toolkit/core/engine/Misc.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/serial/MiniJson.h"
#include "toolkit/data/serial/TypedBinarySerializer.h"

namespace RQTools {

// --- Kinds and their names -------------------------------------------------------------------------

namespace {

// The full names of the fixed kinds: every kind a tag can name without a registry. Saves depend
// on these texts; change none of them.
constexpr std::string_view c_ObjectName = "System.Object";
constexpr std::string_view c_ColorName = "Platform.Color";
constexpr std::string_view c_QuaternionName = "Platform.Quaternion";

// By EValueKind; empty for Null and Enum, which are no kinds of their own.
constexpr std::array<std::string_view, EnumCount<EValueKind>()> c_ValueKindNames{
    "",                              // Null
    "System.Boolean",                // Bool
    "System.SByte",                  // SByte
    "System.Byte",                   // Byte
    "System.Int16",                  // Short
    "System.UInt16",                 // UShort
    "System.Int32",                  // Int
    "System.UInt32",                 // UInt
    "System.Int64",                  // Long
    "System.UInt64",                 // ULong
    "System.Single",                 // Float
    "System.Double",                 // Double
    "System.Char",                   // Char
    "System.String",                 // String
    "RQTools.StringUtf16",           // StringUtf16
    "Platform.Vector2",              // Vector2
    "Platform.Vector3",              // Vector3
    "System.Byte[]",                 // ByteArray
    "System.Int32[]",                // IntArray
    "System.Single[]",               // FloatArray
    "System.Collections.ArrayList",  // List
    "System.Collections.Hashtable",  // Table
    "",                              // Enum
    "System.Action",                 // Action
    "System.Action`1",               // Action1
};

// By XmlKind::EContainer.
constexpr std::array<std::string_view, EnumCount<XmlKind::EContainer>()> c_ContainerNames{
    "System.Collections.Generic.List`1",              // List
    "System.Collections.Generic.LinkedList`1",        // LinkedList
    "System.Collections.Generic.SortedSet`1",         // SortedSet
    "System.Collections.Generic.HashSet`1",           // HashSet
    "System.Collections.Generic.SortedDictionary`2",  // SortedDictionary
    "System.Collections.Generic.Dictionary`2",        // Dictionary
};

// The two spaces are part of the stored tag: ResolveTag compares whole texts, so a tag written
// with one space would match neither a fixed kind nor an enumeration.
constexpr std::string_view c_TagSeparator = ",  ";
constexpr std::string_view c_ModuleVersion = ", Version=1.0.0.0";

std::string_view RootSegment(std::string_view fullName) {
  return fullName.substr(0, fullName.find('.'));
}

// Joins the full name, the separator and the part before the first dot, so System.Int32 becomes
// "System.Int32,  System". Writing and ResolveTag both use it and therefore agree on the text.
std::string TagOf(std::string_view fullName) {
  std::string tag(fullName);
  tag += c_TagSeparator;
  tag += RootSegment(fullName);
  return tag;
}

}  // namespace

XmlKind XmlKind::OfValueKind(EValueKind kind) {
  // FullName uses the kind as an unchecked index into c_ValueKindNames, so an undefined number
  // must stop here. Null and Enum have only an empty name there.
  if (!EnumIsDefined(kind) || kind == EValueKind::Null || kind == EValueKind::Enum)
    throw std::invalid_argument("XmlKind: " + EnumName(kind) + " is no kind of its own");
  XmlKind result(ECategory::Value);
  result.m_ValueKind = kind;
  return result;
}

XmlKind XmlKind::OfEnum(EnumType type) {
  if (type.IsNull()) throw std::invalid_argument("XmlKind: a null enumeration");
  XmlKind result(ECategory::Enum);
  result.m_Enum = type;
  return result;
}

XmlKind XmlKind::OfDerivedTable(std::string fullName) {
  if (fullName.empty()) throw std::invalid_argument("XmlKind: a derived table without a name");
  XmlKind result(ECategory::DerivedTable);
  result.m_Name = std::move(fullName);
  return result;
}

XmlKind XmlKind::OfContainer(EContainer container) noexcept {
  XmlKind result(ECategory::Container);
  result.m_Container = container;
  return result;
}

XmlKind XmlKind::OfNamed(std::string fullName) {
  if (fullName.empty()) throw std::invalid_argument("XmlKind: a type without a name");
  XmlKind result(ECategory::Named);
  result.m_Name = std::move(fullName);
  return result;
}

// A table goes by its dynamic type name: the plain name gives the fixed Table kind, another name
// gives a derived table that keeps it. Null gives nullopt, which KindToWrite turns into an error.
std::optional<XmlKind> XmlKind::Of(const Value& value) {
  switch (value.Kind()) {
    case EValueKind::Null:
      return std::nullopt;
    case EValueKind::Enum:
      return OfEnum(value.GetEnumType());
    case EValueKind::Table: {
      const std::string_view name = value.AsTable()->DynamicFullTypeName();
      if (name == ValueTable::c_FullTypeName) return OfValueKind(EValueKind::Table);
      return OfDerivedTable(std::string(name));
    }
    default:
      return OfValueKind(value.Kind());
  }
}

bool XmlKind::IsTable() const noexcept {
  return (m_Category == ECategory::Value && m_ValueKind == EValueKind::Table) ||
         m_Category == ECategory::DerivedTable;
}

// For a derived table or a named type the view points into m_Name, so it must not outlive this
// XmlKind. Module returns a view into the same text.
std::string_view XmlKind::FullName() const noexcept {
  switch (m_Category) {
    case ECategory::Object:
      return c_ObjectName;
    case ECategory::Value:
      return c_ValueKindNames[static_cast<std::size_t>(m_ValueKind)];
    case ECategory::Color:
      return c_ColorName;
    case ECategory::Quaternion:
      return c_QuaternionName;
    case ECategory::Enum:
      return m_Enum.FullName();
    case ECategory::Container:
      return c_ContainerNames[static_cast<std::size_t>(m_Container)];
    case ECategory::DerivedTable:
    case ECategory::Named:
      return m_Name;
  }
  return {};
}

std::string_view XmlKind::Module() const noexcept {
  return RootSegment(FullName());
}

namespace {

// Every kind a "Type" tag names without a registry, with its tag.
const std::vector<std::pair<std::string, XmlKind>>& FixedTags() {
  // Built on the first call and unchanged afterwards. Callables, Color and Quaternion are listed
  // too, so their tags resolve, although Parse then refuses them.
  static const std::vector<std::pair<std::string, XmlKind>> s_Tags = [] {
    std::vector<std::pair<std::string, XmlKind>> tags;
    const auto add = [&tags](const XmlKind& kind) { tags.emplace_back(TagOf(kind.FullName()), kind); };
    add(XmlKind::OfObject());
    for (const EValueKind kind : EnumMembers<EValueKind>())
      if (kind != EValueKind::Null && kind != EValueKind::Enum) add(XmlKind::OfValueKind(kind));
    add(XmlKind::OfColor());
    add(XmlKind::OfQuaternion());
    return tags;
  }();
  return s_Tags;
}

bool IsDictionary(const XmlKind& kind) {
  return kind.Category() == XmlKind::ECategory::Container &&
         (kind.ContainerKind() == XmlKind::EContainer::Dictionary ||
          kind.ContainerKind() == XmlKind::EContainer::SortedDictionary);
}

bool HasChildElement(const pugi::xml_node& node) {
  for (const pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) return true;
  return false;
}

// Raises nothing itself, so the caller decides what follows: those here return an empty value,
// nullopt or nullptr.
void LogErrors(const std::string& message) {
  RQLog::LogRed(LogCategory::c_Errors, "CollectionSerializer::Unserialized - " + message);
  Platform::Diagnostics::DebugBreak();
}

void LogRefused(std::string_view readAs, const pugi::xml_node& node) {
  RQLog::LogRed(LogCategory::c_Error, "XMLNode read as " + std::string(readAs) + " " + node.name() +
                                          " is invalid, please check it's loading way");
}

// The element of a kind that no reader can build reads as Null.
Value Refuse(const XmlKind& kind) {
  LogErrors("Type Need to be Hardcoded, or need Constructor(void) : " + std::string(kind.FullName()));
  return Value();
}

// The value a reader of the string serializer starts from; it decides what is read.
Value DefaultOf(EValueKind kind) {
  switch (kind) {
    case EValueKind::Bool:
      return false;
    case EValueKind::SByte:
      return std::int8_t{0};
    case EValueKind::Byte:
      return std::uint8_t{0};
    case EValueKind::Short:
      return std::int16_t{0};
    case EValueKind::UShort:
      return std::uint16_t{0};
    case EValueKind::Int:
      return std::int32_t{0};
    case EValueKind::UInt:
      return std::uint32_t{0};
    case EValueKind::Long:
      return std::int64_t{0};
    case EValueKind::ULong:
      return std::uint64_t{0};
    case EValueKind::Float:
      return 0.0f;
    case EValueKind::Double:
      return 0.0;
    case EValueKind::Char:
      return u'\0';
    case EValueKind::String:
      return std::string();
    case EValueKind::StringUtf16:
      return Value::StringUtf16("");
    case EValueKind::Vector2:
      return Platform::Vector2{};
    case EValueKind::Vector3:
      return Platform::Vector3{};
    case EValueKind::ByteArray:
      return Value::ByteArray{};
    case EValueKind::IntArray:
      return Value::IntArray{};
    case EValueKind::FloatArray:
      return Value::FloatArray{};
    case EValueKind::List:
      return Value::NewList();
    // Tables and callables would end here, but Parse deals with them before it asks for a default.
    // A new value kind needs a case of its own above to be readable.
    default:
      return Value();
  }
}

}  // namespace

// --- Writing ---------------------------------------------------------------------------------------

pugi::xml_node CollectionSerializer::AppendElement(const pugi::xml_document& document, pugi::xml_node parent,
                                                   const char* name) {
  const auto refuse = [name](std::string_view why) {
    return CollectionSerializerError("cannot append <" + std::string(name) + "> to " + std::string(why));
  };
  if (!parent) throw refuse("an empty node");
  if (parent.type() != pugi::node_element && parent.type() != pugi::node_document)
    throw refuse("a node that holds no elements");
  // pugixml would append to a node of another document just as well, so the owner is compared
  // here, before anything has been changed.
  if (parent.root() != document) throw refuse("a node of another document");
  const pugi::xml_node element = parent.append_child(name);
  if (!element) throw refuse("the node: out of memory");
  return element;
}

void CollectionSerializer::SetAttribute(pugi::xml_node element, const char* name, std::string_view value) {
  element.append_attribute(name).set_value(std::string(value).c_str());
}

void CollectionSerializer::SetText(pugi::xml_node element, const std::string& text) {
  // An empty text adds no node. On reading, text().get() gives an empty string for an element
  // without text, so Parse sees the same text again.
  if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(text.c_str());
}

XmlKind CollectionSerializer::KindToWrite(const Value& value) {
  std::optional<XmlKind> kind = XmlKind::Of(value);
  if (!kind) throw CollectionSerializerError("a Null value has no XML form");
  return std::move(*kind);
}

void CollectionSerializer::WriteContent(pugi::xml_node element, const Value& value, int depth) {
  if (value.IsNull()) throw CollectionSerializerError("a Null value has no XML form");
  if (const ValueTable* table = value.TryGetTable()) {
    FillTable(element.append_child("Hashtable"), *table, depth + 1);
    return;
  }
  try {
    SetText(element, StringSerializer::SerializeS(value));
  } catch (const NotImplementedError&) {
    throw CollectionSerializerError(std::string(value.FullTypeName()) + " has no text form");
  }
}

void CollectionSerializer::FillTable(pugi::xml_node element, const ValueTable& table, int depth) {
  // ToXML starts at 1, so a table that is a value of the outermost one is at 2. A table that
  // contains itself also ends here instead of recursing without limit.
  if (depth > c_MaxDepth)
    throw CollectionSerializerError("tables nested deeper than " + std::to_string(c_MaxDepth) + " levels");
  // ReadTable goes by the pairs it finds and does not compare them with this number.
  SetAttribute(element, "Count", std::to_string(table.Count()));
  for (const ValueTable::Entry& entry : table)
    FillPair(element.append_child("Pair"), entry.key, entry.value, depth);
}

// Key and value take the same route: element, Type tag, then content. KindToWrite raises for Null
// after the element has been added, so the pair may be half built when an exception leaves this
// method.
void CollectionSerializer::FillPair(pugi::xml_node pair, const Value& key, const Value& value, int depth) {
  const pugi::xml_node keyElement = pair.append_child("Key");
  SetAttribute(keyElement, "Type", TypeName(KindToWrite(key)));
  WriteContent(keyElement, key, depth);
  const pugi::xml_node valueElement = pair.append_child("Value");
  SetAttribute(valueElement, "Type", TypeName(KindToWrite(value)));
  WriteContent(valueElement, value, depth);
}

void CollectionSerializer::ToXML(const ValueTable& table, pugi::xml_document& document, pugi::xml_node node) {
  const pugi::xml_node element = AppendElement(document, node, "Hashtable");
  WriteGuard guard(element);
  FillTable(element, table, 1);
  guard.Keep();
}

void CollectionSerializer::XMLWrite(const ValueTable::Entry& pair, pugi::xml_document& document,
                                    pugi::xml_node node) {
  const pugi::xml_node element = AppendElement(document, node, "Pair");
  WriteGuard guard(element);
  // Depth 0, because no table surrounds the pair here: a table that is its value is then at level
  // 1, like the outermost one in ToXML.
  FillPair(element, pair.key, pair.value, 0);
  guard.Keep();
}

[[noreturn]] void CollectionSerializer::ThrowTableKey() {
  throw CollectionSerializerError("a table is no key of the dictionary form");
}

std::string CollectionSerializer::TypeName(const XmlKind& kind) {
  return TagOf(kind.FullName());
}

std::string CollectionSerializer::GenericTypeName(const XmlKind& kind) {
  std::string tag(kind.FullName());
  tag += ", ";
  tag += kind.Module();
  tag += c_ModuleVersion;
  return tag;
}

// --- Reading ---------------------------------------------------------------------------------------

std::optional<XmlKind> CollectionSerializer::ResolveTag(std::string_view tag, const pugi::xml_node& element) {
  // The first match wins, so the order matters: fixed kinds, then enumerations, then an element
  // that holds a Hashtable, and Misc::GetType last.
  for (const auto& [fixedTag, kind] : FixedTags())
    if (fixedTag == tag) return kind;
  const std::string_view name = tag.substr(0, tag.find(','));
  // The name is the text before the first comma. Building the tag again from it proves that the
  // rest matches too, so a bare full name without the separator is no enumeration tag.
  if (!name.empty() && tag == TagOf(name)) {
    if (const EnumType type = EnumType::FindByFullName(name)) return XmlKind::OfEnum(type);
  }
  // The type itself need not be known: a name and a Hashtable child are enough. The kind keeps the
  // name, while ReadTable builds a plain ValueTable.
  if (!name.empty() && element && element.child("Hashtable"))
    return XmlKind::OfDerivedTable(std::string(name));
  // A Named kind says only that the type was found; Parse refuses to read it. The tag replaces a
  // missing type name, since OfNamed raises for an empty one.
  if (const Misc::TypeHandle type = Misc::GetType(tag))
    return XmlKind::OfNamed(type->Name().empty() ? std::string(tag) : type->Name());
  return std::nullopt;
}

std::optional<XmlKind> CollectionSerializer::ResolveContainerTag(std::string_view tag) {
  // Each container's tag is built and compared as a whole, so a tag with another version number
  // matches none of them and goes on to Misc::GetType.
  for (const XmlKind::EContainer container : EnumMembers<XmlKind::EContainer>()) {
    XmlKind kind = XmlKind::OfContainer(container);
    if (GenericTypeName(kind) == tag) return kind;
  }
  if (const Misc::TypeHandle type = Misc::GetType(tag))
    return XmlKind::OfNamed(type->Name().empty() ? std::string(tag) : type->Name());
  return std::nullopt;
}

std::optional<XmlKind> CollectionSerializer::GetValueType(const pugi::xml_node& node) {
  // An empty pugixml node has no attributes, so a missing Key or Value element also ends here, as
  // a missing type.
  const pugi::xml_attribute type = node.attribute("Type");
  if (!type) {
    LogErrors("No type Attribute Found");
    return std::nullopt;
  }
  std::optional<XmlKind> kind = ResolveTag(type.value(), node);
  if (!kind) LogErrors(std::string(type.value()) + " is unsupported");
  return kind;
}

[[noreturn]] void CollectionSerializer::ThrowUnreadable(const pugi::xml_node& element,
                                                        const std::exception& error) {
  throw CollectionSerializerError("cannot read <" + std::string(element.name()) + ">: " + error.what());
}

[[noreturn]] void CollectionSerializer::ThrowRepeatedKey(const pugi::xml_node& element) {
  throw CollectionSerializerError("a key is repeated in <" + std::string(element.parent().name()) + ">");
}

// Reads one element as the given kind. For Object the element's own Type tag decides; for other
// kinds the tag is not looked at. The depth is the number of tables around the element, so it
// grows only on entering a table.
Value CollectionSerializer::Parse(const pugi::xml_node& node, const XmlKind& kind, int depth) {
  switch (kind.Category()) {
    case XmlKind::ECategory::Object: {
      const std::optional<XmlKind> own = GetValueType(node);
      if (!own) throw CollectionSerializerError("<" + std::string(node.name()) + "> has no readable type");
      // A System.Object tag would resolve to Object again on every round, so it is refused before
      // the recursion below, which reads the same element with its own kind.
      if (own->Category() == XmlKind::ECategory::Object) return Refuse(*own);
      return Parse(node, *own, depth);
    }
    case XmlKind::ECategory::DerivedTable:
      return ReadTable(node.child("Hashtable"), depth + 1);
    case XmlKind::ECategory::Enum:
    case XmlKind::ECategory::Value: {
      if (kind.IsTable()) return ReadTable(node.child("Hashtable"), depth + 1);
      if (kind.ValueKind() == EValueKind::Action || kind.ValueKind() == EValueKind::Action1) return Refuse(kind);
      // An enumeration member reads as its number.
      Value result =
          kind.Category() == XmlKind::ECategory::Enum ? Value(std::int32_t{0}) : DefaultOf(kind.ValueKind());
      int idx = 0;
      try {
        StringSerializer::UnSerializeS(node.text().get(), idx, result);
      } catch (const StringSerializerError& error) {
        ThrowUnreadable(node, error);
      }
      return result;
    }
    default:
      return Refuse(kind);
  }
}

std::shared_ptr<ValueTable> CollectionSerializer::ReadTable(const pugi::xml_node& node, int depth) {
  // Levels count as in FillTable, so the nesting that ToXML accepts is accepted by
  // HashtableFromXML too.
  if (depth > c_MaxDepth)
    throw CollectionSerializerError("tables nested deeper than " + std::to_string(c_MaxDepth) + " levels");
  // An empty Hashtable element is a valid table without pairs. An element of another name passes
  // only with an element inside. A missing Hashtable child arrives as an empty node and gives
  // nullptr.
  if (std::string_view(node.name()) != "Hashtable" && !HasChildElement(node)) {
    LogRefused("Hastable", node);
    Platform::Diagnostics::DebugBreak();
    return nullptr;
  }
  auto table = std::make_shared<ValueTable>();
  for (const pugi::xml_node pair : node.children()) {
    // Text and comments between the pairs are skipped. The element's name is not checked, so a
    // child element of another name is read as a pair too.
    if (pair.type() != pugi::node_element) continue;
    Value key = Parse(pair.child("Key"), XmlKind::OfObject(), depth);
    Value value = Parse(pair.child("Value"), XmlKind::OfObject(), depth);
    // A Null value is passed on, for instance from a kind that Refuse turned down, but a Null key
    // is an error. Contains runs before Add, so a repeated key raises here and never reaches Add.
    if (key.IsNull()) throw CollectionSerializerError("a table key reads as Null");
    if (table->Contains(key)) ThrowRepeatedKey(pair);
    table->Add(std::move(key), std::move(value));
  }
  return table;
}

std::shared_ptr<ValueTable> CollectionSerializer::HashtableFromXML(const pugi::xml_node& node) {
  // Level 1 is the outermost table. XMLParse starts at 0 instead, because Parse adds one when it
  // enters a table.
  return ReadTable(node, 1);
}

Value CollectionSerializer::XMLParse(const pugi::xml_node& node) {
  return Parse(node, XmlKind::OfObject(), 0);
}

Value CollectionSerializer::XMLParse(const pugi::xml_node& node, const XmlKind& kind) {
  return Parse(node, kind, 0);
}

pugi::xml_node CollectionSerializer::TypedNode(const pugi::xml_node& node, std::string_view name) {
  // Takes the element itself or a wrapper around it: a Save element with an IDictionary inside
  // gives the inner one. Only the first child element is considered, and its name is not checked.
  if (std::string_view(node.name()) == name) return node;
  for (const pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) return child;
  LogRefused(name, node);
  return pugi::xml_node();
}

pugi::xml_node CollectionSerializer::ChildOfPair(const pugi::xml_node& pair, const char* name) {
  const pugi::xml_node child = pair.child(name);
  if (!child) throw CollectionSerializerError("<" + std::string(pair.name()) + "> without <" + name + ">");
  return child;
}

void CollectionSerializer::CheckOwnType(const pugi::xml_node& element, const XmlKind& expected) {
  if (expected.Category() == XmlKind::ECategory::Object) return;  // read by its own tag anyway
  const std::string expectedTag = TypeName(expected);
  const pugi::xml_attribute type = element.attribute("Type");
  if (type && expectedTag == type.value()) return;
  const std::optional<XmlKind> own = GetValueType(element);
  if (!own) throw CollectionSerializerError("<" + std::string(element.name()) + "> has no readable type");
  // Tables match whatever their names: a derived table may stand where a plain one is expected,
  // and the other way round. Other differences raise, such as System.Int64 where System.Int32 is
  // expected.
  if (expected.IsTable() && own->IsTable()) return;
  throw CollectionSerializerError(std::string(type.value()) + " is not a " + expectedTag);
}

std::shared_ptr<ValueTable> CollectionSerializer::GetIDictionaryFromXML(const pugi::xml_node& node) {
  std::optional<XmlKind> keyKind;
  std::optional<XmlKind> valueKind;
  std::optional<XmlKind> containerKind;
  return GetIDictionaryFromXML(node, keyKind, valueKind, containerKind);
}

std::shared_ptr<ValueTable> CollectionSerializer::GetIDictionaryFromXML(const pugi::xml_node& node,
                                                                        std::optional<XmlKind>& keyKind,
                                                                        std::optional<XmlKind>& valueKind) {
  std::optional<XmlKind> containerKind;
  return GetIDictionaryFromXML(node, keyKind, valueKind, containerKind);
}

std::shared_ptr<ValueTable> CollectionSerializer::GetIDictionaryFromXML(
    const pugi::xml_node& node, std::optional<XmlKind>& keyKind, std::optional<XmlKind>& valueKind,
    std::optional<XmlKind>& containerKind) {
  // Cleared before the first check, so a nullptr result leaves all three empty.
  keyKind.reset();
  valueKind.reset();
  containerKind.reset();
  const pugi::xml_node source = TypedNode(node, "IDictionary");
  if (!source) return nullptr;

  const pugi::xml_attribute containerType = source.attribute("ContainerType");
  if (!containerType) {
    LogErrors("No type Configuration Found");
    return nullptr;
  }
  std::optional<XmlKind> container = ResolveContainerTag(containerType.value());
  if (!container || !IsDictionary(*container)) {
    LogErrors("No type Found corresponding to " + std::string(source.name()));
    return nullptr;
  }

  const pugi::xml_attribute keyType = source.attribute("KeyType");
  const pugi::xml_attribute valueType = source.attribute("ValueType");
  // Both attributes must be present, even where an Inheritable attribute makes Object the kind and
  // the declared type goes unused.
  if (!keyType || !valueType) {
    LogErrors("No type Attribute Found");
    return nullptr;
  }
  // An Inheritable attribute counts by its presence, not its text, and makes each key go by its
  // own Type tag. Otherwise the declared type serves for all keys. ResolveTag gets an empty
  // element here, so its Hashtable test cannot apply.
  std::optional<XmlKind> key =
      source.attribute("InheritableKeyType") ? XmlKind::OfObject() : ResolveTag(keyType.value(), {});
  std::optional<XmlKind> value =
      source.attribute("InheritableValueType") ? XmlKind::OfObject() : ResolveTag(valueType.value(), {});
  if (!key || !value) {
    LogErrors(std::string(keyType.value()) + " or " + valueType.value() + " is unsupported");
    return nullptr;
  }

  // Set once all three have resolved but before the pairs are read, so an exception from a pair
  // leaves them filled.
  keyKind = key;
  valueKind = value;
  containerKind = container;
  auto table = std::make_shared<ValueTable>();
  for (const pugi::xml_node pair : source.children()) {
    if (pair.type() != pugi::node_element) continue;
    Value entryKey = Parse(pair.child("Key"), *key, 0);
    Value entryValue = Parse(pair.child("Value"), *value, 0);
    if (entryKey.IsNull()) throw CollectionSerializerError("a dictionary key reads as Null");
    if (table->Contains(entryKey)) ThrowRepeatedKey(pair);
    table->Add(std::move(entryKey), std::move(entryValue));
  }
  return table;
}

// --- JSON text form ---

namespace {

// The decoded root, or nullopt for a text that does not decode (a misplaced token included).
std::optional<Value> DecodeRoot(std::string_view text, bool highPrecisionNumber) {
  try {
    // Only ParseError counts as undecodable text; other exceptions pass through. A root that
    // decodes to Null still fills the optional, so the two cases stay apart.
    return MiniJson::JsonDecode(text, highPrecisionNumber);
  } catch (const MiniJson::ParseError&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> CollectionSerializer::ToJson(const Value& value, bool indent, int decimalPrecision) {
  return MiniJson::JsonEncode(value, indent ? 0 : -1, decimalPrecision);
}

std::shared_ptr<ValueTable> CollectionSerializer::HashtableFromJson(std::string_view text, bool highPrecisionNumber) {
  const std::optional<Value> root = DecodeRoot(text, highPrecisionNumber);
  if (!root) return nullptr;
  // nullptr stands for two cases, a text that does not decode and a root of another kind, and the
  // caller cannot tell them apart.
  return root->Kind() == EValueKind::Table ? root->AsTable() : nullptr;
}

std::shared_ptr<ValueList> CollectionSerializer::ArrayListFromJson(std::string_view text, bool highPrecisionNumber) {
  const std::optional<Value> root = DecodeRoot(text, highPrecisionNumber);
  if (!root) return nullptr;
  return root->Kind() == EValueKind::List ? root->AsList() : nullptr;
}

// --- Typed binary form ---

std::shared_ptr<ValueTable> CollectionSerializer::HashtableFromBinary(std::span<const std::uint8_t> bytes,
                                                                      std::size_t& idx) {
  return HashtableFromBinary(bytes, true, idx);
}

std::shared_ptr<ValueTable> CollectionSerializer::HashtableFromBinary(std::span<const std::uint8_t> bytes,
                                                                      bool typed, std::size_t& idx) {
  // The flag is not passed on: callers see just the returned table and where idx ended up.
  bool error = false;
  return TypedBinarySerializer::ParseBinaryHashtable(bytes, typed, idx, error);
}

}  // namespace RQTools
