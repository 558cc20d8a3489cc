#include "toolkit/frame/text/TextTable.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace RQTools {

void TextTable::Reserve(std::size_t entries, std::size_t bytes) {
  if (bytes > m_Capacity) GrowBytes(bytes, m_Size);
  m_Entries.reserve(entries);
  std::size_t slots = 16;
  while (slots < 2 * entries)
    slots *= 2;
  if (slots <= m_Slots.size()) return;
  m_Slots.assign(slots, c_Empty);
  for (std::size_t i = 0; i < m_Entries.size(); ++i)
    Place(i);
}

std::optional<std::string_view> TextTable::Find(std::string_view id) const {
  if (m_Slots.empty()) return std::nullopt;
  const Slot slot = m_Slots[SlotOf(id, HashOf(id))];
  if (slot == c_Empty) return std::nullopt;
  const Entry& entry = m_Entries[(slot & c_IndexMask) - 1];
  return std::string_view(m_Bytes.get() + entry.textStart, entry.textSize);
}

bool TextTable::Add(std::string_view id, std::string_view text) {
  return AddWith(id, [text](Room& room) {
    if (!text.empty()) std::memcpy(room.Reserve(text.size()), text.data(), text.size());
    return text.size();
  });
}

// At least twice as large, the first `keep` bytes copied.
void TextTable::GrowBytes(std::size_t capacity, std::size_t keep) {
  if (capacity < 2 * m_Capacity) capacity = 2 * m_Capacity;
  std::unique_ptr<char[]> bytes(new char[capacity]);
  if (keep > 0) std::memcpy(bytes.get(), m_Bytes.get(), keep);
  m_Bytes = std::move(bytes);
  m_Capacity = capacity;
}

// Eight bytes at a time, each word mixed in by a multiplication, and the high bits folded onto the low
// ones that pick the slot. The bytes after the last whole word are read without a loop: as the last
// eight bytes of the id when it is that long, else as two words of four or three single bytes, which
// may overlap (the length is mixed in first, so ids of different lengths still differ).
std::uint64_t TextTable::HashOf(std::string_view id) noexcept {
  constexpr std::uint64_t c_Multiplier = 0x9E3779B97F4A7C15ull;
  const char* const p = id.data();
  const std::size_t n = id.size();
  std::uint64_t hash = n * c_Multiplier;
  std::size_t at = 0;
  for (; at + 8 <= n; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + at, sizeof word);
    hash = (hash ^ word) * c_Multiplier;
  }
  const std::size_t rest = n - at;
  std::uint64_t last = 0;
  if (rest > 0 && n >= 8) {
    std::memcpy(&last, p + n - 8, sizeof last);
  } else if (rest >= 4) {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
    std::memcpy(&first, p, sizeof first);
    std::memcpy(&end, p + n - 4, sizeof end);
    last = first | (std::uint64_t{end} << 32);
  } else if (rest > 0) {
    const auto byte = [p](std::size_t k) { return std::uint64_t{static_cast<unsigned char>(p[k])}; };
    last = byte(0) | (byte(rest / 2) << 8) | (byte(rest - 1) << 16);
  }
  hash = (hash ^ last) * c_Multiplier;
  return hash ^ (hash >> 29) ^ (hash >> 47);
}

// The entry of a slot is read only when the high halves of the hashes match.
std::size_t TextTable::SlotOf(std::string_view id, std::uint64_t hash) const noexcept {
  const std::size_t mask = m_Slots.size() - 1;
  const Slot tag = hash & ~c_IndexMask;
  for (std::size_t slot = static_cast<std::size_t>(hash) & mask;; slot = (slot + 1) & mask) {
    const Slot held = m_Slots[slot];
    if (held == c_Empty) return slot;
    if ((held & ~c_IndexMask) != tag) continue;
    const Entry& entry = m_Entries[(held & c_IndexMask) - 1];
    if (entry.hash == hash && IdOf(entry) == id) return slot;
  }
}

void TextTable::Grow() {
  Reserve(m_Entries.size(), m_Capacity);
}

void TextTable::Place(std::size_t entryIndex) {
  const std::size_t mask = m_Slots.size() - 1;
  const std::uint64_t hash = m_Entries[entryIndex].hash;
  std::size_t slot = static_cast<std::size_t>(hash) & mask;
  while (m_Slots[slot] != c_Empty)
    slot = (slot + 1) & mask;
  m_Slots[slot] = SlotFor(entryIndex, hash);
}

}  // namespace RQTools
