#include "base/xml_arena.h"

#include <algorithm>
#include <cstring>
#include <new>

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
  // new char[0] is still a distinct pointer, so an empty copy needs no special case.
  auto block = std::make_unique_for_overwrite<std::byte[]>(bytes.size());
  if (!bytes.empty()) std::memcpy(block.get(), bytes.data(), bytes.size());
  blocks_.push_back(std::move(block));
  return reinterpret_cast<char*>(blocks_.back().get());
}

void XmlArena::ExpectBytes(std::size_t bytes) {
  block_size_ = std::clamp(bytes, kFirstBlock, kLargestBlock);
}

void XmlArena::ThrowTooLarge() { throw std::bad_alloc(); }

}  // namespace nimbril
