#include <gtest/gtest.h>

#include <string>

#include "shell/shell_entries.h"

namespace nimbril {
namespace {

TEST(AutostartCommandLine, QuotesThePathAndAppendsTheArgument) {
  struct Case {
    const wchar_t* program;
    const wchar_t* argument;
    const wchar_t* expected;
  };
  // Quotes go round the path even when it holds no blank, as the D: row shows. An empty argument
  // adds nothing, not even a trailing blank.
  const Case cases[] = {
      {L"C:\\Program Files\\Nimbril\\nimbril.exe", L"start",
       L"\"C:\\Program Files\\Nimbril\\nimbril.exe\" start"},
      {L"C:\\Program Files\\Nimbril\\nimbril.exe", L"",
       L"\"C:\\Program Files\\Nimbril\\nimbril.exe\""},
      {L"D:\\n\\nimbril.exe", L"start", L"\"D:\\n\\nimbril.exe\" start"},
      // A path handed over already quoted is not quoted twice.
      {L"\"D:\\n b\\nimbril.exe\"", L"", L"\"D:\\n b\\nimbril.exe\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AutostartCommandLine(c.program, c.argument), c.expected) << c.program;
  }
}

TEST(SameAutostartCommand, IgnoresCaseAndSurroundingBlanksOnly) {
  const std::wstring wanted = L"\"C:\\Apps\\Nimbril\\nimbril.exe\" start";
  struct Case {
    const wchar_t* stored;
    bool same;
  };
  // The whole text is compared, not a parsed path and argument. Outer blanks and tabs are dropped
  // first, so a second blank between path and argument is enough to make a difference.
  const Case cases[] = {
      {L"\"C:\\Apps\\Nimbril\\nimbril.exe\" start", true},
      {L"\"c:\\APPS\\nimbril\\NIMBRIL.EXE\" START", true},
      {L"  \"C:\\Apps\\Nimbril\\nimbril.exe\" start \t", true},
      {L"\"C:\\Apps\\Nimbril\\nimbril.exe\"", false},  // desk mode drops the argument
      {L"\"C:\\Apps\\Nimbril\\nimbril.exe\"  start", false},
      {L"C:\\Apps\\Nimbril\\nimbril.exe start", false},  // unquoted: rewrite it quoted
      {L"\"C:\\Apps\\Other\\nimbril.exe\" start", false},
      {L"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameAutostartCommand(c.stored, wanted), c.same) << c.stored;
  }
}

const ShellEntryFiles kFiles{L"C:\\Program Files\\Nimbril\\nimbril.exe",
                             L"C:\\Program Files\\Nimbril\\Res\\Images\\tray.ico"};

TEST(DesktopMenuEntry, HasTheBackgroundKeyAndStartsTheQuotedLauncher) {
  const ShellVerbEntry e = DesktopMenuEntry(kFiles, L"Veltrane");
  EXPECT_EQ(e.key, L"Software\\Classes\\Directory\\background\\shell\\Nimbril");
  EXPECT_EQ(e.caption, L"Veltrane");
  EXPECT_EQ(e.position, L"Bottom");
  EXPECT_EQ(e.icon, kFiles.icon_file);
  EXPECT_EQ(e.has_lua_shield, L"0");
  EXPECT_EQ(e.command, L"\"C:\\Program Files\\Nimbril\\nimbril.exe\"");
}

TEST(SendToEntries, OneEntryPerClassInOrderWithTheQuotedObjectPath) {
  const auto entries = SendToEntries(kFiles, L"SendTo Nimbril");
  const wchar_t* const keys[] = {
      L"Software\\Classes\\*\\shell\\Nimbril",
      L"Software\\Classes\\AllFilesystemObjects\\shell\\Nimbril",
      L"Software\\Classes\\Directory\\shell\\Nimbril",
      L"Software\\Classes\\InternetShortcut\\shell\\Nimbril",
      L"Software\\Classes\\lnkfile\\shell\\Nimbril",
  };
  // Stops the test on a wrong count, since the loop indexes keys by the size of entries.
  ASSERT_EQ(entries.size(), std::size(keys));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ShellVerbEntry& e = entries[i];
    EXPECT_EQ(e.key, keys[i]);
    EXPECT_EQ(e.caption, L"SendTo Nimbril");
    EXPECT_EQ(e.position, L"");
    EXPECT_EQ(e.icon, kFiles.icon_file);
    EXPECT_EQ(e.has_lua_shield, L"0");
    // The shell replaces %1 with the chosen object's path. The quotes round it keep a path with
    // blanks together as one argument.
    EXPECT_EQ(e.command, L"\"C:\\Program Files\\Nimbril\\nimbril.exe\" \"%1\"");
  }
}

}  // namespace
}  // namespace nimbril
