/*
 * Builds and reads the names of the files that lie beside a save target. TemporaryFileName and
 * ParseTemporaryFileName mirror each other, so a change to the layout in one has to be made in the
 * other, or leftover copies go unrecognised. The functions work on text alone and never touch the
 * disk.
 */
#include "base/save_names.h"

#include <cstdio>
#include <limits>

#include "base/text.h"

namespace nimbril {
namespace {

constexpr std::wstring_view kTemporaryExtension = L".tmp";

// Decimal digits only, no sign, no overflow.
std::optional<std::uint64_t> ParseDigits(std::wstring_view text, std::uint64_t max) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - L'0');
    // Tests before multiplying, so value never passes max: with max 4294967295 and value
    // 429496729, digit 5 is accepted and digit 6 refused.
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::wstring TemporaryFileName(const std::wstring& target, std::uint32_t process_id, std::uint64_t tick) {
  return target + L"." + std::to_wstring(process_id) + L"." + std::to_wstring(tick) +
         std::wstring(kTemporaryExtension);
}

std::optional<TemporaryNameParts> ParseTemporaryFileName(std::wstring_view target,
                                                         std::wstring_view candidate) {
  // Demands at least one character between the dot and the extension, which keeps the indexing and
  // substr calls below in range.
  if (target.empty() || candidate.size() <= target.size() + 1 + kTemporaryExtension.size()) {
    return std::nullopt;
  }
  if (!EqualsNoCase(candidate.substr(0, target.size()), target) || candidate[target.size()] != L'.') {
    return std::nullopt;
  }
  std::wstring_view rest = candidate.substr(target.size() + 1);
  if (!EqualsNoCase(rest.substr(rest.size() - kTemporaryExtension.size()), kTemporaryExtension)) {
    return std::nullopt;
  }
  rest.remove_suffix(kTemporaryExtension.size());
  const std::size_t dot = rest.find(L'.');
  if (dot == std::wstring_view::npos) return std::nullopt;
  // For target "a.xml", the name "a.xml.12.345.tmp" leaves "12.345" here, giving 12 and 345; a
  // further dot would land in the tick and fail as a non-digit.
  const auto pid = ParseDigits(rest.substr(0, dot), std::numeric_limits<std::uint32_t>::max());
  const auto tick = ParseDigits(rest.substr(dot + 1), std::numeric_limits<std::uint64_t>::max());
  if (!pid || !tick) return std::nullopt;
  return TemporaryNameParts{static_cast<std::uint32_t>(*pid), *tick};
}

std::wstring UnreadableFileName(const std::wstring& file, const LocalTimeParts& t, int attempt) {
  wchar_t stamp[64];
  std::swprintf(stamp, sizeof stamp / sizeof stamp[0], L".unreadable-%04d-%02d-%02d_%02d-%02d-%02d",
                t.year, t.month, t.day, t.hour, t.minute, t.second);
  std::wstring name = file + stamp;
  if (attempt > 1) name += L"-" + std::to_wstring(attempt);
  return name;
}

}  // namespace nimbril
