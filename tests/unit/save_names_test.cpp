/*
 * Pins down the exact spelling of two kinds of file name derived from a save target: temporary
 * copies and set-aside unreadable files. Temporary names are tested in both directions, building
 * and parsing, and the parser must turn down anything that is not exactly target, process id, tick
 * and extension.
 */
#include <gtest/gtest.h>

#include "base/save_names.h"

namespace nimbril {
namespace {

TEST(TemporaryFileName, IsTheTargetWithProcessAndTick) {
  EXPECT_EQ(TemporaryFileName(L"C:\\D\\items.xml", 4242, 987654321012ull), L"C:\\D\\items.xml.4242.987654321012.tmp");
  // Building takes the full path, but parsing is given bare file names. The tick here does not fit
  // in 32 bits, so a narrower field would fail the comparison below.
  const auto parts = ParseTemporaryFileName(L"items.xml", L"items.xml.4242.987654321012.tmp");
  // Fatal on purpose: the lines below dereference the optional.
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->process_id, 4242u);
  EXPECT_EQ(parts->tick, 987654321012ull);
}

TEST(TemporaryFileName, RecognisesOnlyTheTargetsOwnCopies) {
  struct Case {
    const wchar_t* candidate;
    bool ours;
  };
  const Case cases[] = {
      {L"items.xml.12.34.tmp", true},
      {L"ITEMS.XML.12.34.TMP", true},  // names differ in case only on Windows
      {L"items.xml.0.0.tmp", true},
      {L"items.xml.12.tmp", false},
      {L"items.xml.12.34.35.tmp", false},
      {L"items.xml..34.tmp", false},
      {L"items.xml.12..tmp", false},
      {L"items.xml.1a.34.tmp", false},
      {L"items.xml.-1.34.tmp", false},
      {L"items.xml.12.34.tmp.bak", false},
      {L"items.xml.12.34", false},
      {L"items.xml", false},
      {L"items.xml.unreadable-2026-03-01_14-05-09", false},
      {L"xitems.xml.12.34.tmp", false},
      {L"items.xmlx.12.34.tmp", false},
      {L"Settings.ini.12.34.tmp", false},
      {L"items.xml.4294967296.34.tmp", false},  // no process id is that large
      {L"items.xml.12.99999999999999999999999.tmp", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseTemporaryFileName(L"items.xml", c.candidate).has_value(), c.ours)
        << std::string(c.candidate, c.candidate + std::wcslen(c.candidate));
  }
}

// Month, day and time fields are padded to two digits, so 3 becomes 03. Attempt 1 adds no suffix,
// while attempt 3 appends -3.
TEST(UnreadableFileName, StampAndAttemptNumber) {
  const LocalTimeParts t{2026, 3, 1, 14, 5, 9};
  EXPECT_EQ(UnreadableFileName(L"C:\\D\\items.xml", t, 1), L"C:\\D\\items.xml.unreadable-2026-03-01_14-05-09");
  EXPECT_EQ(UnreadableFileName(L"C:\\D\\Settings.ini", t, 3),
            L"C:\\D\\Settings.ini.unreadable-2026-03-01_14-05-09-3");
}

}  // namespace
}  // namespace nimbril
