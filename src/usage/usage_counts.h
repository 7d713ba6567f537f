#pragma once
// The usage counts of au.ini in memory: the day of the last weekly reset and how
// often each shortcut was started since. Portable: bytes in, bytes out.
//
// File form: UTF-16LE with its mark and CR LF line ends; "[date]" holds "last" (the
// whole day number since 30 December 1899), "[apps]" holds "path=count" lines. A
// file without a mark is read in the system code page, one with a UTF-8 mark as
// UTF-8. A path may hold "=", so an "apps" line splits at its last "=". Keys are
// the UTF-16 paths themselves and meet without regard to case.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nimbril {

inline constexpr int kUsageResetDays = 7;
// A count never wraps: it stays at this value.
inline constexpr int kMaxUsageCount = 2147483647;

// The platform's date serial: days since 30 December 1899 with the time of day as
// the fraction. The fields are those of a local date and time.
double DateSerial(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                  int millisecond = 0);

struct UsageEntry {
  std::wstring key;
  int count = 0;
};

// Hash and equality of paths under the program's ordinal case folding, taking
// views so that a lookup allocates nothing.
struct PathNoCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::wstring_view s) const noexcept;
};
struct PathNoCaseEqual {
  using is_transparent = void;
  bool operator()(std::wstring_view a, std::wstring_view b) const noexcept;
};

// The "apps" entries, most used first; equal counts keep their file order. Each
// key is hashed once here, so a lookup per item is all the ordering needs.
class UsageRanking {
 public:
  UsageRanking() = default;
  explicit UsageRanking(std::vector<UsageEntry> entries);
  // Moves keep the keys where the lookup table sees them; copies would not.
  UsageRanking(UsageRanking&&) = default;
  UsageRanking& operator=(UsageRanking&&) = default;
  UsageRanking(const UsageRanking&) = delete;
  UsageRanking& operator=(const UsageRanking&) = delete;

  const std::vector<UsageEntry>& Entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Position of the path's entry (path trimmed, no case), or -1 when it has none.
  int RankOf(std::wstring_view path) const;

 private:
  std::vector<UsageEntry> entries_;
  // Views of the keys in entries_, whose strings stay put when the vector moves.
  std::unordered_map<std::wstring_view, int, PathNoCaseHash, PathNoCaseEqual> rank_;
};

class UsageCounts {
 public:
  // Never fails: what does not read as an entry is left out.
  static UsageCounts Parse(std::string_view bytes);
  std::string Serialize() const;

  // Counts one start of path at `now` (a date serial). The counts start over first
  // when the last reset is missing, more than seven days back, or later than today
  // (a clock that was once set ahead). False, changing nothing, for a blank path or
  // one no "apps" line could carry back (line breaks, or a leading ";" or "[").
  bool RecordUse(std::wstring_view path, double now);

  std::optional<std::int64_t> LastReset() const { return last_; }
  // 0 when the path has no entry.
  int CountOf(std::wstring_view path) const;
  // The entries in file order.
  const std::vector<UsageEntry>& Entries() const { return apps_; }
  // ReadUsageRanking.
  UsageRanking ReadUsageRanking() const { return UsageRanking(apps_); }

 private:
  struct OtherSection {
    std::wstring name;
    std::vector<std::wstring> lines;
  };
  void SetCount(std::wstring_view key, int count);
  void ClearApps();

  std::optional<std::int64_t> last_;
  std::vector<UsageEntry> apps_;
  std::unordered_map<std::wstring, std::size_t, PathNoCaseHash, PathNoCaseEqual> index_;
  // Sections and "date" keys this program does not use, kept as they were.
  std::vector<std::wstring> other_date_lines_;
  std::vector<OtherSection> other_sections_;
};

// Whether bytes are a whole au.ini as this program writes it (a temporary copy cut
// short by a crash is not).
bool IsCompleteUsageFile(std::string_view bytes);

}  // namespace nimbril
