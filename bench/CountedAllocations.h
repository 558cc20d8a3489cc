#pragma once
// A global operator new (and delete) that counts every heap allocation of the executable, for the
// benchmarks that print allocations per frame. Include it in one source file of an executable of its
// own, so that the other benchmarks keep the normal allocator; read the count with AllocationCount().

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace Bench {

inline std::atomic<std::uint64_t> s_Allocations{0};

inline std::uint64_t AllocationCount() noexcept {
  return s_Allocations.load(std::memory_order_relaxed);
}

inline void* CountedAllocate(std::size_t size) {
  s_Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

inline void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
  s_Allocations.fetch_add(1, std::memory_order_relaxed);
  const auto align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = (size + align - 1) / align * align;
  if (void* block = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return block;
  throw std::bad_alloc();
}

}  // namespace Bench

void* operator new(std::size_t size) {
  return Bench::CountedAllocate(size);
}
void* operator new[](std::size_t size) {
  return Bench::CountedAllocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Bench::CountedAllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Bench::CountedAllocateAligned(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Bench::s_Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  Bench::s_Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
