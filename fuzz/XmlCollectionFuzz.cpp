// Fuzz target of the XML collection readers. The bytes are parsed as the save file parses its text
// (XmlTextWriter::Read), then "SaveGame" and its "Hashtable" are read as a table; the first element
// is also read as a dictionary and as a collection of untyped items. Every read either gives its
// result or throws CollectionSerializerError. A table read is written again; when that succeeds
// (values such as a SByte read from foreign text have no text form), its text parses and, unless
// the read throws (two float keys may have written as one text), gives as many entries again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/serial/CollectionSerializer.h"
#include "toolkit/data/serial/XmlTextWriter.h"

namespace {

using RQTools::CollectionSerializer;
using RQTools::CollectionSerializerError;
using RQTools::ValueTable;
using RQTools::XmlTextWriter;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::shared_ptr<ValueTable> ReadSave(const pugi::xml_document& document) {
  try {
    return CollectionSerializer::HashtableFromXML(document.child("SaveGame").child("Hashtable"));
  } catch (const CollectionSerializerError&) {
    return nullptr;
  }
}

void CheckWriteBack(const ValueTable& table) {
  pugi::xml_document document;
  try {
    CollectionSerializer::ToXML(table, document, document.append_child("SaveGame"));
  } catch (const CollectionSerializerError&) {
    Check(!document.child("SaveGame").first_child());  // a failed write leaves nothing behind
    return;
  }
  const std::string text = XmlTextWriter::Write(document);
  pugi::xml_document again;
  Check(static_cast<bool>(XmlTextWriter::Read(text, again)));
  try {
    const std::shared_ptr<ValueTable> reread =
        CollectionSerializer::HashtableFromXML(again.child("SaveGame").child("Hashtable"));
    Check(reread != nullptr && reread->Count() == table.Count());
  } catch (const CollectionSerializerError&) {
  }
}

void ReadOtherForms(const pugi::xml_node& node) {
  try {
    (void)CollectionSerializer::GetIDictionaryFromXML(node);
  } catch (const CollectionSerializerError&) {
  }
  try {
    std::vector<RQTools::Value> items;
    CollectionSerializer::FillICollectionFromXML(node, items);
  } catch (const CollectionSerializerError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool s_Quiet = (RQTools::RQLog::SetIsLog(false), true);  // no console or trace growth
  (void)s_Quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  pugi::xml_document document;
  if (!XmlTextWriter::Read(text, document)) return 0;

  if (const std::shared_ptr<ValueTable> table = ReadSave(document)) CheckWriteBack(*table);
  ReadOtherForms(document.first_child());
  return 0;
}
