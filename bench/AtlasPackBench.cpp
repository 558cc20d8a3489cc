// The atlas maker's tree placement against stb_rect_pack's skyline packer (the platform packer's
// engine) on the same 1,000 textures of mixed sizes, paired in one run.
// - Ours: AtlasMaker::Place, name order, atlases grown from the first texture's size up to 4,096.
// - stb: RectPacker::Pack of the same sizes into its own smallest square: the least side (found once,
//   untimed, by bisection between the textures' area and the tree's side) on which it places them all.
// Both place every texture (checked). Counters: ours_ns and stb_ns per texture, x_stb = stb time / ours
// (above 1: ours is faster), fill_ours / fill_stb: the textures' area over the atlases' area (stb's
// square), and side_ours / side_stb.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedTiming.h"
#include "platform/headless/Headless.h"
#include "platform/resources/RectPacker.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/graphics/texture/AtlasMaker.h"

namespace {

using RQTools::AtlasMaker;

constexpr int c_Textures = 1000;

std::vector<AtlasMaker::STexture> MixedTextures() {
  std::uint32_t state = 12345u;
  const auto next = [&state](int lo, int hi) {
    state = state * 1664525u + 1013904223u;
    return lo + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
  };
  std::vector<AtlasMaker::STexture> textures;
  // The first by name is a large panel, so that the tree starts big enough for every later one after a
  // growth (a texture gets one growth at most).
  textures.push_back({std::make_shared<Platform::Texture2D>(128, 128, "a_panel"), {0, 0}, -1});
  for (int k = 1; k < c_Textures; ++k) {
    // Mostly small icons, some mid-size sprites, a few large panels.
    const int kind = next(0, 9);
    const int lo = kind < 6 ? 4 : (kind < 9 ? 16 : 64);
    const int hi = kind < 6 ? 24 : (kind < 9 ? 64 : 128);
    auto texture = std::make_shared<Platform::Texture2D>(next(lo, hi), next(lo, hi), "tex" + std::to_string(next(0, 99999)));
    textures.push_back({std::move(texture), {0, 0}, -1});
  }
  return textures;
}

int Placed(const AtlasMaker::SNode& node) {
  int count = node.texture >= 0 ? 1 : 0;
  for (const auto& child : node.children) count += Placed(child);
  return count;
}

// The least square side on which stb places every size, by bisection from the side of the sizes' area
// (no square below it can hold them) up to `known`, a side it was seen to fit; 0 when not even that one
// fits. The skyline's success need not be monotonic in the side: the answer is a side that fits whose
// side less one does not.
int SmallestStbSide(const std::vector<Platform::RectPacker::Size>& sizes, double area, int known) {
  if (!Platform::RectPacker::Pack(sizes, 0, known)) return 0;
  int low = static_cast<int>(std::sqrt(area)) - 1;  // does not fit
  int high = known;                                  // fits
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    (Platform::RectPacker::Pack(sizes, 0, middle) ? high : low) = middle;
  }
  return high;
}

void BM_AtlasTreePlacement(benchmark::State& state) {
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
  AtlasMaker::s_SizeMax = 4096;
  const auto textures = MixedTextures();
  double area = 0;
  std::vector<Platform::RectPacker::Size> sizes;
  for (const auto& t : textures) {
    sizes.push_back({t.texture->Width(), t.texture->Height()});
    area += static_cast<double>(t.texture->Width()) * t.texture->Height();
  }
  const auto probe = AtlasMaker::Place(textures);
  int placed = 0;
  double atlasArea = 0;
  for (const auto& root : probe) {
    placed += Placed(root);
    atlasArea += static_cast<double>(root.rect.width) * root.rect.height;
  }
  const int treeSide = static_cast<int>(probe.back().rect.width);
  const int side = SmallestStbSide(sizes, area, treeSide);
  if (placed != c_Textures || probe.size() != 1 || side == 0) {
    state.SkipWithError(("a packer left textures out: tree " + std::to_string(placed) + " in " +
                         std::to_string(probe.size()) + " atlases")
                            .c_str());
    return;
  }

  Bench::PairedTiming timing;
  for (auto _ : state) {
    const double ours = Bench::WarmSecondsOf([&] { benchmark::DoNotOptimize(AtlasMaker::Place(textures)); });
    const double stb = Bench::WarmSecondsOf([&] { benchmark::DoNotOptimize(Platform::RectPacker::Pack(sizes, 0, side)); });
    timing.AddOurs(ours);
    timing.AddReference(0, stb);
    state.SetIterationTime(ours);
  }
  timing.Report(state, c_Textures, "stb");
  state.counters["fill_ours"] = area / atlasArea;
  state.counters["fill_stb"] = area / (static_cast<double>(side) * side);
  state.counters["side_ours"] = treeSide;
  state.counters["side_stb"] = side;
  RQTools::ClassResets::ResetAll();
}

BENCHMARK(BM_AtlasTreePlacement)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
