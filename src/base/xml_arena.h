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

// Under AddressSanitizer every piece gets a poisoned gap after it, so that a read
// past a node or a string is still caught inside a block.
#if defined(__SANITIZE_ADDRESS__)
#define NIMBRIL_XML_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NIMBRIL_XML_ARENA_ASAN 1
#endif
#endif

namespace nimbril {

class XmlArena {
 public:
  XmlArena() = default;
  XmlArena(const XmlArena&) = delete;
  XmlArena& operator=(const XmlArena&) = delete;

  // Uninitialised room of the given size; align is a power of two no larger than
  // the alignment of a fresh block. Throws std::bad_alloc.
  void* Allocate(std::size_t bytes, std::size_t align) {
#if defined(NIMBRIL_XML_ARENA_ASAN)
    return AllocateChecked(bytes, align);
#else
    const std::size_t pad = (0 - reinterpret_cast<std::uintptr_t>(next_)) & (align - 1);
    if (bytes + pad <= left_ && bytes <= left_) {
      void* out = next_ + pad;
      next_ += pad + bytes;
      left_ -= pad + bytes;
      return out;
    }
    return AllocateInNewBlock(bytes);
#endif
  }

  template <typename T>
  T* AllocateArray(std::size_t n) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    if (n > SIZE_MAX / sizeof(T)) ThrowTooLarge();
    return static_cast<T*>(Allocate(sizeof(T) * n, alignof(T)));
  }

  std::string_view CopyString(std::string_view s);
  // A writable copy.
  char* CopyBytes(std::string_view bytes);
  // The size of the next block, set by a reader from the size of its input. One
  // block that holds the whole tree is also what malloc keeps ready for the next
  // tree of that size, where several large ones are handed back to the system.
  void ExpectBytes(std::size_t bytes);

 private:
  static constexpr std::size_t kFirstBlock = 1024;
  static constexpr std::size_t kLargestBlock = std::size_t{8} << 20;

  void* AllocateInNewBlock(std::size_t bytes);
#if defined(NIMBRIL_XML_ARENA_ASAN)
  void* AllocateChecked(std::size_t bytes, std::size_t align);
#endif
  [[noreturn]] static void ThrowTooLarge();

  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t block_size_ = kFirstBlock;
};

}  // namespace nimbril
