/*
 * Turns the bytes of the counts file into entries and back, counts uses and ranks paths by count.
 * Parse sends each line to the state of its section, RecordUse changes that state, and Serialize
 * writes it out with the sections and date lines that are merely carried along. apps_ holds the
 * entries in order and index_ maps each key to its position there, so the two must change
 * together. UsageRanking sorts its own copy of the entries and does not follow later counts.
 */
#include "usage/usage_counts.h"

#include <algorithm>
#include <cmath>

#include "base/ini.h"
#include "base/text.h"

namespace nimbril {
namespace {

constexpr std::wstring_view kDateSection = L"date";
constexpr std::wstring_view kLastKey = L"last";
constexpr std::wstring_view kAppsSection = L"apps";

bool IsLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

// Days from 1 January 1970 to the civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count towards the year before, so a leap day ends the shifted year. For 1
  // January 1970, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
  // 719468 is 0.
  y -= m <= 2;
  // Division truncates toward zero, so a negative year is lowered by 399 first: -1 gives era -1
  // and yoe 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t kSerialEpochFrom1970 = -25569;  // 30 December 1899

// Optional sign and decimal digits; anything else is nullopt. Too large a value
// holds at the limit.
std::optional<std::int64_t> ParseWholeNumber(std::wstring_view text) {
  text = TrimView(text);
  bool negative = false;
  if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
    negative = text.front() == L'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Digits stop adding up once the value reaches 2^53, which keeps the result below 10 * 2^53 and
  // so inside 64 bits. The loop still runs on, to reject a later character that is no digit.
  constexpr std::int64_t kLimit = std::int64_t{1} << 53;
  std::int64_t value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    if (value < kLimit) value = value * 10 + (c - L'0');
  }
  return negative ? -value : value;
}

// A count as stored: a whole number, non-numbers 0, held within 0..kMaxUsageCount.
int ParseCount(std::wstring_view text) {
  const std::optional<std::int64_t> value = ParseWholeNumber(text);
  if (!value || *value < 0) return 0;
  return static_cast<int>(std::min<std::int64_t>(*value, kMaxUsageCount));
}

// A key that an "apps" line carries back exactly as it was written.
bool KeySurvivesLine(std::wstring_view key) {
  if (key.empty() || key.front() == L';' || key.front() == L'[') return false;
  return std::none_of(key.begin(), key.end(), IsLineBreak);
}

}  // namespace

double DateSerial(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  // Subtracting the negative epoch adds 25569 days: noon on 1 January 1970 gives 25569.5.
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kSerialEpochFrom1970;
  const double fraction = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
  return static_cast<double>(days) + fraction;
}

namespace {
// Paths are mostly ASCII: those fold here without a call.
inline std::uint32_t Folded(wchar_t c) {
  const auto u = static_cast<std::uint32_t>(c);
  if (u < 0x80) return (u >= 'a' && u <= 'z') ? u - 32 : u;
  return static_cast<std::uint32_t>(UpperChar(c));
}
}  // namespace

// Must fold exactly as PathNoCaseEqual does: keys that compare equal have to hash alike, or a
// lookup would miss them.
std::size_t PathNoCaseHash::operator()(std::wstring_view s) const noexcept {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the folded characters
  for (wchar_t c : s) {
    h ^= Folded(c);
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h);
}

bool PathNoCaseEqual::operator()(std::wstring_view a, std::wstring_view b) const noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

UsageRanking::UsageRanking(std::vector<UsageEntry> entries) : entries_(std::move(entries)) {
  // The sort must finish before rank_ is filled, because rank_ keeps views into these strings and
  // their final positions. Counts 3, 7, 3 become 7, 3, 3, with the earlier 3 at rank 1.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const UsageEntry& a, const UsageEntry& b) { return a.count > b.count; });
  rank_.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // The first of two keys that meet under trimming keeps the place.
    rank_.emplace(TrimView(entries_[i].key), static_cast<int>(i));
  }
}

int UsageRanking::RankOf(std::wstring_view path) const {
  if (rank_.empty()) return -1;
  const auto it = rank_.find(TrimView(path));
  return it == rank_.end() ? -1 : it->second;
}

