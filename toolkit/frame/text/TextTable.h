#pragma once
// TextTable: the texts of one language by text id, as a load builds them and lookups read them.
//
// Invariants: an id stands at most once; the first text added under it stays (Add refuses a repeat).
// Ids and texts are kept together in one block of bytes, in the order they were added, and found through
// an open-addressing index (linear probing, at most half full), so a table of thousands of texts is built
// without one allocation per entry and dropped in three. A text may be written straight into the block
// (AddWith), so that the cleaning of a loaded text needs no buffer of its own.
// Ownership: the views that Find and ForEachText give point into the table: valid until the table is
// changed, moved from or destroyed. Main thread only.
// Failures: none; nothing is thrown but std::bad_alloc.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RQTools {

class TextTable {
 public:
  // Room for about `entries` texts of `bytes` bytes in all, ids included.
  void Reserve(std::size_t entries, std::size_t bytes);

  // The text of `id`, if the table has it.
  std::optional<std::string_view> Find(std::string_view id) const;
  bool Contains(std::string_view id) const { return Find(id).has_value(); }
  std::size_t Size() const noexcept { return m_Entries.size(); }

  // Adds `text` under `id`; false, adding nothing, when the id is there already.
  bool Add(std::string_view id, std::string_view text);
  // The same, the text being whatever `write(bytes)` appends to the block it is handed (a std::string&).
  // `write` may also change what it appended, but nothing before it; it is not called for a repeated id.
  template <class Write>
  bool AddWith(std::string_view id, Write&& write);

  // `visit(id, text)` for every entry, in the order they were added.
  template <class Visit>
  void ForEachText(Visit&& visit) const;

 private:
  struct Entry {
    std::size_t idStart;
    std::size_t idSize;
    std::size_t textStart;
    std::size_t textSize;
    std::size_t hash;
  };
  static constexpr std::size_t c_Empty = 0;  // slots hold entry index + 1

  static std::size_t HashOf(std::string_view id) noexcept;
  std::string_view IdOf(const Entry& entry) const noexcept {
    return {m_Bytes.data() + entry.idStart, entry.idSize};
  }
  // The slot that holds `id`, or the empty slot where it would go.
  std::size_t SlotOf(std::string_view id, std::size_t hash) const noexcept;
  // When the index is more than half full, a new one twice as large with every entry placed: true.
  bool Grow();
  void Place(std::size_t entryIndex);

  std::string m_Bytes;
  std::vector<Entry> m_Entries;
  std::vector<std::size_t> m_Slots;  // a power of two long, or empty
};

// ---------------------------------------------------------------------------------------------

template <class Write>
bool TextTable::AddWith(std::string_view id, Write&& write) {
  const std::size_t hash = HashOf(id);
  const std::size_t slot = m_Slots.empty() ? 0 : SlotOf(id, hash);
  if (!m_Slots.empty() && m_Slots[slot] != c_Empty) return false;
  const std::size_t idStart = m_Bytes.size();
  m_Bytes.append(id);
  const std::size_t textStart = m_Bytes.size();
  write(m_Bytes);
  if (m_Bytes.size() < textStart) m_Bytes.resize(textStart);  // it may not take away the id
  m_Entries.push_back(Entry{idStart, id.size(), textStart, m_Bytes.size() - textStart, hash});
  // The empty slot found above, unless the index has just been made anew.
  if (!Grow()) m_Slots[slot] = m_Entries.size();
  return true;
}

template <class Visit>
void TextTable::ForEachText(Visit&& visit) const {
  for (const Entry& entry : m_Entries)
    visit(IdOf(entry), std::string_view(m_Bytes.data() + entry.textStart, entry.textSize));
}

}  // namespace RQTools
