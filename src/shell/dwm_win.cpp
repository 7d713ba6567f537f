#include "shell/dwm_win.h"

#include <string>

namespace nimbril {
namespace {

// DWMWA_EXCLUDED_FROM_PEEK
constexpr DWORD kAttributeExcludedFromPeek = 12;

using IsCompositionEnabledFn = HRESULT(WINAPI*)(BOOL*);
using SetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

// The library stays loaded for the life of the process and is freed at its end.
class DwmLibrary {
 public:
  DwmLibrary() noexcept {
    wchar_t folder[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    // A full path, so no copy in the program's folder or the current one is loaded.
    const std::wstring path = std::wstring(folder, n) + L"\\dwmapi.dll";
    module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module_) return;
    is_composition_enabled_ = reinterpret_cast<IsCompositionEnabledFn>(
        reinterpret_cast<void*>(GetProcAddress(module_, "DwmIsCompositionEnabled")));
    set_window_attribute_ = reinterpret_cast<SetWindowAttributeFn>(
        reinterpret_cast<void*>(GetProcAddress(module_, "DwmSetWindowAttribute")));
  }
  ~DwmLibrary() {
    if (module_) FreeLibrary(module_);
  }
  DwmLibrary(const DwmLibrary&) = delete;
  DwmLibrary& operator=(const DwmLibrary&) = delete;

  IsCompositionEnabledFn is_composition_enabled() const { return is_composition_enabled_; }
  SetWindowAttributeFn set_window_attribute() const { return set_window_attribute_; }

 private:
  HMODULE module_ = nullptr;
  IsCompositionEnabledFn is_composition_enabled_ = nullptr;
  SetWindowAttributeFn set_window_attribute_ = nullptr;
};

const DwmLibrary& Dwm() {
  static const DwmLibrary library;
  return library;
}

DWORD MajorVersion() {
  // GetVersionEx reports at least 6 on every system that has the window manager,
  // which is all the comparison needs.
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&info)) return 0;
#pragma GCC diagnostic pop
  return info.dwMajorVersion;
}

}  // namespace

bool IsVistaOrLater() {
  static const bool vista = MajorVersion() > 5;
  return vista;
}

bool CompositionEnabled() {
  if (!IsVistaOrLater()) return false;
  const auto query = Dwm().is_composition_enabled();
  if (!query) return false;
  BOOL enabled = FALSE;
  return SUCCEEDED(query(&enabled)) && enabled;
}

bool CompositionAtStart() {
  static const bool at_start = IsVistaOrLater() && CompositionEnabled();
  return at_start;
}

bool ExcludeFromPeek(HWND window) {
  if (!window || !CompositionAtStart()) return false;
  const auto set = Dwm().set_window_attribute();
  if (!set) return false;
  const DWORD exclude = 1;
  return SUCCEEDED(set(window, kAttributeExcludedFromPeek, &exclude, sizeof(exclude)));
}

}  // namespace nimbril
