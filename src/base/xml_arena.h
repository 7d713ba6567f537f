#pragma once
// Storage for one XML tree. Nodes, attribute lists and strings are carved out of a
// few large blocks and given back all at once when the tree goes, so reading a file
// costs no allocation per node. Nothing placed here is destroyed on its own: only
// objects that own nothing outside the arena belong in it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace nimbril {

class XmlArena {
 public:
  XmlArena() = default;
  XmlArena(const XmlArena&) = delete;
  XmlArena& operator=(const XmlArena&) = delete;

  // Uninitialised room of the given size; align is a power of two no larger than
  // the alignment of a fresh block. Throws std::bad_alloc.
  void* Allocate(std::size_t bytes, std::size_t align) {
    const std::size_t pad = (0 - reinterpret_cast<std::uintptr_t>(next_)) & (align - 1);
    if (bytes + pad <= left_ && bytes <= left_) {
      void* out = next_ + pad;
      next_ += pad + bytes;
      left_ -= pad + bytes;
      return out;
    }
    return AllocateInNewBlock(bytes);
  }

  template <typename T>
  T* AllocateArray(std::size_t n) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    if (n > SIZE_MAX / sizeof(T)) ThrowTooLarge();
    return static_cast<T*>(Allocate(sizeof(T) * n, alignof(T)));
  }

  std::string_view CopyString(std::string_view s);
  // A writable copy in a block of exactly its size, so that the sanitizers see any
  // read past its end.
  char* CopyBytes(std::string_view bytes);
  // The size of the next block: a reader sets it from the size of its input.
  void ExpectBytes(std::size_t bytes);

 private:
  static constexpr std::size_t kFirstBlock = 1024;
  static constexpr std::size_t kLargestBlock = std::size_t{8} << 20;

  void* AllocateInNewBlock(std::size_t bytes);
  [[noreturn]] static void ThrowTooLarge();

  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t block_size_ = kFirstBlock;
};

}  // namespace nimbril
