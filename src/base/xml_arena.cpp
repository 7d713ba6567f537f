#include "base/xml_arena.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(NIMBRIL_XML_ARENA_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace nimbril {

void* XmlArena::AllocateInNewBlock(std::size_t bytes) {
  // A request too big for a regular block gets one of its own, leaving the current
  // block in use for the small ones after it.
  if (bytes > block_size_ / 4) {
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
    return blocks_.back().get();
  }
  blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(block_size_));
  next_ = blocks_.back().get() + bytes;
  left_ = block_size_ - bytes;
  block_size_ = std::min(block_size_ * 2, kLargestBlock);
  return blocks_.back().get();
}

std::string_view XmlArena::CopyString(std::string_view s) {
  if (s.empty()) return {};
  char* out = static_cast<char*>(Allocate(s.size(), 1));
  std::memcpy(out, s.data(), s.size());
  return {out, s.size()};
}

char* XmlArena::CopyBytes(std::string_view bytes) {
  char* out = static_cast<char*>(Allocate(bytes.size(), 1));
  if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  return out;
}

void XmlArena::ExpectBytes(std::size_t bytes) { block_size_ = std::max(bytes, kFirstBlock); }

#if defined(NIMBRIL_XML_ARENA_ASAN)
// Pieces start on the sanitizer's 8-byte granules with a poisoned gap behind each;
// a block is poisoned whole when it is made and opened piece by piece.
void* XmlArena::AllocateChecked(std::size_t bytes, std::size_t align) {
  constexpr std::size_t kGranule = 8;
  constexpr std::size_t kGap = 16;
  const std::size_t pad = (0 - reinterpret_cast<std::uintptr_t>(next_)) & (std::max(align, kGranule) - 1);
  const std::size_t need = bytes + kGap;
  if (need < bytes || pad + need > left_) {
    const std::size_t size = std::max(need, block_size_);
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    next_ = blocks_.back().get();
    left_ = size;
    ASAN_POISON_MEMORY_REGION(next_, left_);
    block_size_ = std::min(block_size_ * 2, kLargestBlock);
  } else {
    next_ += pad;
    left_ -= pad;
  }
  void* out = next_;
  ASAN_UNPOISON_MEMORY_REGION(out, bytes);
  next_ += need;
  left_ -= need;
  return out;
}
#endif

void XmlArena::ThrowTooLarge() { throw std::bad_alloc(); }

}  // namespace nimbril
