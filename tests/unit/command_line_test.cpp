#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "base/text.h"

namespace nimbril {
namespace {

TEST(CommandLineArgument, QuotesGroupAndBackslashesStayAsTheyAre) {
  struct Case {
    const wchar_t* line;
    const wchar_t* program;
    const wchar_t* first;
    const wchar_t* second;
  };
  const Case cases[] = {
      // The program's own path, quoted or not.
      {L"nimbril.exe", L"nimbril.exe", L"", L""},
      {L"\"C:\\Program Files\\Nimbril\\nimbril.exe\"", L"C:\\Program Files\\Nimbril\\nimbril.exe", L"", L""},
      {L"\"C:\\Program Files\\Nimbril\\nimbril.exe\" exit", L"C:\\Program Files\\Nimbril\\nimbril.exe",
       L"exit", L""},
      {L"C:\\\"Program Files\"\\nimbril.exe \"x\"", L"C:\\Program Files\\nimbril.exe", L"x", L""},
      {L"\"C:\\Program Files\\nimbril.exe\"   ", L"C:\\Program Files\\nimbril.exe", L"", L""},
      {L"", L"", L"", L""},
      // Folders and drive roots sent from Explorer keep their trailing backslash.
      {L"nimbril.exe \"D:\\Games\\\" x", L"nimbril.exe", L"D:\\Games\\", L"x"},
      {L"\"C:\\Program Files\\nimbril.exe\" \"C:\\\"", L"C:\\Program Files\\nimbril.exe", L"C:\\", L""},
      {L"nimbril.exe C:\\Users\\", L"nimbril.exe", L"C:\\Users\\", L""},
      {L"nimbril.exe \"\\\\server\\share\\\"", L"nimbril.exe", L"\\\\server\\share\\", L""},
      {L"nimbril.exe \\\\server\\share\\ start", L"nimbril.exe", L"\\\\server\\share\\", L"start"},
      // Blanks inside quotes belong to the argument; tabs separate like spaces.
      {L"nimbril.exe \"C:\\My Files\\a b.txt\"", L"nimbril.exe", L"C:\\My Files\\a b.txt", L""},
      {L"nimbril.exe\t\"x y\"\t z", L"nimbril.exe", L"x y", L"z"},
      {L"  nimbril.exe   a  ", L"nimbril.exe", L"a", L""},
      {L"nimbril.exe a\"b c\"d e", L"nimbril.exe", L"ab cd", L"e"},
      // Empty quotes are an empty argument, not a missing one.
      {L"nimbril.exe \"\"", L"nimbril.exe", L"", L""},
      {L"nimbril.exe \"\" start", L"nimbril.exe", L"", L"start"},
      // A restart.
      {L"\"C:\\Nimbril\\nimbril.exe\" \"needrestart\" start", L"C:\\Nimbril\\nimbril.exe",
       L"needrestart", L"start"},
      // An unclosed quote runs to the end of the line.
      {L"nimbril.exe \"D:\\open ended\\", L"nimbril.exe", L"D:\\open ended\\", L""},
      // Letters beyond ASCII pass unchanged.
      {L"nimbril.exe \"D:\\\u0424\u043e\u0442\u043e\\\u65e5\u672c\\\" \u00e9t\u00e9",
       L"nimbril.exe", L"D:\\\u0424\u043e\u0442\u043e\\\u65e5\u672c\\", L"\u00e9t\u00e9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.line));
    EXPECT_EQ(CommandLineArgument(c.line, 0), c.program);
    EXPECT_EQ(CommandLineArgument(c.line, 1), c.first);
    EXPECT_EQ(CommandLineArgument(c.line, 2), c.second);
  }
}

TEST(CommandLineArgument, StopsAtATerminator) {
  const std::wstring line(L"nimbril.exe a\0b", 15);
  EXPECT_EQ(CommandLineArgument(line, 1), L"a");
  EXPECT_EQ(CommandLineArgument(line, 2), L"");
}

}  // namespace
}  // namespace nimbril
