#pragma once
// Windows path arithmetic as plain string functions, so the rules are the same in
// the native tests and in the program.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nimbril {

inline constexpr std::size_t kMaxPathChars = 260;

// Appends a backslash unless the text is empty or already ends with one.
std::wstring WithTrailingBackslash(std::wstring_view path);

// Expands %NAME% references with the lookup (names compare without case on
// Windows, so the lookup decides). Unknown names and a lone "%" stay as written.
// Text without "%" comes back unchanged.
using EnvLookup = std::function<std::optional<std::wstring>(std::wstring_view name)>;
std::wstring ExpandEnvVarsWith(std::wstring_view path, const EnvLookup& lookup);

// Resolves "." and ".." segments the way the shell does: ".." never climbs above
// the root ("C:\" or "\\server\share\"); a trailing backslash is kept.
std::wstring CanonicalizePath(std::wstring_view path);

// The path unchanged when it contains ":\" or "://" (absolute, or a web address) or
// when either text is blank; otherwise base and path joined and canonicalized
// ("\x" joins to the root of base).
std::wstring CombinePath(std::wstring_view base, std::wstring_view path);

// A path relative to base when path contains ":\", base is not empty and path starts
// with base (without regard to case); otherwise the path unchanged.
std::wstring MakeRelativePath(std::wstring_view base, std::wstring_view path);

// The file name part: everything after the last backslash or slash.
std::wstring_view FileNamePart(std::wstring_view path);
// The extension with its dot (".lnk"), or empty.
std::wstring_view ExtensionPart(std::wstring_view path);
// True when name can only name a file directly inside a folder: not empty, no
// folder separator, drive or stream colon, control character, and not "." or "..".
bool IsPlainFileName(std::wstring_view name);

}  // namespace nimbril
