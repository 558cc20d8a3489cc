#pragma once
// BlockCache, CachedAllocator: a per-thread cache of small heap blocks in front of the general
// allocator, for the many small objects of value trees (tables, their entry storage, lists), which
// are built and freed in bursts.
// Invariants: blocks are grouped by size in steps of 16 bytes up to c_MaxBlockBytes; larger requests
// (and empty ones) go straight to the general allocator. Under AddressSanitizer every block goes to
// the general allocator, so misuse stays visible.
// Ownership: a freed block goes to the freeing thread's list for its size while the thread keeps less
// than c_MaxCachedBytes in all (the rest are released); a thread's lists are released when it ends,
// and what it frees after that goes straight back. A block may be freed on any thread, given the size
// it was asked with. All CachedAllocators compare equal, so containers may exchange storage freely.
// Failures: Allocate throws std::bad_alloc as operator new does; CachedAllocator::allocate throws
// std::bad_array_new_length for a count whose size would overflow. Freeing a null block does nothing.

#include <cstddef>
#include <new>

namespace RQTools {

class BlockCache {
 public:
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool c_Enabled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr bool c_Enabled = false;
#else
  static constexpr bool c_Enabled = true;
#endif
#else
  static constexpr bool c_Enabled = true;
#endif
  static constexpr std::size_t c_Granule = 16;
  static constexpr std::size_t c_MaxBlockBytes = 256;
  static constexpr std::size_t c_MaxCachedBytes = std::size_t{2} << 20;

  // A block of at least `bytes` bytes, aligned as operator new aligns; std::bad_alloc on failure.
  static void* Allocate(std::size_t bytes);
  // Gives back a block from Allocate with the same `bytes`.
  static void Free(void* block, std::size_t bytes) noexcept;
};

// A standard allocator drawing from BlockCache, for containers and allocate_shared.
template <class T>
class CachedAllocator {
 public:
  using value_type = T;
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the cache gives the default alignment");

  CachedAllocator() noexcept = default;
  template <class U>
  CachedAllocator(const CachedAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(BlockCache::Allocate(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) noexcept { BlockCache::Free(block, count * sizeof(T)); }

  template <class U>
  bool operator==(const CachedAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace RQTools
