/*
 * Reads the outside services' ids from a data asset and checks them before use. RegisterReader
 * hands Read to the engine's asset readers; Read matches the asset's fields against one table of
 * names, members and forms, and returns a filled object or throws. Current loads that object by
 * its path and falls back to empty ids, so its callers get an object either way. A new id needs a
 * row in the table, which drives the checks for unknown, repeated, malformed and missing fields.
 */
#include "game/services/ServiceIds.h"

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>

#include "platform/content/DataAssetReaders.h"
#include "platform/device/Console.h"

namespace DEZuri {

namespace {

// True for an empty text, so the callers check the length first.
bool AllOf(std::string_view text, bool (*accept)(char)) {
  return std::all_of(text.begin(), text.end(), accept);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLowerHex(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f');
}

using Form = bool (*)(std::string_view);

struct FieldRule {
  std::string_view name;
  std::string ServiceIds::*member;
  Form form;  // null: any text that is not empty
  std::string_view formText;
};

// The form for ids without a fixed shape. Read calls the form of each given field directly, so
// every row has to name a function.
bool NotEmpty(std::string_view id) {
  return !id.empty();
}

// The array size has to match the rows: a row too many does not compile, and a missing one leaves
// an entry with an empty name that Read reports as missing.
const std::array<FieldRule, 11>& Rules() {
  static const std::array<FieldRule, 11> c_Rules = {{
      {"RewardedVideoPlacementId", &ServiceIds::RewardedVideoPlacementId, &ServiceIds::IsPlacementId,
       "15 digits, \"_\", 15 digits"},
      {"InterstitialPlacementId", &ServiceIds::InterstitialPlacementId, &ServiceIds::IsPlacementId,
       "15 digits, \"_\", 15 digits"},
      {"BannerPlacementId", &ServiceIds::BannerPlacementId, &ServiceIds::IsPlacementId,
       "15 digits, \"_\", 15 digits"},
      {"TestDeviceId", &ServiceIds::TestDeviceId, &ServiceIds::IsGuid, "a lower-case GUID text"},
      {"AdMobInterstitialUnitId", &ServiceIds::AdMobInterstitialUnitId, &ServiceIds::IsAdMobUnitId,
       "the prefix ca-app-pub- alone"},
      {"AdMobRewardedVideoUnitId", &ServiceIds::AdMobRewardedVideoUnitId, &ServiceIds::IsAdMobUnitId,
       "the prefix ca-app-pub- alone"},
      {"AdMobBannerUnitId", &ServiceIds::AdMobBannerUnitId, &ServiceIds::IsAdMobUnitId,
       "the prefix ca-app-pub- alone"},
      {"OhayooOpenUserId", &ServiceIds::OhayooOpenUserId, &NotEmpty, "a text"},
      {"OhayooBannerAdUnit", &ServiceIds::OhayooBannerAdUnit, &NotEmpty, "a text"},
      {"OhayooInterstitialAdUnit", &ServiceIds::OhayooInterstitialAdUnit, &NotEmpty, "a text"},
      {"OhayooRewardedAdUnit", &ServiceIds::OhayooRewardedAdUnit, &NotEmpty, "a text"},
  }};
  return c_Rules;
}

}  // namespace

bool ServiceIds::IsPlacementId(std::string_view id) {
  // The length test comes first and keeps id[15] and substr(16) in range: 15 digits at 0 to 14,
  // the underscore at 15, and 15 digits at 16 to 30 make 31.
  return id.size() == 31 && id[15] == '_' && AllOf(id.substr(0, 15), &IsDigit) && AllOf(id.substr(16), &IsDigit);
}

bool ServiceIds::IsGuid(std::string_view id) {
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    // The groups are 8, 4, 4, 4 and 12 characters long, so the hyphens fall at 8, 13, 18 and 23,
    // and 32 digits plus 4 hyphens make 36. Upper-case digits are refused.
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen ? id[i] != '-' : !IsLowerHex(id[i])) return false;
  }
  return true;
}

bool ServiceIds::IsAdUnitId(std::string_view id) {
  return id.size() == 32 && AllOf(id, &IsLowerHex);
}

bool ServiceIds::IsAdMobUnitId(std::string_view id) {
  // Tests equality, not a beginning: an id with anything after the prefix is refused.
  return id == c_AdMobPrefix;
}

std::shared_ptr<const ServiceIds> ServiceIds::Current() {
  // Looked up again at each call, so while the resource is missing every call writes the error
  // line.
  if (auto ids = Platform::Resources::Load<ServiceIds>(std::string(c_ResourcePath))) return ids;
  Platform::Console::Write(Platform::ELogLevel::Error, "ServiceIds: no resource at \"" + std::string(c_ResourcePath) +
                                                           "\"; the outside services' ids are empty");
  return std::make_shared<const ServiceIds>();
}

std::shared_ptr<Platform::Resource> ServiceIds::Read(const Platform::FieldValues& fields) {
  auto ids = std::make_shared<ServiceIds>();
  std::set<std::string_view> seen;
  for (const auto& field : fields) {
    const std::string& name = field.first;
    const auto& value = field.second;
    const auto& rules = Rules();
    const auto rule = std::find_if(rules.begin(), rules.end(), [&](const FieldRule& r) { return r.name == name; });
    if (rule == rules.end()) throw std::invalid_argument("a ServiceIds has no field " + name);
    // The set holds views of the table's names, which last for the whole run. insert reports false
    // when the name is already there, which is how a repeat is found.
    if (!seen.insert(rule->name).second) throw std::invalid_argument("the field " + name + " is given twice");
    const std::string* text = std::get_if<std::string>(&value);
    // A null pointer means that the value holds another type, such as a number; this has to be
    // ruled out before the form reads the text.
    if (text == nullptr) throw std::invalid_argument("the field " + name + " is a string");
    if (!rule->form(*text))
      throw std::invalid_argument("the field " + name + " is not in its form (" + std::string(rule->formText) + ")");
    (*ids).*(rule->member) = *text;
  }
  // Runs after the loop, once every given field is known, and names the first absent one in table
  // order. A throw here or above drops the partly filled object, so none gets out.
  for (const FieldRule& rule : Rules())
    if (!seen.contains(rule.name)) throw std::invalid_argument("the field " + std::string(rule.name) + " is missing");
  // The application's part of a placement id is the same in the three.
  const std::string_view app = std::string_view(ids->RewardedVideoPlacementId).substr(0, 15);
  // Relies on the checks above: all three ids are present and 31 characters long, so the first 15
  // are the application's digits. The 15 digits after the underscore may differ.
  if (ids->InterstitialPlacementId.compare(0, 15, app) != 0 || ids->BannerPlacementId.compare(0, 15, app) != 0)
    throw std::invalid_argument("the three placement ids begin with the same application id");
  return ids;
}

void ServiceIds::RegisterReader() {
  Platform::DataAssetReaders::Register(std::string(c_FullTypeName), &ServiceIds::Read);
}

}  // namespace DEZuri
