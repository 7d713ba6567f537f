#include "toolkit/host/clipboard_win.h"

#include <cstring>

namespace nimbril::host {

namespace {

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

struct GlobalFreeGuard {
  HGLOBAL memory;
  ~GlobalFreeGuard() {
    if (memory) GlobalFree(memory);
  }
};

}  // namespace

std::optional<std::wstring> ReadClipboardText(HWND owner) {
  OpenClipboardGuard clipboard(owner);
  if (!clipboard.open()) return std::nullopt;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return std::nullopt;
  const auto* chars = static_cast<const wchar_t*>(GlobalLock(data));
  if (!chars) return std::nullopt;
  const std::size_t max = GlobalSize(data) / sizeof(wchar_t);
  std::size_t n = 0;
  while (n < max && chars[n] != L'\0') ++n;
  std::wstring text(chars, n);
  GlobalUnlock(data);
  return text;
}

bool WriteClipboardText(HWND owner, const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  GlobalFreeGuard memory{GlobalAlloc(GMEM_MOVEABLE, bytes)};
  if (!memory.memory) return false;
  void* target = GlobalLock(memory.memory);
  if (!target) return false;
  std::memcpy(target, text.c_str(), bytes);
  GlobalUnlock(memory.memory);

  OpenClipboardGuard clipboard(owner);
  if (!clipboard.open() || !EmptyClipboard()) return false;
  if (!SetClipboardData(CF_UNICODETEXT, memory.memory)) return false;
  memory.memory = nullptr;  // the clipboard owns it now
  return true;
}

}  // namespace nimbril::host
