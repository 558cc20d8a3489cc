/*
 * Builds an AudioClip from the fields of a data asset: Register enters ReadClip under the clip's
 * type name, and ReadClip throws at the first field it cannot take.
 */
#include "platform/content/AudioClipReader.h"

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/content/DataAssetReaders.h"

namespace Platform {

namespace {

std::shared_ptr<Resource> ReadClip(const FieldValues& fields) {
  double length = 0.0;
  std::string name;
  for (const auto& [field, value] : fields) {
    if (field == "m_Length") {
      // The upper bound keeps the cast to float below defined: 1e39 is a finite double but lies
      // beyond a float's range.
      if (!ScriptTypes::Read(value, length) || !std::isfinite(length) || length < 0.0 ||
          length > static_cast<double>(std::numeric_limits<float>::max()))
        throw std::invalid_argument("m_Length: is not a length in seconds");
    } else if (field == "m_Name") {
      if (!ScriptTypes::Read(value, name)) throw std::invalid_argument("m_Name: is not a text");
    } else {
      throw std::invalid_argument("an AudioClip has no field " + field);
    }
  }
  return std::make_shared<AudioClip>(static_cast<float>(length), name);
}

}  // namespace

void AudioClipReader::Register() {
  DataAssetReaders::Register(std::string(AudioClip::c_AssetType), &ReadClip);
}

}  // namespace Platform
