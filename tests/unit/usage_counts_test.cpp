/*
 * Covers the counts of program starts from file to ranking. Parse reads the bytes into
 * UsageCounts, RecordUse adds a start and begins a new week when the last reset is too old or lies
 * ahead, Serialize gives the bytes back, and ReadUsageRanking sorts the entries. Times are day
 * numbers with the time of day as a fraction. Several tests parse what was just serialized,
 * because a count must keep its key across that round trip.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "usage/usage_counts.h"

namespace nimbril {
namespace {

const double kMonday = DateSerial(2026, 3, 2, 9, 30);  // 46083.3958...

// FF FE is the mark for little-endian UTF-16 and tells Parse that the text is not in the code
// page.
std::string Utf16File(const std::wstring& text) { return "\xFF\xFE" + WideToUtf16LeBytes(text); }

TEST(DateSerialTest, CountsDaysFromTheEndOf1899) {
  EXPECT_DOUBLE_EQ(DateSerial(1899, 12, 30), 0.0);
  // Two days after day 0, 30 December 1899. Hours add a fraction, so noon in the last line adds
  // 0.5.
  EXPECT_DOUBLE_EQ(DateSerial(1900, 1, 1), 2.0);
  EXPECT_DOUBLE_EQ(DateSerial(2000, 1, 1), 36526.0);
  EXPECT_DOUBLE_EQ(DateSerial(2026, 3, 2, 12), 46083.5);
}

TEST(UsageCountsTest, ThreeStartsInADayGiveThree) {
  UsageCounts counts;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(counts.RecordUse(L"C:\\Apps\\a.exe", kMonday + i * 0.01));
  EXPECT_EQ(counts.CountOf(L"c:\\apps\\A.EXE"), 3);
  // The first use of empty counts sets the reset day, and the time of day is cut off.
  EXPECT_EQ(counts.LastReset(), 46083);
}

// Days after the last reset at which the next start comes, and whether the counts
// start over then.
struct ResetCase {
  const char* name;
  // Counted from midnight of day 46083; negative values put the start before the last reset.
  double days_later;
  bool reset;
};

class WeeklyReset : public testing::TestWithParam<ResetCase> {};

TEST_P(WeeklyReset, StartsOverOnlyPastSevenDaysOrBeforeTheLastReset) {
  UsageCounts counts = UsageCounts::Parse(
      Utf16File(L"[date]\r\nlast=46083\r\n\r\n[apps]\r\nC:\\a.exe=5\r\nC:\\b.exe=2\r\n"));
  ASSERT_TRUE(counts.RecordUse(L"C:\\a.exe", 46083 + GetParam().days_later));
  if (GetParam().reset) {
    // The reset comes before the new start is counted, so this entry holds 1 and not 0, and the
    // other entry is gone.
    EXPECT_EQ(counts.CountOf(L"C:\\a.exe"), 1);
    EXPECT_EQ(counts.CountOf(L"C:\\b.exe"), 0);
    // For 8.5 days later the time is 46091.5, and the day kept is 46091.
    EXPECT_EQ(counts.LastReset(), static_cast<long long>(46083 + GetParam().days_later));
  } else {
    EXPECT_EQ(counts.CountOf(L"C:\\a.exe"), 6);
    EXPECT_EQ(counts.CountOf(L"C:\\b.exe"), 2);
    EXPECT_EQ(counts.LastReset(), 46083);
  }
}

// The limit is strict: exactly 7 days keeps the counts and 7.001, about a minute and a half more,
// drops them. A last reset in the future means the clock was set back. Without a reset there, the
// counts would not start over until that date had come and gone by a week.
INSTANTIATE_TEST_SUITE_P(
    Days, WeeklyReset,
    testing::Values(ResetCase{"SameDay", 0.2, false}, ResetCase{"ExactlySeven", 7.0, false},
                    ResetCase{"SevenAndAMinute", 7.001, true}, ResetCase{"EightDays", 8.5, true},
                    ResetCase{"LastResetTomorrow", -0.5, true},
                    ResetCase{"LastResetYearsAhead", -2000.0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UsageCountsTest, MissingOrUnreadableLastStartsAFreshWeek) {
  // With no usable date the age of the counts is unknown, so the stored 5 is dropped and this
  // start is the first.
  for (const wchar_t* date : {L"", L"last=soon\r\n"}) {
    UsageCounts counts = UsageCounts::Parse(
        Utf16File(std::wstring(L"[date]\r\n") + date + L"[apps]\r\nC:\\a.exe=5\r\n"));
    ASSERT_TRUE(counts.RecordUse(L"C:\\a.exe", kMonday));
    EXPECT_EQ(counts.CountOf(L"C:\\a.exe"), 1) << date;
    EXPECT_EQ(counts.LastReset(), 46083);
  }
}

TEST(UsageCountsTest, PathsThatDifferOnlyOutsideTheCodePageCountApart) {
  UsageCounts counts;
  ASSERT_TRUE(counts.RecordUse(L"C:\\Apps\\\u65E5\u672C\\a.exe", kMonday));
  ASSERT_TRUE(counts.RecordUse(L"C:\\Apps\\\u4E2D\u56FD\\a.exe", kMonday));
  ASSERT_TRUE(counts.RecordUse(L"C:\\Apps\\\u4E2D\u56FD\\a.exe", kMonday));
  const UsageCounts back = UsageCounts::Parse(counts.Serialize());
  EXPECT_EQ(back.CountOf(L"C:\\Apps\\\u65E5\u672C\\a.exe"), 1);
  EXPECT_EQ(back.CountOf(L"C:\\Apps\\\u4E2D\u56FD\\a.exe"), 2);
  // Question marks are what a code page without these characters would typically leave. Both
  // folders would then share one key and their counts would be mixed.
  EXPECT_EQ(back.CountOf(L"C:\\Apps\\??\\a.exe"), 0);
}

TEST(UsageCountsTest, AWebAddressWithAQueryCountsOnAcrossRereads) {
  const std::wstring url = L"https://example.com/search?q=a&lang=en";
  std::string bytes;
  for (int i = 0; i < 3; ++i) {
    UsageCounts counts = UsageCounts::Parse(bytes);
    ASSERT_TRUE(counts.RecordUse(url, kMonday));
    bytes = counts.Serialize();
  }
  EXPECT_EQ(UsageCounts::Parse(bytes).CountOf(url), 3);
  // The address holds equals signs itself, so a line has to be divided at its last one. Divided at
  // the first, the key would end at "?q" and the count would be lost on each reading.
  EXPECT_NE(bytes.find(WideToUtf16LeBytes(url + L"=3\r\n")), std::string::npos);
}

TEST(UsageCountsTest, WritesUtf16WithItsMarkAndCrLf) {
  UsageCounts counts;
  ASSERT_TRUE(counts.RecordUse(L"C:\\a.exe", kMonday));
  EXPECT_EQ(counts.Serialize(),
            Utf16File(L"[date]\r\nlast=46083\r\n\r\n[apps]\r\nC:\\a.exe=1\r\n\r\n"));
  EXPECT_TRUE(IsCompleteUsageFile(counts.Serialize()));
  const std::string whole = counts.Serialize();
  // Four bytes are two UTF-16 units, the last line end. Without the closing blank line the file
  // counts as cut short.
  EXPECT_FALSE(IsCompleteUsageFile(whole.substr(0, whole.size() - 4)));
}

TEST(UsageCountsTest, ReadsAFileWithoutMarkInTheSystemCodePage) {
  // The native build's code page stand-in is Latin-1.
  const UsageCounts counts = UsageCounts::Parse("[date]\r\nlast=46083\r\n[apps]\r\nC:\\Caf\xE9\\a.exe = 4\r\n");
  EXPECT_EQ(counts.CountOf(L"C:\\Caf\u00E9\\a.exe"), 4);
  EXPECT_EQ(counts.LastReset(), 46083);
}

TEST(UsageCountsTest, OddLinesReadQuietly) {
  // The line outside a section, the one without an equals sign, the one with an empty key and the
  // comment give no entry, which leaves x, y and z. Text and negative numbers read as 0, and a
  // number that is too large is held at the limit.
  const UsageCounts counts = UsageCounts::Parse(Utf16File(
      L"stray=1\r\n[apps]\r\nnoequals\r\n=7\r\nC:\\x.exe=many\r\nC:\\y.exe=-4\r\n"
      L"C:\\z.exe=99999999999999\r\n; comment=2\r\n[other]\r\nkept=yes\r\n"));
  EXPECT_EQ(counts.Entries().size(), 3u);
  EXPECT_EQ(counts.CountOf(L"C:\\x.exe"), 0);
  EXPECT_EQ(counts.CountOf(L"C:\\y.exe"), 0);
  EXPECT_EQ(counts.CountOf(L"C:\\z.exe"), kMaxUsageCount);
  // Sections of other programs' making stay in the file.
  EXPECT_NE(counts.Serialize().find(WideToUtf16LeBytes(L"[other]\r\nkept=yes\r\n")), std::string::npos);
  EXPECT_TRUE(UsageCounts::Parse("\x01\x02garbage").Entries().empty());
}

TEST(UsageCountsTest, CountsHoldAtTheLimit) {
  // The stored value is the largest signed 32-bit number, so adding one without a check would
  // overflow.
  UsageCounts counts = UsageCounts::Parse(
      Utf16File(L"[date]\r\nlast=46083\r\n[apps]\r\nC:\\a.exe=2147483647\r\n"));
  ASSERT_TRUE(counts.RecordUse(L"C:\\a.exe", kMonday));
  EXPECT_EQ(counts.CountOf(L"C:\\a.exe"), kMaxUsageCount);
}

TEST(UsageCountsTest, PathsALineCannotCarryAreNotCounted) {
  UsageCounts counts;
  // A line break would split the entry in two, and a leading semicolon or bracket would be read
  // back as a comment or a section.
  for (const wchar_t* path : {L"", L"   ", L"C:\\a\r\nb.exe", L";x.exe", L"[apps]"}) {
    EXPECT_FALSE(counts.RecordUse(path, kMonday)) << path;
  }
  EXPECT_TRUE(counts.Entries().empty());
  EXPECT_TRUE(counts.RecordUse(L"  C:\\a.exe  ", kMonday));
  EXPECT_EQ(counts.Entries().at(0).key, L"C:\\a.exe");
}

TEST(UsageRankingTest, MostUsedFirstAndTiesInFileOrder) {
  // The entries b and c tie at 2 and keep their order in the file, so the sort must be stable. An
  // unreadable count ranks as 0 and is not left out.
  const UsageCounts counts = UsageCounts::Parse(
      Utf16File(L"[apps]\r\nC:\\b.exe=2\r\nC:\\a.exe=5\r\nC:\\c.exe=2\r\nC:\\d.exe=x\r\n"));
  const UsageRanking ranking = counts.ReadUsageRanking();
  ASSERT_EQ(ranking.size(), 4u);
  EXPECT_EQ(ranking.Entries()[0].key, L"C:\\a.exe");
  EXPECT_EQ(ranking.Entries()[1].key, L"C:\\b.exe");
  EXPECT_EQ(ranking.Entries()[2].key, L"C:\\c.exe");
  EXPECT_EQ(ranking.Entries()[3].count, 0);
  // Ranks start at 0, and the path is trimmed and matched without regard to case. An unknown path
  // gives -1.
  EXPECT_EQ(ranking.RankOf(L" c:\\C.EXE "), 2);
  EXPECT_EQ(ranking.RankOf(L"C:\\e.exe"), -1);
}

}  // namespace
}  // namespace nimbril
