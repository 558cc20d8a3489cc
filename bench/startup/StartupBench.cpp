// The start-up benchmark: the game's executable run from its start to its map menu's first frame
// (--until-map-menu), spawned as a process, as a player launches it:
// - a first launch: no saves (an empty saves folder, made afresh for each launch);
// - a returning launch: the saves a launch before it left (one folder kept across the launches);
// - a returning launch of a copy of the game beside ten times the content (bench/startup/
//   make_tenfold_content.sh), whose time over the shipped content's returning launch is the ratio;
// each against an empty executable linked with the shared objects the game loads (what loading them
// costs; checked at the start) and a plain empty executable (what starting any process costs).
//
// A repetition launches each of the five programs N times, in turn, and keeps each one's median; the
// lines give the lowest and the highest of the repetitions' medians and their median. The targets are
// bench/targets.txt's lines for BM_Startup... (each judged on the median of the repetitions, as
// scripts/bench.sh judges them); pin the benchmark to cores with taskset, as scripts/bench.sh does.
//
// Usage: rq_startup_bench [--repetitions R] [--launches N] [--results FILE]
// (defaults 5 and 10). --results writes one line per repetition and value, "<name> <counter> <value>",
// for scripts/bench.sh. Exits 1 when a launch fails or the programs cannot be run.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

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

// The shared objects the dynamic loader maps for `program` before its main, by file name, as ldd
// lists them (LD_TRACE_LOADED_OBJECTS: the loader lists them and the program does not run).
std::set<std::string> SharedObjects(const std::string& program) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> environment = {"LD_TRACE_LOADED_OBJECTS=1"};
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::string(*entry).rfind("LD_", 0) != 0) environment.emplace_back(*entry);
  std::vector<char*> envp;
  for (std::string& entry : environment)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  if (spawned != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  std::set<std::string> names;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first;
    if (words >> first) names.insert(fs::path(first).filename().string());
  }
  return names;
}

std::string Joined(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : " ") + name;
  return text.empty() ? "none" : text;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  if (n == 0) return 0.0;
  return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Spread {
  double Min = 0;
  double Max = 0;
  double Median = 0;
};

Spread SpreadOf(const std::vector<double>& values) {
  return {*std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()),
          Median(values)};
}

// The start-up lines of bench/targets.txt: benchmark and counter to the target.
std::map<std::string, double> StartupTargets() {
  std::map<std::string, double> targets;
  std::ifstream file(RQ_TARGETS_FILE);
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    std::string name;
    std::string counter;
    double target = 0;
    if (words >> name >> counter >> target && name.rfind("BM_Startup", 0) == 0)
      targets[name + " " + counter] = target;
  }
  return targets;
}

// "target <= 50: met" for a budget, or nothing when the file names no target for the value.
std::string Verdict(const std::map<std::string, double>& targets, const std::string& key, double median) {
  const auto it = targets.find(key);
  if (it == targets.end()) return {};
  char text[64];
  std::snprintf(text, sizeof text, "   target <= %g: %s", it->second, median <= it->second ? "met" : "short");
  return text;
}