UsageCounts UsageCounts::Parse(std::string_view bytes) {
  UsageCounts counts;
  const std::wstring text = DecodeIniBytes(bytes);
  enum class In { Nothing, Date, Apps, Other } in = In::Nothing;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    const std::wstring_view line = TrimView(std::wstring_view(text).substr(pos, end - pos));
    // Steps over one break character only; the LF of a CR LF pair then yields an empty line, which
    // is skipped below.
    pos = end + 1;
    if (line.empty() || line.front() == L';') continue;
    if (line.size() >= 2 && line.front() == L'[' && line.back() == L']') {
      const std::wstring_view name = TrimView(line.substr(1, line.size() - 2));
      if (EqualsNoCase(name, kDateSection)) {
        in = In::Date;
      } else if (EqualsNoCase(name, kAppsSection)) {
        in = In::Apps;
      } else {
        in = In::Other;
        counts.other_sections_.push_back({std::wstring(name), {}});
      }
      continue;
    }
    switch (in) {
      case In::Nothing:
        break;  // lines before the first section mean nothing
      case In::Other:
        counts.other_sections_.back().lines.emplace_back(line);
        break;
      case In::Date: {
        const std::size_t eq = line.find(L'=');
        if (eq != std::wstring_view::npos && EqualsNoCase(TrimView(line.substr(0, eq)), kLastKey)) {
          // A later "last" replaces an earlier one, and a value that is no whole number leaves
          // last_ empty, so the next RecordUse starts the counts over.
          counts.last_ = ParseWholeNumber(line.substr(eq + 1));
        } else {
          counts.other_date_lines_.emplace_back(line);
        }
        break;
      }
      case In::Apps: {
        // A path may hold "="; the count never does.
        const std::size_t eq = line.rfind(L'=');
        if (eq == std::wstring_view::npos) break;
        const std::wstring_view key = TrimView(line.substr(0, eq));
        if (key.empty()) break;
        // A path listed twice, in whatever case, stays one entry: it keeps its first place and
        // spelling and takes the later count.
        counts.SetCount(key, ParseCount(line.substr(eq + 1)));
        break;
      }
    }
  }
  return counts;
}

std::string UsageCounts::Serialize() const {
  std::wstring text;
  std::size_t size = 64;
  for (const UsageEntry& e : apps_) size += e.key.size() + 14;
  text.reserve(size);
  text += L"[date]\r\n";
  if (last_) {
    text += L"last=";
    text += std::to_wstring(*last_);
    text += L"\r\n";
  }
  for (const std::wstring& line : other_date_lines_) {
    text += line;
    text += L"\r\n";
  }
  text += L"\r\n[apps]\r\n";
  for (const UsageEntry& e : apps_) {
    text += e.key;
    text += L'=';
    text += std::to_wstring(e.count);
    text += L"\r\n";
  }
  // This blank line, like the one after each further section, makes the text end in two CR LF
  // pairs, which IsCompleteUsageFile looks for.
  text += L"\r\n";
  for (const OtherSection& section : other_sections_) {
    text += L'[';
    text += section.name;
    text += L"]\r\n";
    for (const std::wstring& line : section.lines) {
      text += line;
      text += L"\r\n";
    }
    text += L"\r\n";
  }
  return "\xFF\xFE" + WideToUtf16LeBytes(text);
}

bool UsageCounts::RecordUse(std::wstring_view path, double now) {
  const std::wstring_view key = TrimView(path);
  if (!KeySurvivesLine(key) || !std::isfinite(now)) return false;
  const auto today = static_cast<std::int64_t>(std::floor(now));
  // The age runs from midnight of the reset day: with last_ at 45001, a start at 45008.0 still
  // adds to the counts, while 45008.5 is 7.5 days on and clears them. The reset comes before
  // CountOf, so this start then counts as 1.
  const bool reset = !last_ || now - static_cast<double>(*last_) > kUsageResetDays || *last_ > today;
  if (reset) {
    last_ = today;
    ClearApps();
  }
  const int count = CountOf(key);
  SetCount(key, count < kMaxUsageCount ? count + 1 : kMaxUsageCount);
  return true;
}

int UsageCounts::CountOf(std::wstring_view path) const {
  const auto it = index_.find(TrimView(path));
  return it == index_.end() ? 0 : apps_[it->second].count;
}

// Expects a trimmed key, since it is stored as given while CountOf trims what it looks up. The
// index entry is made first because apps_.size() is the new position only until push_back.
void UsageCounts::SetCount(std::wstring_view key, int count) {
  const auto it = index_.find(key);
  if (it != index_.end()) {
    apps_[it->second].count = count;
    return;
  }
  index_.emplace(std::wstring(key), apps_.size());
  apps_.push_back({std::wstring(key), count});
}

void UsageCounts::ClearApps() {
  apps_.clear();
  index_.clear();
}

bool IsCompleteUsageFile(std::string_view bytes) {
  // Written whole, the file starts with the mark and ends with an empty line.
  constexpr std::string_view kMark = "\xFF\xFE";
  // The length is given because the literal holds zero bytes; without it the view would end after
  // the first "\r".
  constexpr std::string_view kEnd{"\r\0\n\0\r\0\n\0", 8};
  return bytes.size() % 2 == 0 && bytes.size() >= kMark.size() + kEnd.size() &&
         bytes.substr(0, kMark.size()) == kMark && bytes.substr(bytes.size() - kEnd.size()) == kEnd;
}

}  // namespace nimbril
