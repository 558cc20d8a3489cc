/*
 * Keeps ids and texts in one byte block, with a slot index leading from an id's hash to its entry.
 * Growing the block moves its bytes, so entries hold offsets, not pointers. Growing the index
 * places every entry again from its stored hash.
 */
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
  // An empty index gives no usable mask, so SlotOf must not probe it.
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

void TextTable::Grow() {
  // Append calls this once twice the entries exceed the slots, so Reserve has to enlarge the
  // index: the 9th entry gives 18 > 16, hence 32 slots.
  Reserve(m_Entries.size(), m_Capacity);
}

void TextTable::Place(std::size_t entryIndex) {
  const std::size_t mask = m_Slots.size() - 1;
  const std::uint64_t hash = m_Entries[entryIndex].hash;
  std::size_t slot = static_cast<std::size_t>(hash) & mask;
  // Entries are already distinct, so no ids are compared; an index at most half full guarantees an
  // empty slot.
  while (m_Slots[slot] != c_Empty)
    slot = (slot + 1) & mask;
  m_Slots[slot] = SlotFor(entryIndex, hash);
}

}  // namespace RQTools
