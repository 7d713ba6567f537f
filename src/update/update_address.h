#pragma once
// Which addresses the update check talks to and which it hands to the browser.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nimbril {

inline constexpr std::wstring_view kHomePage = L"https://nimbril.invalid/";
inline constexpr std::wstring_view kUpdateTextPath = L"/update/checkupdate.txt";
inline constexpr std::size_t kMaxAddressLength = 2048;

// An https address with a host and nothing a command line could misread: no
// blanks, quotes or control characters, at most kMaxAddressLength characters.
bool IsSafeHttpsAddress(std::wstring_view address);

// The update text's address on the given server; nothing when the server is not
// a safe https address (then no check is made).
std::optional<std::wstring> UpdateTextUrl(std::wstring_view server);

}  // namespace nimbril
