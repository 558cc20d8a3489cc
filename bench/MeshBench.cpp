// Procedural meshes and their OBJ text against bare loops doing the same work, paired in one run.
// - Create: MeshCreator::CreateQuad and CreateTrapezium of 256 x 256 cells (no normals or tangents):
//   a new engine mesh with its positions, triangles (checked against the vertices), UV sets and bounds.
//   The reference is a loop in this file that fills bare std::vectors with the same positions, UVs and
//   triangles by the same formulas and computes the same bounds. Both allocate their arrays on each
//   run; ours is also charged for the mesh's checks and its place in the asset table (the mesh is
//   destroyed outside the timed part). The results are compared value for value once, untimed.
// - OBJ text: ObjExporter::MeshToString of that quad (vertices, UVs, faces, 66,049 vertices and
//   131,072 triangles) against a libfmt writer of the same text ("{:.7g}" numbers and positional face
//   indices into a memory buffer, then a string); the texts are checked once, untimed, to say the same
//   (token for token, ties of the seventh digit rounded either way).
// Counters: ours_ns and plain_ns (or fmt_ns) per cell or per triangle; x_plain / x_fmt = their time
// over ours (above 1: ours is faster). Targets: within 1.5 times (at least 0.667).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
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

// The same text through libfmt.
std::string FmtObj(const Platform::Mesh& mesh, const std::string& name, const std::string& material) {
  fmt::memory_buffer out;
  auto it = std::back_inserter(out);
  fmt::format_to(it, "g {}\n", name);
  for (const Vector3& v : mesh.Vertices())
    fmt::format_to(it, "v {:.7g} {:.7g} {:.7g}\n", v.x, v.y, v.z);
  fmt::format_to(it, "\n");
  for (const Vector3& n : mesh.Normals())
    fmt::format_to(it, "vn {:.7g} {:.7g} {:.7g}\n", n.x, n.y, n.z);
  fmt::format_to(it, "\n");
  for (const Vector2& uv : mesh.GetUVs(0))
    fmt::format_to(it, "vt {:.7g} {:.7g}\n", uv.x, uv.y);
  for (int s = 0; s < mesh.SubMeshCount(); ++s) {
    fmt::format_to(it, "\nusemtl {0}\nusemap {0}\n", material);
    const std::vector<int>& t = mesh.GetTriangles(s);
    for (std::size_t k = 0; k + 2 < t.size(); k += 3)
      fmt::format_to(it, "f {0}/{0}/{0} {1}/{1}/{1} {2}/{2}/{2}\n", t[k] + 1, t[k + 1] + 1, t[k + 2] + 1);
  }
  return fmt::to_string(out);
}

// The two texts say the same: token for token equal, or numbers within a unit of the seventh digit
// (libfmt rounds exact ties to even, our invariant form away from zero: 1.0078125 is "1.007812" there
// and "1.007813" here).
bool SameObj(const std::string& ours, const std::string& reference) {
  std::size_t i = 0, j = 0;
  while (i < ours.size() && j < reference.size()) {
    const std::size_t ie = std::min(ours.find_first_of(" \n/", i), ours.size());
    const std::size_t je = std::min(reference.find_first_of(" \n/", j), reference.size());
    const std::string a = ours.substr(i, ie - i), b = reference.substr(j, je - j);
    if (a != b) {
      const float x = std::strtof(a.c_str(), nullptr), y = std::strtof(b.c_str(), nullptr);
      if (!(std::fabs(x - y) <= 1e-6f * std::max(1.0f, std::fabs(x)))) return false;
    }
    if (ie < ours.size() && je < reference.size() && ours[ie] != reference[je]) return false;
    i = ie + 1;
    j = je + 1;
  }
  return i >= ours.size() && j >= reference.size();
}

void BM_ObjQuadText(benchmark::State& state) {
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
  const auto mesh = MeshCreator::CreateQuad(c_A, c_B, c_C, c_D, Vector2{c_Cells, c_Cells});
  const auto object = Platform::Scene::CreateObject("Grid");
  const auto filter = object->AddScript<Platform::MeshFilter>();
  filter->SetSharedMesh(mesh);
  object->AddScript<Platform::MeshRenderer>()->SetSharedMaterial(std::make_shared<Platform::Material>("Stone"));
  if (!SameObj(RQTools::Graphics::ObjExporter::MeshToString(filter), FmtObj(*mesh, "Grid", "Stone")))
    state.SkipWithError("the OBJ texts differ");
  const double triangles = static_cast<double>(mesh->Triangles().size() / 3);

  Bench::PairedTiming timing;
  for (auto _ : state) {
    const double ours = Bench::WarmSecondsOf([&] {
      std::string text = RQTools::Graphics::ObjExporter::MeshToString(filter);
      benchmark::DoNotOptimize(text.data());
    });
    const double reference = Bench::WarmSecondsOf([&] {
      std::string text = FmtObj(*mesh, "Grid", "Stone");
      benchmark::DoNotOptimize(text.data());
    });
    state.SetIterationTime(ours);
    timing.AddOurs(ours);
    timing.AddReference(0, reference);
  }
  timing.Report(state, triangles, "fmt");
  Platform::Headless::Reset();
}
BENCHMARK(BM_ObjQuadText)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
