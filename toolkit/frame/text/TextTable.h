#pragma once
// TextTable: the texts of one language by text id, as a load builds them and lookups read them.
//
// Invariants: an id stands at most once; the first text added under it stays (Add refuses a repeat).
// Ids and texts are kept together in one block of bytes, in the order they were added, and found through
// an open-addressing index (linear probing, at most half full, each slot with its entry's number and the
// high half of its id's hash), so a table of thousands of texts is built without one allocation per
// entry. A text may be written straight into the block (AddWith), so that cleaning it needs no buffer.
// Ownership: the views that Find and ForEachText give point into the table: valid until the table is
// changed, moved from or destroyed. Main thread only.
// Failures: none; nothing is thrown but std::bad_alloc.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RQTools {

class TextTable {
 public:
  TextTable() = default;
  // A moved-from table is empty and can be filled again.
  TextTable(TextTable&& other) noexcept { *this = std::move(other); }
  TextTable& operator=(TextTable&& other) noexcept {
    if (this != &other) {
      m_Bytes = std::move(other.m_Bytes);
      m_Size = std::exchange(other.m_Size, 0);
      m_Capacity = std::exchange(other.m_Capacity, 0);
      m_Entries = std::move(other.m_Entries);
      m_Slots = std::move(other.m_Slots);
      other.m_Entries.clear();
      other.m_Slots.clear();
    }
    return *this;
  }

  // Room for about `entries` texts of `bytes` bytes in all, ids included.
  void Reserve(std::size_t entries, std::size_t bytes);

  // The text of `id`, if the table has it.
  std::optional<std::string_view> Find(std::string_view id) const;
  bool Contains(std::string_view id) const { return Find(id).has_value(); }
  std::size_t Size() const noexcept { return m_Entries.size(); }

  // Adds `text` under `id`; false, adding nothing, when the id is there already.
  bool Add(std::string_view id, std::string_view text);
  // The room of the text being added: Reserve(bytes) gives its start, with at least `bytes` bytes from
  // there (the bytes written before are kept; the start may move with each call).
  class Room {
   public:
    char* Reserve(std::size_t bytes) {
      char* const start = m_Table.RoomAt(m_Start, bytes, m_Reserved);
      if (bytes > m_Reserved) m_Reserved = bytes;
      return start;
    }

   private:
    friend class TextTable;
    Room(TextTable& table, std::size_t start) noexcept : m_Table(table), m_Start(start) {}
    TextTable& m_Table;
    std::size_t m_Start;
    std::size_t m_Reserved = 0;  // the most asked for so far, kept when the block grows
  };
  // The same, the text being the `write(room)` bytes that `write` wrote from the room's start (a
  // Room&); it is not called for a repeated id.
  template <class Write>
  bool AddWith(std::string_view id, Write&& write);
  // The same, but `write` is called before the id is looked up, so that the index is fetched from memory
  // while it writes: for a repeated id it is called too and its bytes are dropped. For a writer with
  // nothing to undo.
  template <class Write>
  bool AddWithBeforeLookup(std::string_view id, Write&& write);

  // `visit(id, text)` for every entry, in the order they were added.
  template <class Visit>
  void ForEachText(Visit&& visit) const;

 private:
  struct Entry {
    std::size_t idStart;
    std::size_t idSize;
    std::size_t textStart;
    std::size_t textSize;
    std::uint64_t hash;
  };
  // A slot: the entry's index + 1 in the low half (0: empty; a table holds fewer than 2^32 entries), the
  // high half of its hash in the high one.
  using Slot = std::uint64_t;
  static constexpr Slot c_Empty = 0;
  static constexpr Slot c_IndexMask = 0xFFFFFFFFu;
  static Slot SlotFor(std::size_t entryIndex, std::uint64_t hash) noexcept {
    return (hash & ~c_IndexMask) | (static_cast<Slot>(entryIndex) + 1);
  }

