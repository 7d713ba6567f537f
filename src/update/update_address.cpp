#include "update/update_address.h"

#include "base/text.h"

namespace nimbril {
namespace {

constexpr std::wstring_view kHttpsScheme = L"https://";

bool IsUnsafeChar(wchar_t c) {
  return c <= 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == L'"' || c == L'\'' ||
         c == 0x00A0 || c == 0x2028 || c == 0x2029 || c == 0x3000;
}

}  // namespace

bool IsSafeHttpsAddress(std::wstring_view address) {
  if (address.size() > kMaxAddressLength || !StartsWithNoCase(address, kHttpsScheme)) return false;
  for (wchar_t c : address) {
    if (IsUnsafeChar(c)) return false;
  }
  const std::wstring_view rest = address.substr(kHttpsScheme.size());
  const std::size_t host_end = rest.find_first_of(L"/?#");
  const std::wstring_view host = rest.substr(0, host_end);
  // "https://:443" or "https://@" name no host either.
  return !host.empty() && host.front() != L':' && host.front() != L'@';
}

std::optional<std::wstring> UpdateTextUrl(std::wstring_view server) {
  std::wstring base = Trim(server);
  while (!base.empty() && base.back() == L'/') base.pop_back();
  std::wstring url = base + std::wstring(kUpdateTextPath);
  if (!IsSafeHttpsAddress(base) || !IsSafeHttpsAddress(url)) return std::nullopt;
  // A server is a scheme and a host (and perhaps a path), never a query.
  if (base.find_first_of(L"?#") != std::wstring::npos) return std::nullopt;
  return url;
}

}  // namespace nimbril
