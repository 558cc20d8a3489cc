/*
 * Keeps a player's properties in the hashtable and the ping in a small ring of samples beside it.
 * The name and skill points are also copied into fields by their setters, and ToString reads those
 * copies, not the table.
 */
#include "toolkit/context/net/PlayerData.h"

#include <algorithm>
#include <fmt/format.h>

namespace RQTools::Net {

std::string PlayerData::Name() {
  const Value key = Key(EPlayerData::Name);
  if (!Contains(key)) {
    // The empty default is stored in the same UTF-16 form as a name that was set.
    RQHashtable::SetValue(key, Value::StringUtf16(std::string()));
    return {};
  }
  return RQHashtable::GetValue<std::string>(key, std::string());
}

void PlayerData::SetName(std::string name) {
  m_Name = name;
  SetValue(EPlayerData::Name, Value::StringUtf16(std::move(name)));
}

void PlayerData::SetSkillPoint(std::int32_t skillPoint) {
  m_SkillPoint = skillPoint;
  SetValue(EPlayerData::SkillPoint, Value(skillPoint));
}

std::string PlayerData::GUID() {
  return GetValue(EPlayerData::GUID, std::string());
}

std::shared_ptr<ValueTable> PlayerData::CustomProperties() {
  return GetValue(EPlayerData::CustomProperties, std::make_shared<ValueTable>());
}

void PlayerData::SetPing(int milliseconds) {
  // Samples 10, 20, 31 give 61 / 3 = 20; a fourth, 60, replaces the 10 and gives 111 / 3 = 37.
  m_LastPing[static_cast<std::size_t>(m_LastPingIdx)] = std::max(milliseconds, 1);
  m_LastPingIdx = (m_LastPingIdx + 1) % c_LastPingCount;
  if (m_CurrentLastPingCount < c_LastPingCount) ++m_CurrentLastPingCount;
  std::int64_t sum = 0;
  for (int i = 1; i <= m_CurrentLastPingCount; ++i) {
    // Walks back from the newest sample, which sits just before the next free slot. Adding the
    // count keeps the remainder from going negative: index 0 with i = 1 gives slot 2. This also
    // works after ResetPing, which leaves the index where it was.
    const int slot = (m_LastPingIdx - i + c_LastPingCount) % c_LastPingCount;
    sum += m_LastPing[static_cast<std::size_t>(slot)];
  }
  m_SmoothPing = static_cast<int>(sum / m_CurrentLastPingCount);
  m_PingUpdated.Raise();
}

void PlayerData::ResetPing() {
  m_CurrentLastPingCount = 0;
  m_SmoothPing = c_DefaultPing;
  m_PingUpdated.Raise();
}

std::string PlayerData::ToString() const {
  return fmt::format("{0}({1} - {2})", m_Name, m_SkillPoint, m_SmoothPing);
}

Value PlayerData::CheckEntry(const ValueTable::Entry& entry, int depth) {
  if (entry.key.Kind() == EValueKind::Int && entry.key.As<std::int32_t>() == static_cast<std::int32_t>(EPlayerData::Name) &&
      entry.value.Kind() == EValueKind::String)
    return Value::StringUtf16(entry.value.AsString());
  return RQHashtable::CheckEntry(entry, depth);
}

}  // namespace RQTools::Net
