// The typed binary form against msgpack-cxx and nlohmann-json's CBOR on the same value trees, both
// ways, each library at its best for the whole job:
// - Write: a value tree to bytes. Ours TypedBinarySerializer::ToBinary; msgpack its packer straight
//   from our tree into an sbuffer; CBOR a streaming writer (bench/StreamingCbor.h) that walks our tree
//   into one growing buffer, its bytes checked once, untimed, to read back through nlohmann's
//   from_cbor as the same data as the tree.
// - Read: bytes back to a value tree. Ours TypedBinarySerializer::ParseBinary; msgpack unpack with
//   a reference function that keeps strings, binaries and ext bodies in the input (not copied into
//   its zone), then one conversion of its objects into Values; CBOR nlohmann's event (SAX) reader
//   building our Values directly (no nlohmann tree in between).
// The conversions make their tables and lists through the block cache (CachedAllocator), as our reader
// does, so that no side pays the general allocator where the other does not.
// Each side is charged for everything from its input to its output, the output freed included.
// Vectors travel as msgpack ext values and as CBOR arrays of three numbers. Counters: the times
// per tree node, x_msgpack and x_cbor (their time over ours) and the output sizes.

#include <msgpack.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/PairedTiming.h"
#include "bench/StreamingCbor.h"
#include "toolkit/core/value/BlockCache.h"
#include "toolkit/data/serial/TypedBinarySerializer.h"

