#pragma once
// The names a save gives its files beside the target: the temporary copy a save
// writes before swapping it in, and the name an unreadable file is kept aside under.
// Both start with the target's own name, so they sort next to it and are never
// mistaken for another file's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nimbril {

// "<target>.<process id>.<tick>.tmp".
std::wstring TemporaryFileName(const std::wstring& target, std::uint32_t process_id, std::uint64_t tick);

struct TemporaryNameParts {
  std::uint32_t process_id = 0;
  std::uint64_t tick = 0;
};
// The parts when `candidate` is a temporary name of `target` (file names, no folders;
// the target's part compared without regard to case); nullopt for any other name.
std::optional<TemporaryNameParts> ParseTemporaryFileName(std::wstring_view target,
                                                         std::wstring_view candidate);

struct LocalTimeParts {
  int year, month, day, hour, minute, second;
};
// "<file>.unreadable-2026-03-01_14-05-09", with "-2", "-3" … appended for the second
// and later attempts.
std::wstring UnreadableFileName(const std::wstring& file, const LocalTimeParts& time, int attempt);

}  // namespace nimbril
