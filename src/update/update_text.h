#pragma once
// The update text the server publishes ("<note> https://<download page>=<version>")
// and the decision it leads to. Pure: bytes and texts in, a verdict out.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nimbril {

// A larger body is no update text (an error page, a portal, a wrong file).
inline constexpr std::size_t kMaxUpdateTextBytes = 64 * 1024;

// The body as text: UTF-8 decoded straight to UTF-16 (a leading byte-order mark
// dropped), trimmed.
std::wstring DecodeUpdateBody(std::string_view body);

struct UpdateText {
  std::wstring address;  // the download page; empty when the text names none
  std::wstring version;  // the announced version, as written
};

// Splits at the first "=": the head names the address (from its first "https://"
// on, trimmed), the rest is the version. Nothing for a text without "=". A head
// with no "https://" (an "http://" one included) names no address.
std::optional<UpdateText> SplitUpdateText(std::wstring_view text);

// major, minor, release: the build number never decides an update.
using VersionParts = std::array<std::uint32_t, 3>;

// Cuts at every "." (blanks ignored) and reads the first three parts as numbers,
// stopping at the first part that is not a non-negative integer; missing parts
// are 0. Nothing for a single part, a first part that is not a number, or a part
// too large to hold.
std::optional<VersionParts> ParseVersion(std::wstring_view text);

// Part by part: negative when a is older than b, 0 when equal, positive when newer.
int CompareVersions(const VersionParts& a, const VersionParts& b);

enum class UpdateVerdict {
  kFailed,    // no answer the program can read: nothing to tell the user
  kNoUpdate,  // the program is up to date (or cannot tell its own version)
  kOffer,     // a newer version exists
};

struct UpdateDecision {
  UpdateVerdict verdict = UpdateVerdict::kFailed;
  std::wstring address;  // for kOffer: the download page, empty when none was named
};

// What a downloaded body means for a program of the given own version.
UpdateDecision DecideUpdate(std::string_view body, std::wstring_view own_version);

}  // namespace nimbril
