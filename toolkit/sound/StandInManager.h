#pragma once
// StandInManager<T> and ManagerCallRecord: the sound system's managers as stand-ins, until the sound
// system itself is built: managers that do nothing but note the calls the application root makes.
// Invariants: a StandInManager<T> is a plain manager (ManagerBase<T>: made once through the singleton
// registry, its scene object named after T under "CoreSystems"). ManagerCallRecord keeps the entries
// of every stand-in in the order of the calls, so a test reads the order in which the root ticked its
// managers; a test may add entries of its own (a probe on another manager) to see them in that order.
// Entries are kept only while recording is on (SetRecording): off at start-up and in the program, so
// that the ticks of a long play keep nothing; a test turns it on.
// Ownership: the record is class-wide (entries and switch reset through ClassResets), its entries
// copies. Main thread only.
// Failures: none.

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/managers/ManagerBase.h"

namespace RQTools {

class ManagerCallRecord {
  RQ_TYPE_NAME(RQTools, ManagerCallRecord)

 public:
  ManagerCallRecord() = delete;

  static void Add(std::string entry);
  // The entries in the order they were added.
  static const std::vector<std::string>& Entries();
  // No entries, as at start-up (tests); the switch stays as it is.
  static void ResetState();

  // Whether Add keeps its entries (off at start-up); the stand-ins skip writing an entry while off.
  static bool Recording() noexcept;
  static void SetRecording(bool on);
};

template <class T>
class StandInManager : public ManagerBase<T> {
 public:
  // Each appends "<T's short name>.<operation>" to ManagerCallRecord, then does what ManagerBase does
  // (the ticks reach the manager's own children).
  void Update() override {
    Note("Update");
    ManagerBase<T>::Update();
  }
  void FixedUpdate() override {
    Note("FixedUpdate");
    ManagerBase<T>::FixedUpdate();
  }
  void LateUpdate() override {
    Note("LateUpdate");
    ManagerBase<T>::LateUpdate();
  }
  void Clear() override {
    Note("Clear");
    ManagerBase<T>::Clear();
  }

 protected:
  StandInManager() = default;

 private:
  static void Note(std::string_view operation) {
    if (!ManagerCallRecord::Recording()) return;
    ManagerCallRecord::Add(std::string(TypeNameOf<T>()) + "." + std::string(operation));
  }
};

}  // namespace RQTools
