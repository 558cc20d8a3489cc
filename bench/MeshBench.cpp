// Procedural meshes and their OBJ text against bare loops doing the same work, paired in one run.
// - Create: MeshCreator::CreateQuad and CreateTrapezium of 256 x 256 cells (no normals or tangents):
//   a new engine mesh with its positions, triangles (checked against the vertices), UV sets and bounds.
//   The reference is a loop in this file that fills bare std::vectors with the same positions, UVs and
//   triangles by the same formulas and computes the same bounds. Both allocate their arrays on each
//   run; ours is also charged for the mesh's checks and its place in the asset table (the mesh is
//   destroyed outside the timed part). The results are compared value for value once, untimed.
// - OBJ text: ObjExporter::MeshToString of that quad (vertices, UVs, faces, 66,049 vertices and
//   131,072 triangles) against a writer of the same text in this file: std::to_chars for each number
//   and index, lines put together in a block and appended to one string reserved once. Its numbers
//   take the exporter's form (seven significant digits, ties away from zero, its exponent form); the
//   two texts are checked once, untimed, to be byte for byte the same.
// Counters: ours_ns and plain_ns (or to_chars_ns) per cell or per triangle; x_plain / x_to_chars =
// their time over ours (above 1: ours is faster). Targets: bench/targets.txt.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/PairedTiming.h"
#include "platform/headless/Headless.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/graphics/mesh/MeshCreator.h"
#include "toolkit/graphics/mesh/ObjExporter.h"

namespace {

using Platform::Vector2;
using Platform::Vector3;
using RQTools::Graphics::MeshCreator;

constexpr int c_Cells = 256;
const Vector3 c_A{0, 0, 0}, c_B{4, 0, 0}, c_C{3, 2, 0}, c_D{1, 2, 0};

// The bare arrays of a mesh.
struct Bare {
  std::vector<Vector3> positions;
  std::vector<Vector2> uv0;
  std::vector<Vector2> uv1;
  std::vector<int> triangles;
  Vector3 low, high;
};

void ComputeBounds(Bare& bare) {
  bare.low = bare.high = bare.positions.front();
  for (const Vector3& v : bare.positions) {
    bare.low = {std::min(bare.low.x, v.x), std::min(bare.low.y, v.y), std::min(bare.low.z, v.z)};
    bare.high = {std::max(bare.high.x, v.x), std::max(bare.high.y, v.y), std::max(bare.high.z, v.z)};
  }
}

Bare BareQuad(int n) {
  Bare bare;
  const int w = n + 1;
  bare.positions.resize(static_cast<std::size_t>(w) * w);
  bare.uv0.resize(bare.positions.size());
  const float step = 1.0f / static_cast<float>(n);
  float v = 0.0f;
  for (int i = 0; i <= n; ++i, v += step) {
    const Vector3 left = c_A + (c_D - c_A) * v;
    const Vector3 across = (c_B + (c_C - c_B) * v) - left;
    float u = 0.0f;
    for (int j = 0; j <= n; ++j, u += step) {
      bare.positions[static_cast<std::size_t>(i * w + j)] = left + across * u;
      bare.uv0[static_cast<std::size_t>(i * w + j)] = {u, v};
    }
  }
  bare.triangles.resize(static_cast<std::size_t>(6) * n * n);
  int* out = bare.triangles.data();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j, out += 6) {
      const int p = i * w + j;
      out[0] = p, out[1] = p + w, out[2] = p + 1, out[3] = p + 1, out[4] = p + w, out[5] = p + w + 1;
    }
  }
  ComputeBounds(bare);
  return bare;
}

Vector3 At(float u, float v) {
  const Vector3 left = c_A + (c_D - c_A) * v;
  return left + ((c_B + (c_C - c_B) * v) - left) * u;
}

