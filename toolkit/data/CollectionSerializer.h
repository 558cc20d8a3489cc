#pragma once
// CollectionSerializer: tables and typed collections as XML elements (on pugixml's document
// model), and the entry points to the JSON text and typed binary forms (static, stateless).
//
// XML vocabulary: "Hashtable" (attribute "Count") holds one "Pair" per entry; a "Pair" holds a
// "Key" and a "Value" element, each with a "Type" tag naming its kind and the text of
// StringSerializer; a nested table goes inside its "Value" element, which then has no text.
//
// Failures: a write or a read that cannot be completed throws CollectionSerializerError, after
// the log lines that describe it; the save file catches it and recreates its file.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "toolkit/core/TypeName.h"
#include "toolkit/core/Value.h"

namespace RQTools {

class CollectionSerializerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CollectionSerializer {
  RQ_TYPE_NAME(RQTools, CollectionSerializer)

 public:
  // --- XML form of tables ---

  // Appends the table's "Hashtable" element under `node`. Throws CollectionSerializerError for a
  // value or key with no text form (a Null value, a callable, ...).
  static void ToXML(const ValueTable& table, pugi::xml_document& document, pugi::xml_node node);
  // Rebuilds a table from a "Hashtable" element; null when the node is refused. Throws
  // CollectionSerializerError when an element cannot be read (missing or unknown "Type", a
  // repeated key, a value the string serializer cannot read).
  static std::shared_ptr<ValueTable> HashtableFromXML(const pugi::xml_node& node);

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
};

}  // namespace RQTools
