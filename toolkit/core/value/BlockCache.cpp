#include "toolkit/core/value/BlockCache.h"

#include <array>
#include <cstdint>

namespace RQTools {
namespace {

constexpr std::size_t c_Sizes = BlockCache::c_MaxBlockBytes / BlockCache::c_Granule;

struct FreeBlock {
  FreeBlock* next;
};

// The free lists of a thread. Constant-initialised and trivially destructible, so that reaching it
// costs no guard; the releaser below empties it when the thread ends.
struct FreeLists {
  std::array<FreeBlock*, c_Sizes> heads{};
  std::size_t cachedBytes = 0;
  // 0: no releaser yet; 1: the releaser waits for the thread's end; 2: released (later frees go
  // straight to the general allocator).
  std::uint8_t state = 0;
};

thread_local FreeLists t_Lists;

struct Releaser {
  ~Releaser() {
    for (std::size_t i = 0; i < c_Sizes; ++i) {
      for (FreeBlock* block = t_Lists.heads[i]; block != nullptr;) {
        FreeBlock* next = block->next;
        ::operator delete(block);
        block = next;
      }
      t_Lists.heads[i] = nullptr;
    }
    t_Lists.cachedBytes = 0;
    t_Lists.state = 2;
  }
};

void ArmReleaser() {
  thread_local Releaser s_Releaser;
  (void)s_Releaser;
  t_Lists.state = 1;
}

// The list of a size; c_Sizes for a size the cache does not keep.
std::size_t SizeClass(std::size_t bytes) noexcept {
  if (!BlockCache::c_Enabled || bytes == 0 || bytes > BlockCache::c_MaxBlockBytes) return c_Sizes;
  return (bytes - 1) / BlockCache::c_Granule;
}

}  // namespace

void* BlockCache::Allocate(std::size_t bytes) {
  const std::size_t size = SizeClass(bytes);
  if (size == c_Sizes) return ::operator new(bytes);
  FreeLists& lists = t_Lists;
  if (FreeBlock* block = lists.heads[size]) {
    FreeBlock* next = block->next;
    lists.heads[size] = next;
    // The next block of the size is the next one handed out, and is then read for its link and
    // written by its new owner: asked for now, it is in the cache by then (freed blocks are cold).
    __builtin_prefetch(next, 1);
    lists.cachedBytes -= (size + 1) * c_Granule;
    return block;
  }
  return ::operator new((size + 1) * c_Granule);
}

void BlockCache::Free(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  const std::size_t size = SizeClass(bytes);
  FreeLists& lists = t_Lists;
  if (size == c_Sizes || lists.cachedBytes >= BlockCache::c_MaxCachedBytes || lists.state == 2) {
    ::operator delete(block);
    return;
  }
  if (lists.state == 0) ArmReleaser();
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = lists.heads[size];
  lists.heads[size] = freed;
  lists.cachedBytes += (size + 1) * c_Granule;
}

}  // namespace RQTools
