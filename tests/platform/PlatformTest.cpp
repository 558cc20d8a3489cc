/*
 * Turns the callbacks a Probe receives into "Tag:Call" lines in the log it holds by reference,
 * then runs the action set for that call. AddProbe makes probes that share the fixture's m_Log,
 * and Only picks lines from that log by call name. EntriesAt does the same for console entries by
 * level.
 */
#include "tests/platform/PlatformTest.h"

#include <algorithm>

namespace PlatformTests {

namespace {

// Indexed by the value of ECall, so the names must stand in the order of the enumerators.
constexpr std::array<std::string_view, c_CallCount> c_CallNames = {
    "Wake",      "Begin",       "Frame",   "PhysicsStep", "LateFrame", "GUI",     "DrawGizmos",
    "Activated", "Deactivated", "Removed", "AppPause",    "AppFocus",  "AppQuit",
};

}  // namespace

std::string_view CallName(ECall call) {
  return c_CallNames.at(static_cast<std::size_t>(call));
}

Probe::Probe(CallLog& log, std::string tag, Actions actions) : m_Log(log), m_Tag(std::move(tag)) {
  for (auto& [call, action] : actions)
    On(call, std::move(action));
}

void Probe::On(ECall call, Action action) {
  m_Actions.at(static_cast<std::size_t>(call)) = std::move(action);
}

void Probe::Record(ECall call) {
  m_Log.push_back(m_Tag + ":" + std::string(CallName(call)));
  // A copy: the action may replace itself, or destroy this script.
  const Action action = m_Actions.at(static_cast<std::size_t>(call));
  if (action) action(*this);
}

Platform::Ref<Probe> PlatformTest::AddProbe(const std::string& tag, Platform::ObjectRef parent) {
  Platform::ObjectRef object = Platform::Scene::CreateObject(tag, parent);
  return object->AddScript<Probe>(m_Log, tag);
}

CallLog PlatformTest::Only(std::initializer_list<ECall> calls) const {
  CallLog lines;
  for (const std::string& line : m_Log) {
    // The name starts after the first colon, "A:Frame" giving "Frame", so a tag must not hold a
    // colon itself.
    const std::string_view name = std::string_view(line).substr(line.find(':') + 1);
    if (std::any_of(calls.begin(), calls.end(), [name](ECall c) { return CallName(c) == name; }))
      lines.push_back(line);
  }
  return lines;
}

std::vector<Platform::ConsoleEntry> EntriesAt(Platform::ELogLevel level) {
  std::vector<Platform::ConsoleEntry> entries;
  for (const Platform::ConsoleEntry& entry : Platform::Headless::ConsoleEntries()) {
    if (entry.Level == level) entries.push_back(entry);
  }
  return entries;
}

}  // namespace PlatformTests
