// The start-up benchmark: runs the game's executable with --until-map-menu (start to the map menu's
// first frame, then exit) and an empty executable built beside it, N times each, alternating, and
// prints each one's minimum and median wall time, the ratio of the medians, and the target: the
// game's start to its map menu's first frame within 100 ms, judged on its own median time; the time
// minus the empty executable's (the part the game itself adds) is printed beside it.
//
// Usage: rq_startup_bench [runs] (default 20). Exits 1 when a run fails or the target is short.

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double c_TargetMs = 100.0;

// The wall time of one run in milliseconds, its output sent to /dev/null; negative when it fails.
double RunOnce(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1.0;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1.0;
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

struct Summary {
  double Min = 0;
  double Median = 0;
};

Summary Summarise(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  return {times.front(), n % 2 != 0 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const std::string game = RQ_GAME_EXE;
  const std::string empty = RQ_EMPTY_EXE;

  std::vector<double> gameTimes;
  std::vector<double> emptyTimes;
  for (int i = 0; i < runs; ++i) {
    const double e = RunOnce(empty, {});
    const double g = RunOnce(game, {"--until-map-menu"});
    if (e < 0 || g < 0) {
      std::printf("startup: run %d failed (%s)\n", i + 1, g < 0 ? game.c_str() : empty.c_str());
      return 1;
    }
    emptyTimes.push_back(e);
    gameTimes.push_back(g);
  }
  const Summary g = Summarise(gameTimes);
  const Summary e = Summarise(emptyTimes);
  const double own = g.Median - e.Median;
  const bool met = g.Median <= c_TargetMs;
  std::printf("startup to the map menu's first frame, %d runs each\n", runs);
  std::printf("  game          min %8.2f ms   median %8.2f ms\n", g.Min, g.Median);
  std::printf("  empty exe     min %8.2f ms   median %8.2f ms\n", e.Min, e.Median);
  std::printf("  game - empty  median %8.2f ms   ratio game/empty %.1f\n", own, g.Median / e.Median);
  std::printf("  target: game median at most %.0f ms (its own time, the process start included): %s\n", c_TargetMs,
              met ? "met" : "short");
  return met ? 0 : 1;
}
