// The per-thread cache of small blocks: every size gets a usable block of its own, freed blocks
// serve the next request of their size (on the thread that freed them), and the allocator serves
// containers and shared objects.

#include "toolkit/core/value/BlockCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

using RQTools::BlockCache;
using RQTools::CachedAllocator;

TEST(BlockCacheTest, EveryRequestGetsAUsableBlockOfItsOwn) {
  // Sizes across every class and beyond the largest, all alive at once, each filled with its own
  // byte: a block shared or too short would show as another block's byte.
  std::vector<std::pair<unsigned char*, std::size_t>> blocks;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t bytes = 1; bytes <= BlockCache::c_MaxBlockBytes + 40; ++bytes) {
      auto* block = static_cast<unsigned char*>(BlockCache::Allocate(bytes));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
      std::memset(block, static_cast<int>(blocks.size() % 251), bytes);
      blocks.emplace_back(block, bytes);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
      for (std::size_t k = 0; k < blocks[i].second; ++k)
        ASSERT_EQ(blocks[i].first[k], i % 251) << "block " << i << " byte " << k;
    // Free every other block, so that the next round draws on freed and fresh ones.
    std::vector<std::pair<unsigned char*, std::size_t>> kept;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      if (i % 2 == 0)
        BlockCache::Free(blocks[i].first, blocks[i].second);
      else
        kept.push_back(blocks[i]);
    }
    blocks = kept;
    for (std::size_t i = 0; i < blocks.size(); ++i)
      std::memset(blocks[i].first, static_cast<int>(i % 251), blocks[i].second);
  }
  for (const auto& [block, bytes] : blocks)
    BlockCache::Free(block, bytes);
  BlockCache::Free(nullptr, 16);  // nothing to give back
}

TEST(BlockCacheTest, AFreedBlockServesTheNextRequestOfItsSize) {
  if (!BlockCache::c_Enabled) GTEST_SKIP() << "the cache is off under AddressSanitizer";
  void* block = BlockCache::Allocate(100);
  BlockCache::Free(block, 100);
  void* other = BlockCache::Allocate(200);  // another size: not the freed block
  EXPECT_NE(other, block);
  void* same = BlockCache::Allocate(97);  // the same 16-byte step as 100
  EXPECT_EQ(same, block);
  BlockCache::Free(same, 97);
  BlockCache::Free(other, 200);
}

TEST(BlockCacheTest, ABlockFreedOnAnotherThreadServesThatThread) {
  void* block = BlockCache::Allocate(64);
  void* drawn = nullptr;
  std::thread worker([&] {
    BlockCache::Free(block, 64);
    drawn = BlockCache::Allocate(64);
    BlockCache::Free(drawn, 64);
    // The thread ends holding cached blocks: they are released with it.
  });
  worker.join();
  if (BlockCache::c_Enabled) {
    EXPECT_EQ(drawn, block);
  }
  void* again = BlockCache::Allocate(64);  // this thread's cache knows nothing of it
  BlockCache::Free(again, 64);
}

TEST(BlockCacheTest, TheAllocatorServesContainersAndSharedObjects) {
  std::vector<std::int64_t, CachedAllocator<std::int64_t>> numbers;
  for (std::int64_t i = 0; i < 5000; ++i)  // grows through the cached sizes and past them
    numbers.push_back(i * 3);
  for (std::int64_t i = 0; i < 5000; ++i)
    ASSERT_EQ(numbers[static_cast<std::size_t>(i)], i * 3);
  auto shared = std::allocate_shared<std::vector<int>>(CachedAllocator<std::vector<int>>(), 3, 7);
  std::weak_ptr<std::vector<int>> watch = shared;
  EXPECT_EQ((*shared)[2], 7);
  shared.reset();
  EXPECT_TRUE(watch.expired());
  CachedAllocator<std::int64_t> allocator;
  EXPECT_THROW(static_cast<void>(allocator.allocate(static_cast<std::size_t>(-1) / 4)), std::bad_array_new_length);
  EXPECT_TRUE(allocator == CachedAllocator<char>());
}

}  // namespace
