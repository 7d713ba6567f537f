#pragma once
// What the launcher accepts from other programs over its command channel. Any
// process on the desktop can send these texts, so nothing they name is trusted:
// a path must be a plain, fully qualified file or folder that exists, an address a
// plain web address, and a hand-over picture is only ever deleted inside the
// launcher's own hand-over folder.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace nimbril {

// Senders flooding the channel lose what does not fit; the launcher stays answering.
inline constexpr std::size_t kMaxQueuedCommands = 512;
// Commands carried out per turn of the message loop before toggles get their turn.
inline constexpr std::size_t kCommandBatchSize = 64;
// A hand-over picture larger than this is not a blurred background.
inline constexpr unsigned long long kMaxBlurOverBytes = 64ull * 1024 * 1024;

// Whether the text is a fully qualified drive path ("C:\...") or a UNC path
// ("\\server\share..."), free of wildcards, quotes, control characters, a second
// ":" and the device prefixes "\\.\" and "\\?\". Says nothing about existence.
bool IsPlainQualifiedPath(std::wstring_view text);
// "http://" or "https://" with a host and no blanks or control characters.
bool IsPlainWebAddress(std::wstring_view text);

// Whether a received path may become an item: a web address, or a plain path the
// probe finds as a file or folder.
using PathExists = std::function<bool(const std::wstring& path)>;
bool IsAcceptablePathToAdd(std::wstring_view text, const PathExists& exists);

// Whether the hand-over picture may be deleted after use: it lies directly in
// hand_over_folder (which ends with a backslash), named without any "." or ".."
// step, and is a plain path. Links and junctions are the caller's to rule out.
bool IsDeletableHandOverFile(std::wstring_view file, std::wstring_view hand_over_folder);

}  // namespace nimbril
