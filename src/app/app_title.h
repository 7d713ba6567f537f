#pragma once

namespace nimbril {

// The title while the process starts, and the one the launcher form takes.
inline constexpr wchar_t kAppTitleLong[] = L"Nimbril Orvane";
inline constexpr wchar_t kAppTitle[] = L"Nimbril";

}  // namespace nimbril