namespace {

using RQTools::CachedAllocator;
using RQTools::EValueKind;
using RQTools::TypedBinarySerializer;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;
using Bytes = std::vector<std::uint8_t>;

// --- The trees ------------------------------------------------------------------------------------------

std::string Word(std::mt19937& random, std::size_t minLength, std::size_t maxLength) {
  const std::size_t length = minLength + random() % (maxLength - minLength + 1);
  std::string word(length, 'a');
  for (char& c : word)
    c = static_cast<char>('a' + random() % 26);
  return word;
}

// A save file: 300 entries of every common kind, some nested.
Value SaveTree() {
  std::mt19937 random(7);
  ValueTable root;
  for (int i = 0; i < 300; ++i) {
    const std::string key = "key_" + std::to_string(i);
    switch (i % 8) {
      case 0:
        root.Set(key, static_cast<std::int32_t>(random() % 100000));
        break;
      case 1:
        root.Set(key, static_cast<float>(random() % 1000) / 8.0f);
        break;
      case 2:
        root.Set(key, Word(random, 6, 20));
        break;
      case 3:
        root.Set(key, static_cast<double>(random()) / 3.0);
        break;
      case 4:
        root.Set(key, Platform::Vector3{1.5f, static_cast<float>(i), -2.0f});
        break;
      case 5: {
        ValueTable nested;
        for (int j = 0; j < 5; ++j)
          nested.Set("n" + std::to_string(j), static_cast<std::int32_t>(random() % 1000));
        root.Set(key, Value::NewTable(std::move(nested)));
        break;
      }
      case 6: {
        ValueList list;
        for (int j = 0; j < 10; ++j)
          list.Add(static_cast<std::int32_t>(random() % 70000));
        root.Set(key, Value::NewList(std::move(list)));
        break;
      }
      default: {
        Value::ByteArray bytes(32);
        for (auto& b : bytes)
          b = static_cast<std::uint8_t>(random());
        root.Set(key, Value(std::move(bytes)));
        break;
      }
    }
  }
  return Value::NewTable(std::move(root));
}

// 10,000 ints of every size.
Value IntTree() {
  std::mt19937 random(8);
  ValueList list;
  for (int i = 0; i < 10000; ++i)
    list.Add(static_cast<std::int32_t>(random() >> (random() % 32)) * (i % 3 == 0 ? -1 : 1));
  return Value::NewList(std::move(list));
}

// 2,000 words of 8 to 40 letters.
Value StringTree() {
  std::mt19937 random(9);
  ValueList list;
  for (int i = 0; i < 2000; ++i)
    list.Add(Word(random, 8, 40));
  return Value::NewList(std::move(list));
}

// Tables six levels deep, four children each, a float and an int at every leaf.
Value NestedTree(int depth = 6) {
  ValueTable table;
  if (depth == 0) {
    table.Set("x", 0.5f);
    table.Set("n", 42);
  } else {
    for (int i = 0; i < 4; ++i)
      table.Set("child" + std::to_string(i), NestedTree(depth - 1));
  }
  return Value::NewTable(std::move(table));
}

const Value& Tree(int which) {
  static const Value s_Trees[] = {SaveTree(), IntTree(), StringTree(), NestedTree()};
  return s_Trees[which];
}

std::size_t Nodes(const Value& value) {
  std::size_t count = 1;
  if (const ValueList* list = value.TryGetList())
    for (const Value& item : *list)
      count += Nodes(item);
  if (const ValueTable* table = value.TryGetTable())
    for (const auto& entry : *table)
      count += Nodes(entry.key) + Nodes(entry.value);
  return count;
}

// --- msgpack ---------------------------------------------------------------------------------------------

constexpr std::int8_t c_ExtVector2 = 2;
constexpr std::int8_t c_ExtVector3 = 3;

void Pack(msgpack::packer<msgpack::sbuffer>& packer, const Value& value) {
  switch (value.Kind()) {
    case EValueKind::Int:
      packer.pack_int32(value.As<std::int32_t>());
      break;
    case EValueKind::UInt:
      packer.pack_uint32(value.As<std::uint32_t>());
      break;
    case EValueKind::Byte:
      packer.pack_uint8(value.As<std::uint8_t>());
      break;
    case EValueKind::Short:
      packer.pack_int16(value.As<std::int16_t>());
      break;
    case EValueKind::Float:
      packer.pack_float(value.As<float>());
      break;
    case EValueKind::Double:
      packer.pack_double(value.As<double>());
      break;
    case EValueKind::String:
    case EValueKind::StringUtf16: {
      const std::string& text = value.AsString();
      packer.pack_str(static_cast<std::uint32_t>(text.size()));
      packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
      break;
    }
    case EValueKind::Vector2: {
      const auto v = value.As<Platform::Vector2>();
      packer.pack_ext(8, c_ExtVector2);
      packer.pack_ext_body(reinterpret_cast<const char*>(&v), 8);
      break;
    }
    case EValueKind::Vector3: {
      const auto v = value.As<Platform::Vector3>();
      packer.pack_ext(12, c_ExtVector3);
      packer.pack_ext_body(reinterpret_cast<const char*>(&v), 12);
      break;
    }
    case EValueKind::ByteArray: {
      const auto& bytes = *value.AsByteArray();
      packer.pack_bin(static_cast<std::uint32_t>(bytes.size()));
      packer.pack_bin_body(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::uint32_t>(bytes.size()));
      break;
    }
    case EValueKind::List: {
      const ValueList& list = *value.AsList();
      packer.pack_array(static_cast<std::uint32_t>(list.Count()));
      for (const Value& item : list)
        Pack(packer, item);
      break;
    }
    case EValueKind::Table: {
      const ValueTable& table = *value.AsTable();
      packer.pack_map(static_cast<std::uint32_t>(table.Count()));
      for (const auto& entry : table) {
        Pack(packer, entry.key);
        Pack(packer, entry.value);
      }
      break;
    }
    default:
      packer.pack_nil();
      break;
  }
}

Value FromMsgpack(const msgpack::object& object) {
  switch (object.type) {
    case msgpack::type::POSITIVE_INTEGER:
      if (object.via.u64 <= 0x7FFFFFFF) return static_cast<std::int32_t>(object.via.u64);
      return object.via.u64 <= 0xFFFFFFFF ? Value(static_cast<std::uint32_t>(object.via.u64))
                                          : Value(object.via.u64);
    case msgpack::type::NEGATIVE_INTEGER:
      if (object.via.i64 >= -0x80000000LL) return static_cast<std::int32_t>(object.via.i64);
      return Value(object.via.i64);
    case msgpack::type::FLOAT32:
      return static_cast<float>(object.via.f64);
    case msgpack::type::FLOAT64:
      return object.via.f64;
    case msgpack::type::STR:
      return std::string(object.via.str.ptr, object.via.str.size);
    case msgpack::type::BIN: {
      const auto* p = reinterpret_cast<const std::uint8_t*>(object.via.bin.ptr);
      return Value(Value::ByteArray(p, p + object.via.bin.size));
    }
    case msgpack::type::EXT: {
      if (object.via.ext.type() == c_ExtVector3 && object.via.ext.size == 12) {
        Platform::Vector3 v;
        std::memcpy(&v, object.via.ext.data(), 12);
        return v;
      }
      if (object.via.ext.type() == c_ExtVector2 && object.via.ext.size == 8) {
        Platform::Vector2 v;
        std::memcpy(&v, object.via.ext.data(), 8);
        return v;
      }
      return {};
    }
    case msgpack::type::ARRAY: {
      auto list = std::allocate_shared<ValueList>(CachedAllocator<ValueList>());
      list->Reserve(object.via.array.size);
      for (std::uint32_t i = 0; i < object.via.array.size; ++i)
        list->Add(FromMsgpack(object.via.array.ptr[i]));
      return list;
    }
    case msgpack::type::MAP: {
      auto table = std::allocate_shared<ValueTable>(CachedAllocator<ValueTable>());
      table->Reserve(object.via.map.size);
      for (std::uint32_t i = 0; i < object.via.map.size; ++i)
        table->Set(FromMsgpack(object.via.map.ptr[i].key), FromMsgpack(object.via.map.ptr[i].val));
      return table;
    }
    default:
      return {};
  }
}

// --- CBOR through nlohmann-json ------------------------------------------------------------------------

nlohmann::json ToJson(const Value& value) {
  switch (value.Kind()) {
    case EValueKind::Int:
      return value.As<std::int32_t>();
    case EValueKind::UInt:
      return value.As<std::uint32_t>();
    case EValueKind::Byte:
      return value.As<std::uint8_t>();
    case EValueKind::Short:
      return value.As<std::int16_t>();
    case EValueKind::Float:
      return value.As<float>();
    case EValueKind::Double:
      return value.As<double>();
    case EValueKind::String:
    case EValueKind::StringUtf16:
      return value.AsString();
    case EValueKind::Vector2: {
      const auto v = value.As<Platform::Vector2>();
      return nlohmann::json::array({v.x, v.y});
    }
    case EValueKind::Vector3: {
      const auto v = value.As<Platform::Vector3>();
      return nlohmann::json::array({v.x, v.y, v.z});
    }
    case EValueKind::ByteArray:
      return nlohmann::json::binary(*value.AsByteArray());
    case EValueKind::List: {
      nlohmann::json array = nlohmann::json::array();
      for (const Value& item : *value.AsList())
        array.push_back(ToJson(item));
      return array;
    }
    case EValueKind::Table: {
      nlohmann::json object = nlohmann::json::object();
      for (const auto& entry : *value.AsTable())
        object[entry.key.ToString()] = ToJson(entry.value);
      return object;
    }
    default:
      return nullptr;
  }
}

// Builds our Values from nlohmann's CBOR events: integers as Int where they fit, floats as Double,
// arrays as lists, maps as tables.
class ValueSax {
 public:
  using Json = nlohmann::json;

