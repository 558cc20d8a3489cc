/*
 * Keeps one process-wide table from type name to reader function and runs the reader that a
 * content file's type names. Registering fills the table; Read looks the name up, calls its
 * function with the fields and turns a missing reader, an exception or an empty result into a null
 * pointer plus a fault text. The calls share that table and take no lock.
 */
#include "platform/content/DataAssetReaders.h"

#include <exception>
#include <map>
#include <utility>

#include "platform/device/Console.h"

namespace Platform {

namespace {

using Table = std::map<std::string, DataAssetReaders::Reader, std::less<>>;

// Built on the first call, so a static initialiser elsewhere may register before main; std::less<>
// lets a string_view be looked up without building a string.
Table& Registry() {
  // Never destroyed: readers are functions that other statics' destructors may still reach at exit.
  static Table* const s_Table = new Table();
  return *s_Table;
}

}  // namespace

void DataAssetReaders::Register(std::string typeName, Reader reader) {
  if (typeName.empty() || !reader) {
    Console::Write(ELogLevel::Error,
                   "DataAssetReaders::Register: a reader needs a type name and a function; '" + typeName +
                       "' is refused");
    return;
  }
  Registry().insert_or_assign(std::move(typeName), std::move(reader));
}

void DataAssetReaders::Unregister(std::string_view typeName) {
  Table& table = Registry();
  const auto it = table.find(typeName);
  if (it != table.end()) table.erase(it);
}

bool DataAssetReaders::IsRegistered(std::string_view typeName) {
  return Registry().find(typeName) != Registry().end();
}

std::vector<std::string> DataAssetReaders::Names() {
  std::vector<std::string> names;
  for (const auto& entry : Registry())
    names.push_back(entry.first);
  return names;
}

void DataAssetReaders::Clear() {
  Registry().clear();
}

std::shared_ptr<Resource> DataAssetReaders::Read(std::string_view typeName, const FieldValues& fields,
                                                 std::string& fault) {
  const auto it = Registry().find(typeName);
  if (it == Registry().end()) {
    fault = "no data-asset reader is registered for the type '" + std::string(typeName) + "'";
    return nullptr;
  }
  const Reader reader = it->second;  // a copy: the reader may register others while it runs
  try {
    // Exceptions from the reader stop at this try, so the caller sees a refusal only as null and a
    // text; on success `fault` is left as it was.
    std::shared_ptr<Resource> asset = reader(fields);
    if (asset == nullptr) fault = "the reader of '" + std::string(typeName) + "' made nothing";
    return asset;
  } catch (const std::exception& error) {
    fault = "the reader of '" + std::string(typeName) + "' refused the fields: " + error.what();
  } catch (...) {
    fault = "the reader of '" + std::string(typeName) + "' failed with an unknown exception";
  }
  return nullptr;
}

}  // namespace Platform
