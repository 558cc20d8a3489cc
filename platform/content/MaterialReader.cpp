/*
 * Turns the field list of a material file into a Material in one pass, and hands that function to
 * the reader registry under a fixed name. The first bad field throws, so no half-read material is
 * made; the registry's Read turns the exception into its fault text.
 */
#include "platform/content/MaterialReader.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/content/DataAssetReaders.h"
#include "platform/render/Material.h"

namespace Platform {

namespace {

std::shared_ptr<Resource> ReadMaterial(const FieldValues& fields) {
  std::string shader;
  std::map<std::string, float, std::less<>> floats;
  std::set<std::string, std::less<>> seen;
  for (const auto& [field, value] : fields) {
    // Without this set, the emplace below would quietly keep the first of two equal floats.
    if (!seen.insert(field).second) throw std::invalid_argument("the field " + field + " is given twice");
    if (field == "m_Shader") {
      if (!ScriptTypes::Read(value, shader)) throw std::invalid_argument("m_Shader: is not a text");
    } else if (field.size() > 1 && field.front() == '_') {
      double number = 0.0;
      // A double such as 1e39 is finite but above float's maximum, about 3.4e38, and converting it
      // would be undefined.
      if (!ScriptTypes::Read(value, number) || !std::isfinite(number) ||
          std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        throw std::invalid_argument(field + ": is not a number within single precision");
      floats.emplace(field, static_cast<float>(number));
    } else {
      throw std::invalid_argument("a Material has no field " + field);
    }
  }
  return std::make_shared<Material>(std::string(), std::move(shader), std::move(floats));
}

}  // namespace

void MaterialReader::Register() {
  DataAssetReaders::Register("Platform.Material", &ReadMaterial);
}

}  // namespace Platform