// A fresh, empty folder for saves.
std::string MakeFolder() {
  std::string pattern = (fs::temp_directory_path() / "rq_startup_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  int repetitions = 5;
  int launches = 10;
  std::string resultsFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--repetitions" && i + 1 < argc) {
      repetitions = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--launches" && i + 1 < argc) {
      launches = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--results" && i + 1 < argc) {
      resultsFile = argv[++i];
    } else {
      std::fprintf(stderr, "usage: rq_startup_bench [--repetitions R] [--launches N] [--results FILE]\n");
      return 1;
    }
  }
  const std::string game = RQ_GAME_EXE;
  const std::string tenfold = RQ_TENFOLD_GAME_EXE;
  const std::string linked = RQ_EMPTY_LINKED_EXE;
  const std::string empty = RQ_EMPTY_EXE;

  const std::set<std::string> gameObjects = SharedObjects(game);
  const std::set<std::string> linkedObjects = SharedObjects(linked);
  const std::set<std::string> emptyObjects = SharedObjects(empty);
  if (gameObjects.empty()) {
    std::printf("startup: the shared objects of %s cannot be listed\n", game.c_str());
    return 1;
  }
  // Without the same objects the linked empty program no longer measures what loading them costs.
  if (linkedObjects != gameObjects) {
    std::printf("startup: the empty program linked as the game maps %zu shared objects, the game %zu; "
                "link it to what the game's executable needs (bench/CMakeLists.txt)\n",
                linkedObjects.size(), gameObjects.size());
    return 1;
  }

  const std::string returningSaves = MakeFolder();
  const std::string tenfoldSaves = MakeFolder();
  if (returningSaves.empty() || tenfoldSaves.empty()) {
    std::printf("startup: no folder for the saves can be made\n");
    return 1;
  }
  const std::vector<std::string> untilMapMenu = {"--until-map-menu", "--saves"};
  const auto withSaves = [&untilMapMenu](const std::string& folder) {
    std::vector<std::string> arguments = untilMapMenu;
    arguments.push_back(folder);
    return arguments;
  };
  // The returning launches' saves: those of one launch before them.
  if (RunOnce(game, withSaves(returningSaves)) < 0 || RunOnce(tenfold, withSaves(tenfoldSaves)) < 0) {
    std::printf("startup: the first launch that leaves the saves failed\n");
    return 1;
  }

  enum EProgram { First, Returning, Tenfold, Linked, Empty, ProgramCount };
  std::array<std::vector<double>, ProgramCount> medians;  // per repetition
  std::vector<double> ratios;
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    std::array<std::vector<double>, ProgramCount> times;
    for (int launch = 0; launch < launches; ++launch) {
      const std::string firstSaves = MakeFolder();
      const std::array<double, ProgramCount> ms = {
          RunOnce(game, withSaves(firstSaves)), RunOnce(game, withSaves(returningSaves)),
          RunOnce(tenfold, withSaves(tenfoldSaves)), RunOnce(linked, {}), RunOnce(empty, {})};
      std::error_code error;
      fs::remove_all(firstSaves, error);
      for (int program = 0; program < ProgramCount; ++program) {
        if (ms[program] < 0) {
          std::printf("startup: a launch failed (repetition %d, launch %d, program %d)\n", repetition + 1,
                      launch + 1, program);
          return 1;
        }
        times[program].push_back(ms[program]);
      }
    }
    for (int program = 0; program < ProgramCount; ++program)
      medians[program].push_back(Median(times[program]));
    ratios.push_back(medians[Tenfold].back() / medians[Returning].back());
  }
  std::error_code error;
  fs::remove_all(returningSaves, error);
  fs::remove_all(tenfoldSaves, error);

  const std::map<std::string, double> targets = StartupTargets();
  const Spread first = SpreadOf(medians[First]);
  const Spread returning = SpreadOf(medians[Returning]);
  const Spread ten = SpreadOf(medians[Tenfold]);
  const Spread linkedSpread = SpreadOf(medians[Linked]);
  const Spread emptySpread = SpreadOf(medians[Empty]);
  const Spread ratio = SpreadOf(ratios);
  std::printf("start-up to the map menu's first frame: %d repetitions of %d launches of each program; "
              "min-max of the repetitions' medians (median), ms\n",
              repetitions, launches);
  const auto line = [&](const char* what, const Spread& s, const std::string& verdict, bool against) {
    std::printf("  %-34s %7.2f-%-7.2f (median %6.2f)", what, s.Min, s.Max, s.Median);
    if (against)
      std::printf("   over linked empty %6.2f, over plain empty %6.2f", s.Median - linkedSpread.Median,
                  s.Median - emptySpread.Median);
    std::printf("%s\n", verdict.c_str());
  };
  line("first launch (no saves)", first, Verdict(targets, "BM_StartupFirstLaunch budget_ms", first.Median),
       true);
  line("returning launch (saves kept)", returning,
       Verdict(targets, "BM_StartupReturningLaunch budget_ms", returning.Median), true);
  line("returning, ten times the content", ten, "", true);
  line("empty, linked as the game", linkedSpread, "", false);
  line("plain empty", emptySpread, "", false);
  std::printf("  %-34s %7.3f-%-7.3f (median %6.3f)%s\n", "ten times the content / shipped", ratio.Min, ratio.Max,
              ratio.Median, Verdict(targets, "BM_StartupTenfoldContent budget_x_shipped", ratio.Median).c_str());
  std::printf("  shared objects at start-up: game %zu (%s)\n", gameObjects.size(), Joined(gameObjects).c_str());
  std::printf("  empty linked as the game: the same %zu; plain empty: %zu\n", linkedObjects.size(),
              emptyObjects.size());

  if (!resultsFile.empty()) {
    std::ofstream results(resultsFile);
    for (int repetition = 0; repetition < repetitions; ++repetition) {
      results << "BM_StartupFirstLaunch budget_ms " << medians[First][repetition] << "\n";
      results << "BM_StartupReturningLaunch budget_ms " << medians[Returning][repetition] << "\n";
      results << "BM_StartupTenfoldContent budget_x_shipped " << ratios[repetition] << "\n";
    }
    if (!results) {
      std::printf("startup: '%s' cannot be written\n", resultsFile.c_str());
      return 1;
    }
  }
  return 0;
}
