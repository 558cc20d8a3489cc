/*
 * Turns the C library's backtrace into text where execinfo.h exists, and reads the tracer's
 * process id from /proc/self/status to decide whether DebugBreak raises its trap signal.
 */
#include "platform/base/Diagnostics.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string_view>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define RQ_HAVE_BACKTRACE 1
#else
#define RQ_HAVE_BACKTRACE 0
#endif

namespace Platform {

namespace {

constexpr int c_MaxFrames = 64;
constexpr std::string_view c_TracerField = "TracerPid:";

}  // namespace

std::string Diagnostics::CallStack() {
#if RQ_HAVE_BACKTRACE
  void* frames[c_MaxFrames];
  const int count = backtrace(frames, c_MaxFrames);
  if (count > 1) {
    char** symbols = backtrace_symbols(frames, count);
    std::string text;
    for (int i = 1; i < count; ++i) {  // frame 0 is this function
      text += symbols != nullptr ? symbols[i] : "?";
      text += '\n';
    }
    // The array and its strings are one allocated block, so a single free releases both; free also
    // accepts null.
    std::free(symbols);
    return text;
  }
#endif
  return "(call stack unavailable)\n";
}

bool Diagnostics::IsDebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, c_TracerField.size(), c_TracerField) != 0) continue;
    const std::string_view rest = std::string_view(line).substr(c_TracerField.size());
    const std::size_t digit = rest.find_first_not_of(" \t");
    // A tracer id of 0 means none, so the first character after the blanks decides:
    // "TracerPid:\t0" gives false, "TracerPid:\t4312" true.
    return digit != std::string_view::npos && rest[digit] != '0';
  }
  return false;
}

void Diagnostics::DebugBreak() {
  if (IsDebuggerAttached()) std::raise(SIGTRAP);
}

}  // namespace Platform
