#pragma once
// PlayerData: a participant's record, a change-tracked hashtable keyed by the integer values of
// EPlayerData, with typed properties, and a ping smoothed over the last three samples.
// Invariants: the keys are plain ints (not enumeration members); the name is stored as a
// StringUtf16 value, so that the typed binary form writes it as UTF-16, also when a plain string
// comes in through FromTable. Reading a property whose key is missing stores its default under the
// key.
// Ownership: shared through std::shared_ptr, as every RQHashtable that may hold tables. Main thread
// only.
// Failures: a stored value of another type than the property's is logged by the hashtable on Error
// and gives the default.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/system/RQHashtable.h"

namespace RQTools::Net {

class PlayerData : public RQHashtable {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools.Net, PlayerData)
  RQ_NESTED_ENUM(RQTools.Net.PlayerData, EPlayerData, std::int32_t, InternalNetVersion = 0,
                 ExternalNetVersion = 1, Id = 2, Name = 3, SkillPoint = 4, GUID = 5, CustomProperties = 6)

  using PingUpdatedDlg = Event<>;

  static constexpr int c_LastPingCount = 3;
  static constexpr int c_DefaultPing = 30;  // milliseconds

  PlayerData() = default;
  ~PlayerData() override = default;

  // A new record holding every entry of `table`, each through CheckEntry (a plain-string name is
  // wrapped as StringUtf16).
  static std::shared_ptr<PlayerData> FromTable(const ValueTable* table) {
    return RQHashtable::FromTable<PlayerData>(table);
  }

  // --- Properties (reads store the default of a missing key) ---
  std::int32_t InternalNetVersion() { return GetValue(EPlayerData::InternalNetVersion, 0); }
  std::int32_t ExternalNetVersion() { return GetValue(EPlayerData::ExternalNetVersion, 0); }
  std::int32_t Id() { return GetValue(EPlayerData::Id, -1); }
  void SetId(std::int32_t id) { SetValue(EPlayerData::Id, Value(id)); }
  std::string Name();
  void SetName(std::string name);
  std::int32_t SkillPoint() { return GetValue(EPlayerData::SkillPoint, 0); }
  void SetSkillPoint(std::int32_t skillPoint);
  std::string GUID();
  void SetGUID(std::string guid) { SetValue(EPlayerData::GUID, Value(std::move(guid))); }
  std::shared_ptr<ValueTable> CustomProperties();
  void SetCustomProperties(std::shared_ptr<ValueTable> properties) {
    SetValue(EPlayerData::CustomProperties, Value(std::move(properties)));
  }

  // --- Ping ---
  // Stores max(milliseconds, 1) as the newest sample and recomputes the smoothed ping: the mean,
  // rounded toward zero, of the samples held (at most three, the most recent), summed in 64 bits;
  // 30 ms while none is held. PingUpdated is raised after every change of the ping.
  void SetPing(int milliseconds);
  // No sample held, the smoothed ping back to 30; the stored samples and the slot stay.
  void ResetPing();
  int PingAsMilliseconds() const noexcept { return m_SmoothPing; }
  float PingAsSeconds() const noexcept { return static_cast<float>(m_SmoothPing) * 0.001f; }
  bool ReachLastPingCount() const noexcept { return m_CurrentLastPingCount == c_LastPingCount; }
  PingUpdatedDlg& PingUpdated() noexcept { return m_PingUpdated; }

  // "<name>(<skill points as last written> - <smoothed ping>)".
  std::string ToString() const;

 protected:
  Value CheckEntry(const ValueTable::Entry& entry, int depth) override;

 private:
  static Value Key(EPlayerData key) { return Value(static_cast<std::int32_t>(key)); }
  template <class T>
  T GetValue(EPlayerData key, T defaultValue) {
    return RQHashtable::GetValue<T>(Key(key), std::move(defaultValue));
  }
  void SetValue(EPlayerData key, Value value) { RQHashtable::SetValue(Key(key), std::move(value)); }

  std::string m_Name;
  std::int32_t m_SkillPoint = 0;
  int m_SmoothPing = c_DefaultPing;
  std::array<int, c_LastPingCount> m_LastPing{};
  int m_LastPingIdx = 0;
  int m_CurrentLastPingCount = 0;
  PingUpdatedDlg m_PingUpdated;
};

}  // namespace RQTools::Net