Bare BareTrapezium(int n) {
  Bare bare;
  const std::size_t count = static_cast<std::size_t>(4) * n * n;
  bare.positions.resize(count);
  bare.uv0.resize(count);
  bare.uv1.resize(count);
  const float t = static_cast<float>(n);
  Vector3* p = bare.positions.data();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j, p += 4) {
      const float ulo = j / t, uhi = (j + 1) / t, vlo = i / t, vhi = (i + 1) / t;
      p[0] = At(ulo, vlo), p[1] = At(uhi, vlo), p[2] = At(uhi, vhi), p[3] = At(ulo, vhi);
    }
  }
  const std::vector<Vector3>& pos = bare.positions;
  const Vector3 a = pos[0], b = pos[static_cast<std::size_t>(4 * n - 3)], c = pos[count - 2],
                d = pos[static_cast<std::size_t>(4 * n * (n - 1) + 3)];
  std::vector<Vector3> foot(static_cast<std::size_t>(n) + 1);
  std::vector<float> height(foot.size());
  for (int j = 0; j <= n; ++j) {
    const float f = j / t;
    foot[static_cast<std::size_t>(j)] = a + (b - a) * f;
    height[static_cast<std::size_t>(j)] = Platform::Distance(d + (c - d) * f, foot[static_cast<std::size_t>(j)]);
  }
  std::size_t k = 0;
  for (int i = 0; i < n; ++i) {
    const float f0 = i / t, f1 = (i + 1) / t;
    const Vector3 l0 = a + (d - a) * f0, l1 = a + (d - a) * f1;
    const float w0 = Platform::Distance(b + (c - b) * f0, l0), w1 = Platform::Distance(b + (c - b) * f1, l1);
    for (int j = 0; j < n; ++j) {
      for (int q = 0; q < 4; ++q, ++k) {
        const std::size_t col = static_cast<std::size_t>(q == 0 || q == 3 ? j : j + 1);
        const Vector3& left = q < 2 ? l0 : l1;
        const float w = q < 2 ? w0 : w1;
        bare.uv0[k] = {Platform::Distance(pos[k], left), Platform::Distance(pos[k], foot[col])};
        bare.uv1[k] = {w, height[col]};
      }
    }
  }
  bare.triangles.resize(static_cast<std::size_t>(6) * n * n);
  int* out = bare.triangles.data();
  for (std::size_t cell = 0; cell < static_cast<std::size_t>(n) * n; ++cell, out += 6) {
    const int q = static_cast<int>(4 * cell);
    out[0] = q, out[1] = q + 3, out[2] = q + 1, out[3] = q + 1, out[4] = q + 3, out[5] = q + 2;
  }
  ComputeBounds(bare);
  return bare;
}

bool SameAs(const Platform::Mesh& mesh, const Bare& bare) {
  return mesh.Vertices() == bare.positions && mesh.GetUVs(0) == bare.uv0 && mesh.GetUVs(1) == bare.uv1 &&
         mesh.Triangles() == bare.triangles && mesh.GetBounds() == Platform::Bounds::FromMinMax(bare.low, bare.high);
}

template <class Ours, class Plain>
void CreateBench(benchmark::State& state, Ours ours, Plain plain) {
  Platform::Headless::Reset();
  {
    const auto mesh = ours();
    const Bare bare = plain();
    if (!SameAs(*mesh, bare)) state.SkipWithError("the mesh and the bare arrays differ");
    Platform::Mesh::Destroy(mesh);
  }
  Bench::PairedTiming timing;
  for (auto _ : state) {
    Platform::Ref<Platform::Mesh> mesh;
    const double oursSeconds = Bench::WarmSecondsOf([&] {
      if (mesh) Platform::Mesh::Destroy(mesh);
      mesh = ours();
      benchmark::DoNotOptimize(mesh.Get());
    });
    Platform::Mesh::Destroy(mesh);
    const double plainSeconds = Bench::WarmSecondsOf([&] {
      Bare bare = plain();
      benchmark::DoNotOptimize(bare.positions.data());
    });
    state.SetIterationTime(oursSeconds);
    timing.AddOurs(oursSeconds);
    timing.AddReference(0, plainSeconds);
  }
  timing.Report(state, static_cast<double>(c_Cells) * c_Cells, "plain");
  Platform::Headless::Reset();
}

void BM_MeshCreateQuad(benchmark::State& state) {
  CreateBench(
      state, [] { return MeshCreator::CreateQuad(c_A, c_B, c_C, c_D, Vector2{c_Cells, c_Cells}); },
      [] { return BareQuad(c_Cells); });
}
BENCHMARK(BM_MeshCreateQuad)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MeshCreateTrapezium(benchmark::State& state) {
  CreateBench(
      state, [] { return MeshCreator::CreateTrapezium(c_A, c_B, c_C, c_D, Vector2{c_Cells, c_Cells}); },
      [] { return BareTrapezium(c_Cells); });
}
BENCHMARK(BM_MeshCreateTrapezium)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same text written with std::to_chars into one reserved string: each line is put together in a
// block of the stack and the block appended when full; numbers in the exporter's form (below).
class ToCharsObj {
 public:
  // The longest number ("-1.234568E-05"), the longest index plus one ("2147483648").
  static constexpr std::size_t c_Number = 13, c_Index = 10;
  static constexpr std::size_t c_Line = 2 + 3 * (1 + c_Number) + 1;
  static constexpr std::size_t c_Face = 1 + 3 * (1 + 3 * c_Index + 2) + 1;

