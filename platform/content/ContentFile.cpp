/*
 * Turns the JSON text of a template, a scene or a data asset into a content tree or a resource,
 * and sorts file names into kinds. Parse drives TreeBuilder to a JSON tree; the readers then walk
 * it with a location string and throw a Fault at the first value that does not fit. Guarded,
 * around each public read, turns exceptions into a fault text and a null result. A reference may
 * name an object written later, so TreeReader first lists the objects and notes references by
 * index, and Finish resolves them afterwards.
 */
#include "platform/content/ContentFile.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/DataAssetReaders.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Bounds.h"

namespace Platform {

namespace {

// Objects keep their keys in the file's order, so fields are set in the order they are written.
using Json = nlohmann::ordered_json;

// The first fault of a file; the readers below stop at it.
class Fault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An empty location is the root of the file and is shown as "/", as in "/: a scene is a JSON
// object". Being noreturn, it lets the readers carry on below a failed check without a return of
// their own.
[[noreturn]] void Fail(const std::string& location, const std::string& problem) {
  throw Fault((location.empty() ? std::string("/") : location) + ": " + problem);
}

// Locations grow by one step per level: At("/roots", 2) gives "/roots/2", and "name" added to that
// gives "/roots/2/name".
std::string At(const std::string& location, std::string_view key) {
  return location + "/" + std::string(key);
}

std::string At(const std::string& location, std::size_t index) {
  return location + "/" + std::to_string(index);
}

// The steps of this thread's reads (ContentFile::ReadSteps).
thread_local std::uint64_t t_Steps = 0;

// --- Parsing ----------------------------------------------------------------------------------------

std::string WithoutLibraryPrefix(std::string message) {
  // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
  if (!message.empty() && message.front() == '[') {
    const std::size_t end = message.find("] ");
    if (end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

// The event reader: nlohmann-json walks the text once and calls these in text order; each value is
// placed once, at the end of its array or of its object, so building is linear in the text. Repeated
// keys would silently lose a value, so each object's keys so far are kept to refuse a second one; and
// nesting is bounded before anything recurses on the tree. An event's level is the number of arrays
// and objects open around it.
class TreeBuilder final : public nlohmann::json_sax<Json> {
 public:
  Json Take() { return std::move(m_Root); }

  bool null() override { return Value(Json(nullptr)); }
  bool boolean(bool value) override { return Value(Json(value)); }
  bool number_integer(number_integer_t value) override { return Value(Json(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Value(Json(value)); }
  bool number_float(number_float_t value, const string_t&) override { return Value(Json(value)); }
  bool string(string_t& value) override { return Value(Json(std::move(value))); }
  // JSON text never produces this event; it is defined because the library's interface requires
  // it.
  bool binary(binary_t& value) override { return Value(Json::binary(std::move(value))); }

  // m_Keys gets one set per open object, while m_Open holds arrays as well. The two lists
  // therefore differ in length, but the last key set always belongs to the innermost open object.
  bool start_object(std::size_t) override {
    Check();
    m_Open.push_back(Place(Json::object()));
    m_Keys.emplace_back();
    return true;
  }
  bool key(string_t& key) override {
    Check();
    // The set takes a copy, since the key itself is moved into the member below.
    if (!m_Keys.back().insert(key).second) throw Fault("the key \"" + key + "\" appears twice in one object");
    // The keys are known to differ, so the member goes at the end without a search.
    Json::object_t& members = m_Open.back()->get_ref<Json::object_t&>();
    // The member starts with a null value that holds its place until the next event, the member's
    // value, replaces it.
    members.Container::emplace_back(std::move(key), Json());
    // This address holds until it is used: the value follows its key directly, and nothing is
    // added to this object in between.
    m_Member = &members.back().second;
    return true;
  }
  bool end_object() override {
    m_Keys.pop_back();
    m_Open.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    Check();
    m_Open.push_back(Place(Json::array()));
    return true;
  }
  // Arrays have no key set, so only the list of open containers shrinks.
  bool end_array() override {
    m_Open.pop_back();
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    // Throwing carries the message out of sax_parse. Parse lets it through, because a Fault is not
    // one of the library's exceptions.
    throw Fault(WithoutLibraryPrefix(error.what()));
  }

 private:
  // Counts a step for each value, key and opening bracket, and refuses an event with more than
  // c_MaxNesting containers open around it. Were the limit 2, [[1]] would pass, as the 1 has two
  // arrays around it, and [[[1]]] would fail at the 1, which has three.
  void Check() const {
    ++t_Steps;
    if (m_Open.size() > static_cast<std::size_t>(ContentFile::c_MaxNesting))
      throw Fault("the data nests deeper than " + std::to_string(ContentFile::c_MaxNesting) + " levels");
  }

  bool Value(Json value) {
    Check();
    Place(std::move(value));
    // True tells the parser to go on. No event here returns false; a fault leaves as an exception
    // instead.
    return true;
  }

  // Puts the value where it goes: the root, the end of the open array, or the member the last key made.
  // A container's address stays valid while it is open: its parent grows only once it is closed.
  Json* Place(Json value) {
    // Nothing is open only for the outermost value. The returned address lets start_object and
    // start_array open the container they have just placed.
    if (m_Open.empty()) {
      m_Root = std::move(value);
      return &m_Root;
    }
    Json& parent = *m_Open.back();
    if (parent.is_array()) {
      Json::array_t& elements = parent.get_ref<Json::array_t&>();
      elements.push_back(std::move(value));
      return &elements.back();
    }
    *m_Member = std::move(value);
    return m_Member;
  }

  Json m_Root;
  // These point into the tree under m_Root, so the builder must stay where it is while the parse
  // runs.
  std::vector<Json*> m_Open;                               // outermost first
  std::vector<std::set<std::string, std::less<>>> m_Keys;  // of each open object
  Json* m_Member = nullptr;                                // the member waiting for its value
};

Json Parse(std::string_view text) {
  TreeBuilder builder;
  try {
    // The result can be dropped, since the builder's events return true or throw. Text left over
    // after the first complete value is a parse error as well.
    Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const Json::exception& error) {
    throw Fault(WithoutLibraryPrefix(error.what()));
  }
  return builder.Take();
}

// --- Values -----------------------------------------------------------------------------------------

const Json& RequireObject(const Json& json, const std::string& location, std::string_view what) {
  if (!json.is_object()) Fail(location, std::string(what) + " is a JSON object");
  return json;
}

// An unlisted key fails the file, so a misspelt optional key such as "postion" is reported instead
// of leaving the default in place unnoticed. Callers make sure first that the value is an object.
void RequireKnownKeys(const Json& json, const std::string& location,
                      std::initializer_list<std::string_view> keys) {
  for (const auto& member : json.items()) {
    bool known = false;
    for (const std::string_view key : keys)
      known = known || member.key() == key;
    if (!known) Fail(location, "unknown key \"" + member.key() + "\"");
  }
}

// Null means that the key is absent. A key written with a JSON null still gives a pointer, so it
// goes on to the type check of its reader and fails there. The result points into the given tree
// and lives no longer than it.
const Json* Member(const Json& json, std::string_view key) {
  const auto it = json.find(key);
  return it == json.end() ? nullptr : &*it;
}

std::string ReadString(const Json& json, const std::string& location) {
  if (!json.is_string()) Fail(location, "is a text");
  return json.get<std::string>();
}

bool ReadBool(const Json& json, const std::string& location) {
  if (!json.is_boolean()) Fail(location, "is true or false");
  return json.get<bool>();
}

std::int64_t ReadInteger(const Json& json, const std::string& location) {
  // The unsigned case must come first: the library counts unsigned numbers as integers too, and
  // reading a large one as signed would wrap. 9223372036854775807 passes and 9223372036854775808
  // is refused. A number written as 3.0 is a float to the library and fails as not whole.
  if (json.is_number_unsigned()) {
    const std::uint64_t value = json.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      Fail(location, "is beyond the range of a 64-bit integer");
    return static_cast<std::int64_t>(value);
  }
  if (!json.is_number_integer()) Fail(location, "is a whole number");
  return json.get<std::int64_t>();
}

double ReadDouble(const Json& json, const std::string& location) {
  // Whole numbers are taken too, so 3 and 3.0 both give 3.0.
  if (!json.is_number()) Fail(location, "is a number");
  const double value = json.get<double>();
  if (!std::isfinite(value)) Fail(location, "is beyond the range of a number");
  return value;
}

float ReadFloat(const Json& json, const std::string& location) {
  const double value = ReadDouble(json, location);
  // Converting a double beyond a float's range is undefined, so it is a fault of the file.
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
    Fail(location, "is beyond the range of a float");
  // Within the range the cast only rounds to a near float: 16777217 becomes 16777216.
  return static_cast<float>(value);
}

// Exactly `count` numbers as floats.
std::vector<float> ReadFloats(const Json& json, const std::string& location, std::size_t count) {
  // The exact count is settled here, so callers can index the result without a check of their own,
  // as ReadQuaternion does up to v[3].
  if (!json.is_array() || json.size() != count)
    Fail(location, "is an array of " + std::to_string(count) + " numbers");
  std::vector<float> values;
  values.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    values.push_back(ReadFloat(json[i], At(location, i)));
  return values;
}

Vector3 ReadVector3(const Json& json, const std::string& location) {
  const std::vector<float> v = ReadFloats(json, location, 3);
  return {v[0], v[1], v[2]};
}

// The four numbers are handed on in the file's order, and their length is not checked or
// normalised here.
Quaternion ReadQuaternion(const Json& json, const std::string& location) {
  const std::vector<float> v = ReadFloats(json, location, 4);
  return {v[0], v[1], v[2], v[3]};
}

Color32 ReadColor32(const Json& json, const std::string& location) {
  if (!json.is_array() || json.size() != 4) Fail(location, "is an array of 4 whole numbers in [0, 255]");
  std::uint8_t channels[4] = {};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::int64_t value = ReadInteger(json[i], At(location, i));
    // The check comes before the narrowing below, which would otherwise turn 256 into 0 and -1
    // into 255.
    if (value < 0 || value > 255) Fail(At(location, i), "is not in [0, 255]");
    channels[i] = static_cast<std::uint8_t>(value);
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

// {"keys": [{"time": t, "value": v, ...}, ...]}: the keys of an animation curve, in any order.
AnimationCurve ReadCurve(const Json& json, const std::string& location) {
  RequireObject(json, location, "a curve");
  RequireKnownKeys(json, location, {"keys"});
  std::vector<Keyframe> keys;
  // A curve object without "keys" is accepted and gives a curve made from an empty list.
  if (const Json* list = Member(json, "keys")) {
    const std::string keysAt = At(location, "keys");
    if (!list->is_array()) Fail(keysAt, "is an array of keys");
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string keyAt = At(keysAt, i);
      const Json& item = RequireObject((*list)[i], keyAt, "a key");
      RequireKnownKeys(item, keyAt,
                       {"time", "value", "inTangent", "outTangent", "inWeight", "outWeight", "weightedMode"});
      // Only the time and the value are required; whatever else the file leaves out keeps the
      // default that Keyframe gives it.
      Keyframe key;
      const Json* time = Member(item, "time");
      if (time == nullptr) Fail(keyAt, "a key needs a \"time\"");
      key.time = ReadFloat(*time, At(keyAt, "time"));
      const Json* value = Member(item, "value");
      if (value == nullptr) Fail(keyAt, "a key needs a \"value\"");
      key.value = ReadFloat(*value, At(keyAt, "value"));
      if (const Json* slope = Member(item, "inTangent")) key.inTangent = ReadFloat(*slope, At(keyAt, "inTangent"));
      if (const Json* slope = Member(item, "outTangent"))
        key.outTangent = ReadFloat(*slope, At(keyAt, "outTangent"));
      // Each name is paired with the address of the member it fills, so both weights share one
      // read and one range check.
      for (const auto& [name, weight] : {std::pair<std::string_view, float*>{"inWeight", &key.inWeight},
                                         std::pair<std::string_view, float*>{"outWeight", &key.outWeight}}) {
        const Json* given = Member(item, name);
        if (given == nullptr) continue;
        const std::string weightAt = At(keyAt, name);
        *weight = ReadFloat(*given, weightAt);
        if (!(*weight >= 0.0f && *weight <= 1.0f)) Fail(weightAt, "is not a weight in [0, 1]");
      }
      if (const Json* mode = Member(item, "weightedMode")) {
        const std::string modeAt = At(keyAt, "weightedMode");
        const std::string name = ReadString(*mode, modeAt);
        if (name == "None") {
          key.weightedMode = EWeightedMode::None;
        } else if (name == "In") {
          key.weightedMode = EWeightedMode::In;
        } else if (name == "Out") {
          key.weightedMode = EWeightedMode::Out;
        } else if (name == "Both") {
          key.weightedMode = EWeightedMode::Both;
        } else {
          Fail(modeAt, "is \"None\", \"In\", \"Out\" or \"Both\"");
        }
      }
      keys.push_back(key);
    }
  }
  return AnimationCurve(std::move(keys));
}

std::vector<std::string> ReadStrings(const Json& json, const std::string& location) {
  if (!json.is_array()) Fail(location, "is an array of texts");
  std::vector<std::string> texts;
  texts.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i)
    texts.push_back(ReadString(json[i], At(location, i)));
  return texts;
}

// A field: one tag and its value. An "object" tag gives a reference and an "objects" tag a list of
// them, resolved once the file is read.
struct ReadField {
  // For references this is only a placeholder of empty handles; the targets found by Finish go
  // into the ContentField's Reference or References.
  FieldValue Value;
  // Its presence, not its text, marks a single reference, so a path that names nothing still
  // reaches Finish and is refused there.
  std::optional<std::string> ReferencePath;
  std::vector<std::string> ReferencePaths = {};  // "objects", in order
};

// The tag picks the type, not the shape of the JSON: [0, 0, 0, 1] can be a vector4, a quaternion,
// a color or a rect. allowReferences is true for script fields and false for data assets; it
// admits "object" and "objects", and shuts out "json".
ReadField ReadTagged(const Json& json, const std::string& location, bool allowReferences) {
  // The size is checked before the first member is read below, so an empty object never gets that
  // far, and {"int": 3, "bool": true} is refused as ambiguous.
  if (!json.is_object() || json.size() != 1)
    Fail(location, "a field's value is an object with one tag, such as {\"int\": 3}");
  const std::string& tag = json.begin().key();
  const Json& value = json.begin().value();
  const std::string inner = At(location, tag);
  if (tag == "null") {
    if (!value.is_null()) Fail(inner, "is null");
    return {FieldValue(std::monostate{}), {}};
  }
  if (tag == "bool") return {FieldValue(ReadBool(value, inner)), {}};
  if (tag == "int") return {FieldValue(ReadInteger(value, inner)), {}};
  if (tag == "double") return {FieldValue(ReadDouble(value, inner)), {}};
  if (tag == "string") return {FieldValue(ReadString(value, inner)), {}};
  if (tag == "vector2") {
    const std::vector<float> v = ReadFloats(value, inner, 2);
    return {FieldValue(Vector2{v[0], v[1]}), {}};
  }
  if (tag == "vector3") return {FieldValue(ReadVector3(value, inner)), {}};
  if (tag == "vector4") {
    const std::vector<float> v = ReadFloats(value, inner, 4);
    return {FieldValue(Vector4{v[0], v[1], v[2], v[3]}), {}};
  }
  if (tag == "quaternion") return {FieldValue(ReadQuaternion(value, inner)), {}};
  if (tag == "color") {
    const std::vector<float> v = ReadFloats(value, inner, 4);
    return {FieldValue(Color{v[0], v[1], v[2], v[3]}), {}};
  }
  if (tag == "color32") return {FieldValue(ReadColor32(value, inner)), {}};
  if (tag == "rect") {
    const std::vector<float> v = ReadFloats(value, inner, 4);
    return {FieldValue(Rect{v[0], v[1], v[2], v[3]}), {}};
  }
  if (tag == "bounds") {
    const std::vector<float> v = ReadFloats(value, inner, 6);
    return {FieldValue(Bounds{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}}), {}};
  }
  if (tag == "json") {
    // Any JSON, handed on as its compact text (keys in the file's order), for a data asset's reader
    // that takes structured data (a list of records, a table of rows).
    if (allowReferences) Fail(inner, "only data assets take JSON values");
    // The text loses its blanks, so {"a": [1, 2]} becomes {"a":[1,2]}. It arrives as the same kind
    // of value as a "string" tag, so the asset's reader has to know which fields to parse.
    return {FieldValue(value.dump()), {}};
  }
  if (tag == "object") {
    if (!allowReferences) Fail(inner, "a data asset has no objects to refer to");
    return {FieldValue(ObjectRef()), ReadString(value, inner), {}};
  }
  if (tag == "objects") {
    if (!allowReferences) Fail(inner, "a data asset has no objects to refer to");
    std::vector<std::string> paths = ReadStrings(value, inner);
    // Braced values are evaluated from left to right, so the size is read before the paths are
    // moved away. The list holds one empty handle per path.
    return {FieldValue(std::vector<ObjectRef>(paths.size())), {}, std::move(paths)};
  }
  if (tag == "strings") return {FieldValue(ReadStrings(value, inner)), {}};
  if (tag == "curve") return {FieldValue(ReadCurve(value, inner)), {}};
  Fail(location, "unknown tag \"" + tag + "\"");
}

// --- Object trees -----------------------------------------------------------------------------------

class TreeReader {
 public:
  // Reads one object and its subtree; `defaultName`, when given, stands for a missing "name".
  // `sceneRoot` allows "keep", which only a scene's roots take.
  void ReadObject(const Json& json, std::size_t parent, const std::string& location,
                  std::optional<std::string_view> defaultName, bool sceneRoot = false) {
    RequireObject(json, location, "an object");
    // This must come before the check of known keys, which lists "keep" for every object and would
    // let a child or a template's root pass with it.
    if (!sceneRoot && Member(json, "keep") != nullptr)
      Fail(At(location, "keep"), "only a scene's roots are kept across loads");
    RequireKnownKeys(
        json, location,
        {"name", "active", "layer", "position", "rotation", "scale", "scripts", "children", "keep"});
    ContentObject object;
    object.Parent = parent;
    if (const Json* name = Member(json, "name")) {
      object.Name = ReadString(*name, At(location, "name"));
    } else if (defaultName) {
      object.Name = std::string(*defaultName);
    } else {
      Fail(location, "an object needs a \"name\"");
    }
    if (const Json* active = Member(json, "active"))
      object.Active = ReadBool(*active, At(location, "active"));
    if (const Json* keep = Member(json, "keep")) object.Keep = ReadBool(*keep, At(location, "keep"));
    if (const Json* layer = Member(json, "layer")) {
      const std::int64_t value = ReadInteger(*layer, At(location, "layer"));
      // Checked while still 64 bits wide, so a huge number cannot be cut down to a valid layer by
      // the cast.
      if (value < 0 || value > 31) Fail(At(location, "layer"), "is not a layer in [0, 31]");
      object.Layer = static_cast<int>(value);
    }
    if (const Json* position = Member(json, "position"))
      object.Position = ReadVector3(*position, At(location, "position"));
    if (const Json* rotation = Member(json, "rotation"))
      object.Rotation = ReadQuaternion(*rotation, At(location, "rotation"));
    if (const Json* scale = Member(json, "scale")) object.Scale = ReadVector3(*scale, At(location, "scale"));

    // The object is listed before its children, so a parent always precedes its descendants: a
    // root holding A (which holds B) and C gives root 0, A 1, B 2 and C 3, with A and C pointing
    // to 0 and B to 1. An index is kept rather than a reference, because adding the children can
    // move the whole list.
    const std::size_t index = m_Objects.size();
    m_Objects.push_back(std::move(object));
    if (const Json* scripts = Member(json, "scripts")) ReadScripts(*scripts, index, At(location, "scripts"));
    if (const Json* children = Member(json, "children")) {
      // Children get no default name, so each must bring its own, and they may not carry "keep".
      // The recursion is bounded because Parse has already limited the nesting.
      const std::string childrenAt = At(location, "children");
      if (!children->is_array()) Fail(childrenAt, "is an array of objects");
      for (std::size_t i = 0; i < children->size(); ++i)
        ReadObject((*children)[i], index, At(childrenAt, i), std::nullopt);
    }
  }

  // Gives every reference its object, then the objects.
  std::vector<ContentObject> Finish() {
    // References are resolved in the order they were read, which keeps the targets of an "objects"
    // list in the file's order. This may only run once the last ReadObject is done, as the name
    // index is built a single time.
    for (const Pending& reference : m_Pending) {
      const std::size_t target = Resolve(reference.Path);
      if (target == ContentField::c_NoReference)
        Fail(reference.Location, "\"" + reference.Path + "\" names no object of this file");
      ContentField& field = m_Objects[reference.Object].Scripts[reference.Script].Fields[reference.Field];
      if (reference.InList)
        field.References.push_back(target);
      else
        field.Reference = target;
    }
    // The objects are moved out, so the reader is used up after this call.
    return std::move(m_Objects);
  }

 private:
  // Names a field by its three positions instead of by address, since the lists of objects,
  // scripts and fields all still grow while references are being noted.
  struct Pending {
    std::size_t Object = 0;
    std::size_t Script = 0;
    std::size_t Field = 0;
    std::string Path;
    std::string Location;
    bool InList = false;  // one of an "objects" list, pending in the list's order
  };

  void ReadScripts(const Json& scripts, std::size_t object, const std::string& location) {
    if (!scripts.is_array()) Fail(location, "is an array of scripts");
    for (std::size_t i = 0; i < scripts.size(); ++i) {
      const std::string scriptAt = At(location, i);
      const Json& json = RequireObject(scripts[i], scriptAt, "a script");
      RequireKnownKeys(json, scriptAt, {"type", "fields"});
      ContentScript script;
      const Json* type = Member(json, "type");
      if (type == nullptr) Fail(scriptAt, "a script needs a \"type\"");
      script.Type = ReadString(*type, At(scriptAt, "type"));
      // Only an empty name is refused here; whether a script type is registered under the name is
      // not looked up.
      if (script.Type.empty()) Fail(At(scriptAt, "type"), "is the registered name of a script type");
      if (const Json* fields = Member(json, "fields")) {
        const std::string fieldsAt = At(scriptAt, "fields");
        RequireObject(*fields, fieldsAt, "the fields");
        for (const auto& member : fields->items()) {
          const std::string fieldAt = At(fieldsAt, member.key());
          ReadField read = ReadTagged(member.value(), fieldAt, true);
          // The field and its script are not stored yet, so these are the positions they are about
          // to take: i for the script, and the current number of fields for the field. They hold
          // because every turn of both loops adds exactly one entry or throws.
          if (read.ReferencePath)
            m_Pending.push_back({object, i, script.Fields.size(), std::move(*read.ReferencePath), fieldAt});
          for (std::size_t item = 0; item < read.ReferencePaths.size(); ++item) {
            m_Pending.push_back({object, i, script.Fields.size(), std::move(read.ReferencePaths[item]),
                                 At(At(fieldAt, "objects"), item), true});
          }
          script.Fields.push_back({member.key(), std::move(read.Value), ContentField::c_NoReference});
        }
      }
      m_Objects[object].Scripts.push_back(std::move(script));
    }
  }

  // "Root/Child/Leaf": a root by name, then a child by name at each step (the first of that name).
  std::size_t Resolve(std::string_view path) {
    if (m_ByName.empty()) {
      // Indexed once, at the first reference: each look-up is then one search, not a pass over the file.
      for (std::size_t i = 0; i < m_Objects.size(); ++i) {
        ++t_Steps;
        // emplace leaves an existing entry alone, so among siblings with the same name the first
        // in the file wins. The views point at the names inside m_Objects, which must therefore
        // not grow or change after this.
        m_ByName.emplace(std::pair<std::size_t, std::string_view>(m_Objects[i].Parent, m_Objects[i].Name), i);
      }
    }
    std::size_t current = ContentObject::c_NoParent;
    std::size_t start = 0;
    // Running while start equals the size lets a trailing slash be seen: for "A/" the second turn
    // starts at 2, finds an empty name and refuses the path. For "A/B" the turns start at 0 and 2,
    // and the next start, 4, ends the loop.
    while (start <= path.size()) {
      const std::size_t slash = std::min(path.find('/', start), path.size());
      const std::string_view name = path.substr(start, slash - start);
      if (name.empty()) return ContentField::c_NoReference;
      ++t_Steps;
      const auto found = m_ByName.find(std::pair<std::size_t, std::string_view>(current, name));
      if (found == m_ByName.end()) return ContentField::c_NoReference;
      // The object found becomes the parent under which the next name is sought; the walk began at
      // c_NoParent, which is the parent of the roots.
      current = found->second;
      start = slash + 1;
    }
    return current;
  }

  std::vector<ContentObject> m_Objects;
  std::vector<Pending> m_Pending;
  // (parent, name) to the first object of that name under that parent (c_NoParent for the roots),
  // made once the objects are all read; the names are those of m_Objects.
  std::map<std::pair<std::size_t, std::string_view>, std::size_t> m_ByName;
};

// Runs a read and turns what it throws into a fault text and a null result. Fault is caught first
// because it is a std::exception too, and the second handler would add its prefix to it. On
// success the fault text is left as it was, so callers must judge by the result.
template <class Read>
auto Guarded(std::string& fault, Read read) -> decltype(read()) {
  try {
    return read();
  } catch (const Fault& error) {
    fault = error.what();
  } catch (const std::exception& error) {
    fault = std::string("the file could not be read: ") + error.what();
  }
  return nullptr;
}

std::size_t NameStart(std::string_view relativePath) noexcept {
  const std::size_t slash = relativePath.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

bool EndsWith(std::string_view text, std::string_view ending) noexcept {
  // The length is compared first; for a shorter text the subtraction would wrap round and substr
  // would throw out of a noexcept function.
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

}  // namespace

// The count is never set back here, so the cost of one read is the difference between the values
// before and after it, taken on the same thread.
std::uint64_t ContentFile::ReadSteps() noexcept {
  return t_Steps;
}

// The endings are tried in this order, the first match decides, and upper and lower case count as
// different. A name that matches none of them is plain text.
ContentFile::EKind ContentFile::KindOf(std::string_view fileName) noexcept {
  if (EndsWith(fileName, c_TemplateEnding)) return EKind::Template;
  if (EndsWith(fileName, c_SceneEnding)) return EKind::Scene;
  if (EndsWith(fileName, c_AssetEnding)) return EKind::Asset;
  if (EndsWith(fileName, c_PictureEnding)) return EKind::Picture;
  return EKind::Text;
}

std::string ContentFile::ResourcePathOf(std::string_view relativePath) {
  // The search starts at the file name, so dots in folder names do not count, and it stops at the
  // first dot: "ui/v1.2/door.open.json" gives "ui/v1.2/door". Without a dot the whole path is
  // kept.
  const std::size_t dot = relativePath.find('.', NameStart(relativePath));
  return std::string(relativePath.substr(0, dot));
}

// The same cut as ResourcePathOf without the folders: "ui/v1.2/door.open.json" gives "door".
std::string ContentFile::BaseNameOf(std::string_view relativePath) {
  const std::string_view name = relativePath.substr(NameStart(relativePath));
  return std::string(name.substr(0, name.find('.')));
}

std::shared_ptr<const ContentTree> ContentFile::ReadTemplate(std::string_view text,
                                                             std::string_view defaultName,
                                                             std::string& fault) {
  // The lambda spells out its return type because Guarded returns that same type and must be able
  // to give null for it.
  return Guarded(fault, [&]() -> std::shared_ptr<const ContentTree> {
    const Json json = Parse(text);
    TreeReader reader;
    reader.ReadObject(json, ContentObject::c_NoParent, "", defaultName);
    return std::make_shared<const ContentTree>(reader.Finish());
  });
}

// All roots go through one reader, so a reference may lead from one root's tree into another's. A
// scene without "roots" gives a tree with no objects.
std::shared_ptr<const ContentTree> ContentFile::ReadScene(std::string_view text, std::string& fault) {
  return Guarded(fault, [&]() -> std::shared_ptr<const ContentTree> {
    const Json json = Parse(text);
    RequireObject(json, "", "a scene");
    RequireKnownKeys(json, "", {"roots"});
    TreeReader reader;
    if (const Json* roots = Member(json, "roots")) {
      if (!roots->is_array()) Fail("/roots", "is an array of objects");
      for (std::size_t i = 0; i < roots->size(); ++i)
        reader.ReadObject((*roots)[i], ContentObject::c_NoParent, At("/roots", i), std::nullopt, true);
    }
    return std::make_shared<const ContentTree>(reader.Finish());
  });
}

std::shared_ptr<Resource> ContentFile::ReadAsset(std::string_view text, std::string& fault) {
  return Guarded(fault, [&]() -> std::shared_ptr<Resource> {
    const Json json = Parse(text);
    RequireObject(json, "", "a data asset");
    RequireKnownKeys(json, "", {"type", "fields"});
    const Json* type = Member(json, "type");
    if (type == nullptr) Fail("", "a data asset needs a \"type\"");
    const std::string typeName = ReadString(*type, "/type");
    FieldValues fields;
    if (const Json* members = Member(json, "fields")) {
      RequireObject(*members, "/fields", "the fields");
      for (const auto& member : members->items())
        fields.emplace_back(member.key(),
                            ReadTagged(member.value(), At("/fields", member.key()), false).Value);
    }
    std::string refusal;
    std::shared_ptr<Resource> asset = DataAssetReaders::Read(typeName, fields, refusal);
    // Thrown as a Fault so that the reason given by the readers reaches the caller as it is,
    // without the prefix that Guarded puts before other exceptions.
    if (asset == nullptr) throw Fault(refusal);
    return asset;
  });
}

}  // namespace Platform
