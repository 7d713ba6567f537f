/*
 * Runs tables of received texts and file names through the rules of the activation channel. A text
 * goes through ClassifyCommand first, and when that yields kAddPath, its argument goes on to
 * IsAcceptablePathToAdd. Exists answers for the disk there, so the results do not depend on the
 * files of the machine. IsDeletableHandOverFile is checked apart from that, on a file path and a
 * folder given as strings.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "activation/channel_rules.h"
#include "app/command_text.h"

namespace nimbril {
namespace {

// Files and folders that exist in these tables.
const std::set<std::wstring> kExisting = {L"C:\\t\\a.txt", L"\\\\srv\\sh\\x.txt", L"C:\\t\\Zo\u00EB \u65E5\u672C.txt",
                                          L"C:\\t\\", L"C:\\"};

// An exact, case-sensitive lookup: a folder is found only with its trailing backslash, as it
// stands in the set.
bool Exists(const std::wstring& path) { return kExisting.contains(path); }

struct ChannelCase {
  const wchar_t* text;
  CommandKind kind;
  bool accepted;  // for kAddPath: whether it becomes an item
};

TEST(ChannelRules, ReceivedTextBecomesACommandOrIsRefused) {
  // Classification does not judge a path: the rows with wildcards, quotes, streams, dot segments
  // or device prefixes still come out as kAddPath, and it is the path check that refuses them.
  const std::vector<ChannelCase> cases = {
      {L"SHOW", CommandKind::kShow, true},
      {L" Options ", CommandKind::kOptions, true},
      {L"options now", CommandKind::kShowWithTray, true},
      {L"exit soon", CommandKind::kExit, true},
      {L"C:\\t\\a.txt", CommandKind::kAddPath, true},
      {L"  C:\\t\\a.txt  ", CommandKind::kAddPath, true},
      {L"C:\\t\\missing.txt", CommandKind::kAddPath, false},
      {L"\\\\srv\\sh\\x.txt", CommandKind::kAddPath, true},
      {L"\\\\srv\\sh\\gone.txt", CommandKind::kAddPath, false},
      {L"C:\\t\\Zo\u00EB \u65E5\u672C.txt", CommandKind::kAddPath, true},
      {L"C:\\t\\", CommandKind::kAddPath, true},
      {L"C:\\", CommandKind::kAddPath, true},
      {L"C:\\a*.txt", CommandKind::kAddPath, false},
      {L"C:\\t\\a?.txt", CommandKind::kAddPath, false},
      {L"\"C:\\t\\a.txt\"", CommandKind::kAddPath, false},
      {L"C:\\a.txt\r\nC:\\b", CommandKind::kAddPath, false},
      {L"C:\\t\\a.txt:stream", CommandKind::kAddPath, false},
      {L"C:\\t\\..\\t\\a.txt", CommandKind::kAddPath, false},
      {L"ms-msdt:/id x", CommandKind::kAddPath, false},
      {L"file:///C:/t/a.txt", CommandKind::kAddPath, false},
      {L"http://a b", CommandKind::kAddPath, false},
      {L"http://", CommandKind::kAddPath, false},
      {L"https://example.org", CommandKind::kAddPath, true},
      {L"HTTP://example.org/a?b=1&c", CommandKind::kAddPath, true},
      {L"\\\\?\\C:\\x", CommandKind::kAddPath, false},
      {L"\\\\.\\PhysicalDrive0", CommandKind::kAddPath, false},
      {L"C:x", CommandKind::kAddPath, false},
      {L"C:/t/a.txt", CommandKind::kAddPath, false},
  };
  for (const ChannelCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    const Command command = ClassifyCommand(c.text);
    EXPECT_EQ(command.kind, c.kind);
    // Rows of other kinds have a value for accepted too, but nothing reads it.
    if (command.kind == CommandKind::kAddPath) {
      EXPECT_EQ(IsAcceptablePathToAdd(command.argument, Exists), c.accepted);
    }
  }
}

TEST(ChannelRules, AMissingProbeAcceptsNoPath) {
  // Without a probe a file path cannot be shown to exist and is refused; a web address needs no
  // lookup on disk.
  EXPECT_FALSE(IsAcceptablePathToAdd(L"C:\\t\\a.txt", nullptr));
  EXPECT_TRUE(IsAcceptablePathToAdd(L"https://example.org", nullptr));
}

struct BlurOverCase {
  const wchar_t* file;
  bool deletable;
};

TEST(ChannelRules, HandOverPictureIsDeletedOnlyInsideItsFolder) {
  // A deletable file is a direct child of this folder, compared without regard to case. Dot
  // segments are refused even where they would resolve to a file inside, as in Nimbril\.\bg.png,
  // and NimbrilX shows that the match has to end at the backslash.
  const std::wstring folder = L"C:\\Users\\u\\AppData\\Local\\Temp\\Nimbril\\";
  const std::vector<BlurOverCase> cases = {
      {L"C:\\Users\\u\\AppData\\Local\\Temp\\Nimbril\\bg.png", true},
      {L"c:\\users\\U\\appdata\\local\\temp\\nimbril\\BG.PNG", true},
      {L"C:\\Users\\u\\AppData\\Local\\Temp\\bg.png", false},  // the temp root itself
      {L"C:\\Users\\u\\AppData\\Local\\Temp\\Nimbril\\..\\bg.png", false},
      {L"C:\\Users\\u\\AppData\\Local\\Temp\\Nimbril\\..\\..\\..\\Documents\\cv.docx", false},
      {L"C:\\Users\\u\\AppData\\Local\\Temp\\Nimbril\\.\\bg.png", false},
      {L"C:\\Users\\u\\AppData\\Local\\Temp\\Nimbril\\sub\\bg.png", false},
      {L"C:\\Users\\u\\AppData\\Local\\Temp\\Nimbril\\", false},
      {L"C:\\Users\\u\\AppData\\Local\\Temp\\NimbrilX\\bg.png", false},
      {L"C:\\Users\\u\\Documents\\cv.docx", false},
      {L"\\\\?\\C:\\Users\\u\\AppData\\Local\\Temp\\Nimbril\\bg.png", false},
      {L"C:\\Users\\u\\AppData\\Local\\Temp\\Nimbril\\bg.png:x", false},
  };
  for (const BlurOverCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)));
    EXPECT_EQ(IsDeletableHandOverFile(c.file, folder), c.deletable);
  }
  // An empty folder must not act as a prefix that fits any path.
  EXPECT_FALSE(IsDeletableHandOverFile(L"C:\\Temp\\Nimbril\\bg.png", L""));
}

TEST(ChannelRules, BlurOverKeepsThePathAfterTheFirstColon) {
  const Command command = ClassifyCommand(L"BlurOver:C:\\t\\bg.png");
  EXPECT_EQ(command.kind, CommandKind::kBlurOver);
  // The drive letter brings a second colon, so a split at the last one would leave \t\bg.png.
  EXPECT_EQ(command.argument, L"C:\\t\\bg.png");
}

}  // namespace
}  // namespace nimbril
