/*
 * Thin adapters that hand JSON text to MiniJson and typed binary data to TypedBinarySerializer;
 * both JSON readers decode through one shared helper and then accept the root only if its kind
 * fits.
 */
#include "toolkit/data/CollectionSerializer.h"

#include "toolkit/data/MiniJson.h"
#include "toolkit/data/TypedBinarySerializer.h"

namespace RQTools {

// --- JSON text form ---

namespace {

// The decoded root, or nullopt for a text that does not decode (a misplaced token included).
std::optional<Value> DecodeRoot(std::string_view text, bool highPrecisionNumber) {
  try {
    return MiniJson::JsonDecode(text, highPrecisionNumber);
  } catch (const MiniJson::ParseError&) {
    // Other exception types, such as std::bad_alloc, still reach the caller.
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> CollectionSerializer::ToJson(const Value& value, bool indent, int decimalPrecision) {
  // The argument is a starting level, not a flag: passing the bool directly would turn false into
  // 0, the indented form.
  return MiniJson::JsonEncode(value, indent ? 0 : -1, decimalPrecision);
}

std::shared_ptr<ValueTable> CollectionSerializer::HashtableFromJson(std::string_view text, bool highPrecisionNumber) {
  const std::optional<Value> root = DecodeRoot(text, highPrecisionNumber);
  if (!root) return nullptr;
  // The returned pointer shares ownership, so the table outlives the local root; a text like [1]
  // decodes but yields null here.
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
  bool error = false;
  // The caller's own idx advances, so repeated calls can read tables stored back to back.
  return TypedBinarySerializer::ParseBinaryHashtable(bytes, typed, idx, error);
}

}  // namespace RQTools