  bool null() { return Put(Value()); }
  bool boolean(bool value) { return Put(Value(value)); }
  bool number_integer(Json::number_integer_t n) {
    return Put(n >= -0x80000000LL && n <= 0x7FFFFFFF ? Value(static_cast<std::int32_t>(n)) : Value(n));
  }
  bool number_unsigned(Json::number_unsigned_t n) {
    return Put(n <= 0x7FFFFFFF ? Value(static_cast<std::int32_t>(n)) : Value(n));
  }
  bool number_float(Json::number_float_t n, const Json::string_t&) { return Put(Value(n)); }
  bool string(Json::string_t& text) { return Put(Value(std::move(text))); }
  bool binary(Json::binary_t& bytes) {
    return Put(Value(Value::ByteArray(std::move(static_cast<Value::ByteArray&>(bytes)))));
  }
  bool start_object(std::size_t elements) {
    auto table = std::allocate_shared<ValueTable>(CachedAllocator<ValueTable>());
    if (elements != static_cast<std::size_t>(-1)) table->Reserve(elements);
    m_Stack.push_back({Value(table), {}});
    return true;
  }
  bool key(Json::string_t& text) {
    m_Stack.back().key = Value(std::move(text));
    return true;
  }
  bool end_object() { return End(); }
  bool start_array(std::size_t elements) {
    auto list = std::allocate_shared<ValueList>(CachedAllocator<ValueList>());
    if (elements != static_cast<std::size_t>(-1)) list->Reserve(elements);
    m_Stack.push_back({Value(list), {}});
    return true;
  }
  bool end_array() { return End(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  Value Take() { return std::move(m_Root); }

 private:
  struct Open {
    Value container;
    Value key;  // of the next table value
  };

  bool Put(Value value) {
    if (m_Stack.empty()) {
      m_Root = std::move(value);
    } else if (ValueList* list = m_Stack.back().container.TryGetList()) {
      list->Add(std::move(value));
    } else {
      m_Stack.back().container.TryGetTable()->Set(std::move(m_Stack.back().key), std::move(value));
    }
    return true;
  }
  bool End() {
    Value done = std::move(m_Stack.back().container);
    m_Stack.pop_back();
    return Put(std::move(done));
  }

  std::vector<Open> m_Stack;
  Value m_Root;
};

Value FromCbor(const Bytes& cbor) {
  ValueSax sax;
  if (!nlohmann::json::sax_parse(cbor, &sax, nlohmann::json::input_format_t::cbor)) return {};
  return sax.Take();
}

// Keeps every string, binary and ext body in the unpacked buffer.
bool ReferenceAll(msgpack::type::object_type, std::size_t, void*) {
  return true;
}

// --- The benchmarks ---------------------------------------------------------------------------------------

void BM_TypedBinaryWrite(benchmark::State& state) {
  const Value& tree = Tree(static_cast<int>(state.range(0)));
  // The streaming writer gives valid CBOR of the tree's data (vectors as arrays of numbers, byte
  // arrays as byte strings), as nlohmann reads it.
  try {
    if (nlohmann::json::from_cbor(Bench::StreamingCbor::Write(tree)) != ToJson(tree)) {
      state.SkipWithError("the streaming CBOR does not read back as the tree");
      return;
    }
  } catch (const nlohmann::json::exception& error) {
    state.SkipWithError((std::string("the streaming CBOR does not read: ") + error.what()).c_str());
    return;
  }
  Bench::PairedTiming timing;
  std::size_t sizes[3] = {0, 0, 0};
  for (auto _ : state) {
    const double ours = Bench::WarmSecondsOf([&] {
      const Bytes bytes = TypedBinarySerializer::ToBinary(tree);
      sizes[0] = bytes.size();
      benchmark::DoNotOptimize(bytes.data());
    });
    const double packed = Bench::WarmSecondsOf([&] {
      msgpack::sbuffer buffer;
      msgpack::packer<msgpack::sbuffer> packer(buffer);
      Pack(packer, tree);
      sizes[1] = buffer.size();
      benchmark::DoNotOptimize(buffer.data());
    });
    const double cbor = Bench::WarmSecondsOf([&] {
      const Bytes bytes = Bench::StreamingCbor::Write(tree);
      sizes[2] = bytes.size();
      benchmark::DoNotOptimize(bytes.data());
    });
    state.SetIterationTime(ours);
    timing.AddOurs(ours);
    timing.AddReference(0, packed);
    timing.AddReference(1, cbor);
  }
  timing.Report(state, static_cast<double>(Nodes(tree)), "msgpack", "cbor");
  state.counters["bytes_ours"] = static_cast<double>(sizes[0]);
  state.counters["bytes_msgpack"] = static_cast<double>(sizes[1]);
  state.counters["bytes_cbor"] = static_cast<double>(sizes[2]);
}

void BM_TypedBinaryRead(benchmark::State& state) {
  const Value& tree = Tree(static_cast<int>(state.range(0)));
  const Bytes ours = TypedBinarySerializer::ToBinary(tree);
  msgpack::sbuffer packed;
  {
    msgpack::packer<msgpack::sbuffer> packer(packed);
    Pack(packer, tree);
  }
  const Bytes cbor = nlohmann::json::to_cbor(ToJson(tree));

  // Each reader gives back the whole tree (vectors come back from CBOR as lists of three).
  {
    std::size_t index = 0;
    bool error = false;
    const Value oursBack = TypedBinarySerializer::ParseBinary(ours, index, error);
    const msgpack::object_handle handle = msgpack::unpack(packed.data(), packed.size(), ReferenceAll);
    const Value cborBack = FromCbor(cbor);
    if (error || Nodes(oursBack) != Nodes(tree) || Nodes(FromMsgpack(handle.get())) != Nodes(tree) ||
        Nodes(cborBack) < Nodes(tree)) {
      state.SkipWithError("a reader did not give back the tree");
      return;
    }
  }

  Bench::PairedTiming timing;
  for (auto _ : state) {
    const double oursTime = Bench::WarmSecondsOf([&] {
      std::size_t index = 0;
      bool error = false;
      const Value back = TypedBinarySerializer::ParseBinary(ours, index, error);
      benchmark::DoNotOptimize(back);
    });
    const double packedTime = Bench::WarmSecondsOf([&] {
      const msgpack::object_handle handle = msgpack::unpack(packed.data(), packed.size(), ReferenceAll);
      const Value back = FromMsgpack(handle.get());
      benchmark::DoNotOptimize(back);
    });
    const double cborTime = Bench::WarmSecondsOf([&] {
      const Value back = FromCbor(cbor);
      benchmark::DoNotOptimize(back);
    });
    state.SetIterationTime(oursTime);
    timing.AddOurs(oursTime);
    timing.AddReference(0, packedTime);
    timing.AddReference(1, cborTime);
  }
  timing.Report(state, static_cast<double>(Nodes(tree)), "msgpack", "cbor");
  state.counters["bytes_ours"] = static_cast<double>(ours.size());
  state.counters["bytes_msgpack"] = static_cast<double>(packed.size());
  state.counters["bytes_cbor"] = static_cast<double>(cbor.size());
}

// Argument: 0 save file, 1 ints, 2 strings, 3 nested tables.
BENCHMARK(BM_TypedBinaryWrite)
    ->DenseRange(0, 3)
    ->ArgName("tree")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedBinaryRead)
    ->DenseRange(0, 3)
    ->ArgName("tree")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
