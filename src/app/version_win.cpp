/*
 * Reads the fixed version block from a file's version resource and formats it; each failed step
 * yields the same fallback text.
 */
#include "app/version_win.h"

#include <windows.h>

#include <vector>

#include "base/module_path_win.h"

namespace nimbril {

std::wstring FileVersionText(const std::wstring& file) {
  const std::wstring fallback = L"1.0.0.0";
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return fallback;
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return fallback;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  // The block lies inside data, so info is valid only while that vector lives.
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &len) || !info ||
      len < sizeof(VS_FIXEDFILEINFO) || info->dwSignature != VS_FFI_SIGNATURE) {
    return fallback;
  }
  // Each 32-bit half packs two 16-bit numbers: 0x00020005 gives "2.5".
  return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(info->dwFileVersionMS)) +
         L"." + std::to_wstring(HIWORD(info->dwFileVersionLS)) + L"." +
         std::to_wstring(LOWORD(info->dwFileVersionLS));
}

std::wstring ProgramVersionText() { return FileVersionText(ModuleFilePath()); }

}  // namespace nimbril