  static std::uint64_t HashOf(std::string_view id) noexcept;
  std::string_view IdOf(const Entry& entry) const noexcept {
    return {m_Bytes.get() + entry.idStart, entry.idSize};
  }
  // `bytes` bytes of room from `start` on (at most m_Size): when short, the block grown, keeping its
  // bytes up to `start` and the `written` after it.
  char* RoomAt(std::size_t start, std::size_t bytes, std::size_t written = 0) {
    if (m_Capacity - start < bytes) [[unlikely]]
      GrowBytes(start + bytes, start + written);
    return m_Bytes.get() + start;
  }
  void GrowBytes(std::size_t capacity, std::size_t keep);
  // An id of 8 to 16 bytes, the common length, as two words that may overlap; any other as it is.
  static void CopyId(char* to, std::string_view id) noexcept {
    const std::size_t n = id.size();
    if (n >= 8 && n <= 16) {
      std::uint64_t first = 0;
      std::uint64_t last = 0;
      std::memcpy(&first, id.data(), 8);
      std::memcpy(&last, id.data() + n - 8, 8);
      std::memcpy(to, &first, 8);
      std::memcpy(to + n - 8, &last, 8);
    } else {
      std::memcpy(to, id.data(), n);
    }
  }
  // The id copied at the block's end and the text that `write` writes after it: the text's size, m_Size
  // then standing after the id.
  template <class Write>
  std::size_t WriteEntry(std::string_view id, Write& write);
  // The entry of the id and text just written (m_Size after the id), placed in the empty `slot` found
  // for it.
  void Append(std::string_view id, std::uint64_t hash, std::size_t slot, std::size_t textSize) {
    const std::size_t textStart = m_Size;
    m_Size = textStart + textSize;
    m_Entries.push_back(Entry{textStart - id.size(), id.size(), textStart, textSize, hash});
    // The empty slot found, unless the index has just been made anew.
    if (2 * m_Entries.size() > m_Slots.size())
      Grow();
    else
      m_Slots[slot] = SlotFor(m_Entries.size() - 1, hash);
  }
  // The slot that holds `id`, or the empty slot where it would go.
  std::size_t SlotOf(std::string_view id, std::uint64_t hash) const noexcept;
  // The index, more than half full, made anew twice as large with every entry placed.
  void Grow();
  void Place(std::size_t entryIndex);

  std::unique_ptr<char[]> m_Bytes;  // m_Size bytes used of m_Capacity; the rest uninitialised
  std::size_t m_Size = 0;
  std::size_t m_Capacity = 0;
  std::vector<Entry> m_Entries;
  std::vector<Slot> m_Slots;  // a power of two long, or empty
};

// ---------------------------------------------------------------------------------------------

// Eight bytes at a time, each word mixed in by a multiplication, and the high bits folded onto the low
// ones that pick the slot. The bytes after the last whole word are read without a loop: as the last
// eight bytes of the id when it is that long, else as two words of four or three single bytes, which
// may overlap (the length is mixed in first, so ids of different lengths still differ).
inline std::uint64_t TextTable::HashOf(std::string_view id) noexcept {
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
inline std::size_t TextTable::SlotOf(std::string_view id, std::uint64_t hash) const noexcept {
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

template <class Write>
bool TextTable::AddWith(std::string_view id, Write&& write) {
  const std::uint64_t hash = HashOf(id);
  const std::size_t slot = m_Slots.empty() ? 0 : SlotOf(id, hash);
  if (!m_Slots.empty() && m_Slots[slot] != c_Empty) return false;
  Append(id, hash, slot, WriteEntry(id, write));
  return true;
}

template <class Write>
bool TextTable::AddWithBeforeLookup(std::string_view id, Write&& write) {
  const std::uint64_t hash = HashOf(id);
  if (!m_Slots.empty())
    __builtin_prefetch(m_Slots.data() + (static_cast<std::size_t>(hash) & (m_Slots.size() - 1)));
  const std::size_t textSize = WriteEntry(id, write);
  const std::size_t slot = m_Slots.empty() ? 0 : SlotOf(id, hash);
  if (!m_Slots.empty() && m_Slots[slot] != c_Empty) {
    m_Size -= id.size();  // the id and the text written after it dropped
    return false;
  }
  Append(id, hash, slot, textSize);
  return true;
}

template <class Write>
std::size_t TextTable::WriteEntry(std::string_view id, Write& write) {
  const std::size_t idStart = m_Size;
  if (!id.empty()) CopyId(RoomAt(idStart, id.size()), id);
  const std::size_t textStart = idStart + id.size();
  m_Size = textStart;
  Room room(*this, textStart);
  const std::size_t textSize = write(room);
  return textSize < room.m_Reserved ? textSize : room.m_Reserved;  // never past the room it was given
}

template <class Visit>
void TextTable::ForEachText(Visit&& visit) const {
  for (const Entry& entry : m_Entries)
    visit(IdOf(entry), std::string_view(m_Bytes.get() + entry.textStart, entry.textSize));
}

}  // namespace RQTools