  static std::string Write(const Platform::Mesh& mesh, const std::string& name, const std::string& material) {
    std::size_t faces = 0;
    for (int s = 0; s < mesh.SubMeshCount(); ++s)
      faces += mesh.GetTriangles(s).size() / 3;
    ToCharsObj out(name.size() + 5 + (mesh.Vertices().size() + mesh.Normals().size() + mesh.GetUVs(0).size()) * c_Line +
                   static_cast<std::size_t>(mesh.SubMeshCount()) * (2 * material.size() + 17) + faces * c_Face);
    out.Text("g ", name);
    for (const Vector3& v : mesh.Vertices())
      out.Numbers("v", {v.x, v.y, v.z});
    out.Text("", "");
    for (const Vector3& n : mesh.Normals())
      out.Numbers("vn", {n.x, n.y, n.z});
    out.Text("", "");
    for (const Vector2& uv : mesh.GetUVs(0))
      out.Numbers("vt", {uv.x, uv.y});
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
      out.Text("", "");
      out.Text("usemtl ", material);
      out.Text("usemap ", material);
      const std::vector<int>& t = mesh.GetTriangles(s);
      for (std::size_t k = 0; k + 2 < t.size(); k += 3)
        out.Face(t[k], t[k + 1], t[k + 2]);
    }
    out.Flush();
    return std::move(out.m_Text);
  }

  // The exporter's number: 7 significant digits of the exact binary value, an exact tie rounded away
  // from zero, trailing zeros and point dropped, the scientific form ("1E-05", "1.234568E+07") for a
  // decimal exponent below -4 or from 7 up; "0" for both zeros, "NaN", "Infinity", "-Infinity".
  static char* Number(char* out, float value) {
    if (value == 0.0f) {
      *out = '0';
      return out + 1;
    }
    if (!std::isfinite(value)) {
      const std::string_view text = std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
      return std::copy(text.begin(), text.end(), out);
    }
    if (value < 0) *out++ = '-';
    const float magnitude = std::fabs(value);
    // "d.dddddde+XX": the digits and the exponent, rounded to nearest, an exact tie to even.
    char sci[24];
    const char* sciEnd = std::to_chars(sci, sci + sizeof(sci), magnitude, std::chars_format::scientific, 6).ptr;
    std::uint32_t digits = static_cast<std::uint32_t>(sci[0] - '0');
    for (int k = 2; k < 8; ++k)
      digits = digits * 10 + static_cast<std::uint32_t>(sci[k] - '0');
    int exponent = 0;
    std::from_chars(sci + 10, sciEnd, exponent);
    if (sci[9] == '-') exponent = -exponent;
    if (IsTieAbove(magnitude, digits, exponent) && ++digits == 10'000'000) {
      digits = 1'000'000;
      ++exponent;
    }
    char d[7];
    for (int k = 6; k >= 0; --k, digits /= 10)
      d[k] = static_cast<char>('0' + digits % 10);
    int last = 6;  // the last digit kept: trailing zeros are dropped
    while (last > 0 && d[last] == '0')
      --last;
    if (exponent < -4 || exponent >= 7) {
      *out++ = d[0];
      if (last > 0) {
        *out++ = '.';
        out = std::copy(d + 1, d + last + 1, out);
      }
      *out++ = 'E';
      *out++ = exponent < 0 ? '-' : '+';
      const int e = exponent < 0 ? -exponent : exponent;
      *out++ = static_cast<char>('0' + e / 10);
      *out++ = static_cast<char>('0' + e % 10);
    } else if (exponent >= 0) {
      out = std::copy(d, d + exponent + 1, out);
      if (last > exponent) {
        *out++ = '.';
        out = std::copy(d + exponent + 1, d + last + 1, out);
      }
    } else {
      *out++ = '0';
      *out++ = '.';
      out = std::fill_n(out, -exponent - 1, '0');
      out = std::copy(d, d + last + 1, out);
    }
    return out;
  }

 private:
  explicit ToCharsObj(std::size_t longest) { m_Text.reserve(longest); }

  // Whether x (positive) is exactly the midpoint above digits * 10^(exponent - 6), that is
  // (10 digits + 5) * 10^(exponent - 7). A float's 24-bit mantissa can only equal such a decimal for
  // exponent - 7 in [-11, 9]; there each product below is exact in double precision.
  static bool IsTieAbove(float x, std::uint32_t digits, int exponent) {
    static constexpr double c_Powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11};
    const double midpoint = 10.0 * digits + 5.0;
    const int p = exponent - 7;
    if (p >= 0) return p <= 9 && midpoint * c_Powers[p] == static_cast<double>(x);
    return -p <= 11 && static_cast<double>(x) * c_Powers[-p] == midpoint;
  }

  // Room for one more line of at most n characters.
  char* Line(std::size_t n) {
    if (m_Used + n > sizeof(m_Block)) Flush();
    return m_Block + m_Used;
  }
  void Done(char* end) { m_Used = static_cast<std::size_t>(end - m_Block); }
  void Flush() {
    m_Text.append(m_Block, m_Used);
    m_Used = 0;
  }

  void Text(std::string_view head, std::string_view rest) {
    if (head.size() + rest.size() + 1 > sizeof(m_Block) / 2) {
      Flush();
      m_Text.append(head).append(rest).push_back('\n');
      return;
    }
    char* out = Line(head.size() + rest.size() + 1);
    out = std::copy(head.begin(), head.end(), out);
    out = std::copy(rest.begin(), rest.end(), out);
    *out++ = '\n';
    Done(out);
  }
  void Numbers(std::string_view tag, std::initializer_list<float> values) {
    char* out = std::copy(tag.begin(), tag.end(), Line(c_Line));
    for (const float value : values) {
      *out++ = ' ';
      out = Number(out, value);
    }
    *out++ = '\n';
    Done(out);
  }
  void Face(int a, int b, int c) {
    char* out = Line(c_Face);
    *out++ = 'f';
    for (const int index : {a, b, c}) {
      char number[24];
      char* end = std::to_chars(number, number + sizeof(number), static_cast<std::int64_t>(index) + 1).ptr;
      for (int k = 0; k < 3; ++k) {
        *out++ = k == 0 ? ' ' : '/';
        out = std::copy(number, end, out);
      }
    }
    *out++ = '\n';
    Done(out);
  }

  std::string m_Text;
  char m_Block[16384];
  std::size_t m_Used = 0;
};

