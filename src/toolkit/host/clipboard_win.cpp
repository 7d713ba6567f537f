/*
 * Moves text between strings and the clipboard's global memory blocks. Small guards close the
 * clipboard, unlock a block or free it on all return paths, and they rely on being destroyed in
 * reverse order of declaration. Reading copies the text out while the clipboard is open; writing
 * fills a block first and then hands its ownership to the clipboard.
 */
#include "toolkit/host/clipboard_win.h"

#include <cstring>

namespace nimbril::host {

namespace {

// Holds the clipboard open for its own lifetime. Callers must check open(), since all five
// attempts can fail; by then the calling thread has slept for about 50 ms.
class OpenClipboardGuard {
 public:
  explicit OpenClipboardGuard(HWND owner) {
    // Another program may hold it for a moment.
    for (int attempt = 0; attempt < 5 && !open_; ++attempt) {
      open_ = OpenClipboard(owner) != FALSE;
      if (!open_) Sleep(10);
    }
  }
  ~OpenClipboardGuard() {
    if (open_) CloseClipboard();
  }
  OpenClipboardGuard(const OpenClipboardGuard&) = delete;
  OpenClipboardGuard& operator=(const OpenClipboardGuard&) = delete;
  bool open() const { return open_; }

 private:
  bool open_ = false;
};

// Frees a block unless it was handed on; one owner only.
class GlobalFreeGuard {
 public:
  explicit GlobalFreeGuard(HGLOBAL memory) : memory_(memory) {}
  ~GlobalFreeGuard() {
    if (memory_) GlobalFree(memory_);
  }
  GlobalFreeGuard(const GlobalFreeGuard&) = delete;
  GlobalFreeGuard& operator=(const GlobalFreeGuard&) = delete;
  HGLOBAL get() const { return memory_; }
  void release() { memory_ = nullptr; }

 private:
  HGLOBAL memory_;
};

// Pins a movable block and gives its address, which is valid only while the guard lives. It does
// not own the block.
class GlobalLockGuard {
 public:
  explicit GlobalLockGuard(HGLOBAL memory) : memory_(memory), data_(GlobalLock(memory)) {}
  ~GlobalLockGuard() {
    if (data_) GlobalUnlock(memory_);
  }
  GlobalLockGuard(const GlobalLockGuard&) = delete;
  GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
  void* data() const { return data_; }

 private:
  HGLOBAL memory_;
  void* data_;
};

}  // namespace

std::optional<std::wstring> ReadClipboardText(HWND owner) {
  OpenClipboardGuard clipboard(owner);
  if (!clipboard.open()) return std::nullopt;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return std::nullopt;
  // The block belongs to the clipboard, so it is unlocked but not freed here. Being declared
  // later, the lock ends before the clipboard closes.
  GlobalLockGuard lock(data);
  const auto* chars = static_cast<const wchar_t*>(lock.data());
  if (!chars) return std::nullopt;
  // Bounds the search for the terminator by the block's size, because another program filled the
  // block.
  const std::size_t max = GlobalSize(data) / sizeof(wchar_t);
  std::size_t n = 0;
  while (n < max && chars[n] != L'\0') ++n;
  return std::wstring(chars, n);
}

bool WriteClipboardText(HWND owner, const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  // The block is filled before the clipboard is opened, so a failed allocation leaves the old
  // contents in place and other programs are shut out only briefly.
  GlobalFreeGuard memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!memory.get()) return false;
  {
    GlobalLockGuard lock(memory.get());
    if (!lock.data()) return false;
    std::memcpy(lock.data(), text.c_str(), bytes);
  }

  OpenClipboardGuard clipboard(owner);
  // Emptying drops the old contents and makes the owner window the clipboard's owner. If handing
  // over the data fails after this, the old contents are already gone.
  if (!clipboard.open() || !EmptyClipboard()) return false;
  if (!SetClipboardData(CF_UNICODETEXT, memory.get())) return false;
  memory.release();  // the clipboard owns it now
  return true;
}

}  // namespace nimbril::host
