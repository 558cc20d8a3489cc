// The memory of a long play: the game booted as the program boots it, then stepped at 30 fps on its
// map menu; the resident memory (VmRSS) is read after 300 frames and after 30,000 (some 17 minutes of
// play), and the growth between them must stay within 1 MB. Prints both figures, the growth and
// "met" or "short". A record that a frame appends to and nothing clears shows here.
//
// Usage: rq_memory_bench [frames] (default 30000). Exits 1 when the map menu is not reached, the game
// leaves it, or the target is short.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/game/GameBoot.h"

namespace {

constexpr int c_EarlyFrame = 300;
constexpr int c_DefaultFrames = 30000;
constexpr double c_TargetKb = 1024.0;

// The process's resident memory in kB, from /proc/self/status; negative when it cannot be read.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(c_EarlyFrame + 1, std::atoi(argv[1])) : c_DefaultFrames;
  Bench::GameBoot game(RQ_CONTENT_DIR);
  if (game.MapMenuFrame() == 0 || game.MapMenuFrame() > c_EarlyFrame) {
    std::printf("memory: the map menu was not reached within %d frames\n", c_EarlyFrame);
    return 1;
  }
  while (game.Frames() < c_EarlyFrame)
    game.Step();
  const long early = ResidentKb();
  const std::size_t entered = game.Watch().Entered().size();
  while (game.Frames() < frames)
    game.Step();
  const long late = ResidentKb();
  if (early < 0 || late < 0) {
    std::printf("memory: /proc/self/status gives no VmRSS\n");
    return 1;
  }
  if (game.Watch().Entered().size() != entered) {
    std::printf("memory: the game left the map menu during the run\n");
    return 1;
  }
  const double growth = static_cast<double>(late - early);
  const bool met = growth <= c_TargetKb;
  std::printf("resident memory on the map menu (map menu's first frame: %d)\n", game.MapMenuFrame());
  std::printf("  after %6d frames  %8ld kB\n", c_EarlyFrame, early);
  std::printf("  after %6d frames  %8ld kB\n", frames, late);
  std::printf("  growth              %8.0f kB (%.3f kB a frame)\n", growth,
              growth / static_cast<double>(frames - c_EarlyFrame));
  std::printf("  target: growth at most %.0f kB: %s\n", c_TargetKb, met ? "met" : "short");
  return met ? 0 : 1;
}