// Where two texts first differ, for the set-up's message.
std::string FirstDifference(const std::string& ours, const std::string& reference) {
  const auto [a, b] = std::mismatch(ours.begin(), ours.end(), reference.begin(), reference.end());
  const std::size_t at = static_cast<std::size_t>(a - ours.begin());
  const std::size_t line = ours.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t from = line == std::string::npos ? 0 : line + 1;
  return "at byte " + std::to_string(at) + ": \"" + ours.substr(from, 40) + "\" against \"" +
         reference.substr(from, 40) + "\"";
}

void BM_ObjQuadText(benchmark::State& state) {
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
  const auto mesh = MeshCreator::CreateQuad(c_A, c_B, c_C, c_D, Vector2{c_Cells, c_Cells});
  const auto object = Platform::Scene::CreateObject("Grid");
  const auto filter = object->AddScript<Platform::MeshFilter>();
  filter->SetSharedMesh(mesh);
  object->AddScript<Platform::MeshRenderer>()->SetSharedMaterial(std::make_shared<Platform::Material>("Stone"));
  {
    const std::string ours = RQTools::Graphics::ObjExporter::MeshToString(filter);
    const std::string reference = ToCharsObj::Write(*mesh, "Grid", "Stone");
    if (ours != reference) state.SkipWithError(("the OBJ texts differ " + FirstDifference(ours, reference)).c_str());
  }
  const double triangles = static_cast<double>(mesh->Triangles().size() / 3);

  Bench::PairedTiming timing;
  for (auto _ : state) {
    const double ours = Bench::WarmSecondsOf([&] {
      std::string text = RQTools::Graphics::ObjExporter::MeshToString(filter);
      benchmark::DoNotOptimize(text.data());
    });
    const double reference = Bench::WarmSecondsOf([&] {
      std::string text = ToCharsObj::Write(*mesh, "Grid", "Stone");
      benchmark::DoNotOptimize(text.data());
    });
    state.SetIterationTime(ours);
    timing.AddOurs(ours);
    timing.AddReference(0, reference);
  }
  timing.Report(state, triangles, "to_chars");
  Platform::Headless::Reset();
}
BENCHMARK(BM_ObjQuadText)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
