/*
 * Checks the way of a command text from sender to receiver: it is encoded to bytes, decoded again,
 * and then sorted into a kind and an argument. Text the code page can hold goes as plain bytes,
 * other text as UTF-8 behind the mark EF BB BF, which tells the decoder how to read the rest.
 */
#include <gtest/gtest.h>

#include "app/command_text.h"

namespace nimbril {
namespace {

TEST(CommandText, TextTheCodePageCarriesTravelsAsPlainBytes) {
  EXPECT_EQ(EncodeCommandText(L"C:\\Tools\\x.exe"), "C:\\Tools\\x.exe");
  EXPECT_EQ(EncodeCommandText(L""), "");
  EXPECT_EQ(DecodeCommandText("Show"), L"Show");
}

TEST(CommandText, OtherTextTravelsAsMarkedUtf8WithoutLoss) {
  const std::wstring path = L"C:\\\u7528\u6237\\\u7b80\u4f53.exe";
  const std::string bytes = EncodeCommandText(path);
  ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
  EXPECT_EQ(DecodeCommandText(bytes), path);
  EXPECT_EQ(DecodeCommandText(bytes + std::string(1, '\0') + "junk"), path);
}

TEST(CommandText, ReceivedBytesStopAtTheFirstZeroAndAtTheCap) {
  // The explicit length of 9 keeps the zero and the word after it; without it the string would end
  // at "exit" and test nothing.
  EXPECT_EQ(DecodeCommandText(std::string("exit\0Show", 9)), L"exit");
  EXPECT_EQ(DecodeCommandText(std::string()), L"");
  EXPECT_EQ(DecodeCommandText(std::string(1, '\0')), L"");
  const std::string huge(kMaxCommandBytes + 1000, 'a');
  EXPECT_EQ(DecodeCommandText(huge).size(), kMaxCommandBytes);
  // Broken UTF-8 behind the mark decodes to replacement characters, not a crash.
  EXPECT_EQ(DecodeCommandText("\xEF\xBB\xBF\xC3"), L"\uFFFD");
}

TEST(ClassifyCommand, FollowsTheCommandWords) {
  struct Case { std::wstring text; CommandKind kind; std::wstring argument; };
  // Show and exit match by their first letters, options only as the whole text. What is neither a
  // command word nor a path falls to kShowWithTray. A path loses its outer blanks but keeps those
  // inside.
  const Case cases[] = {
      {L"SHOW", CommandKind::kShow, L""},
      {L"  show me the pages", CommandKind::kShow, L""},
      {L"Exit", CommandKind::kExit, L""},
      {L"exitnow", CommandKind::kExit, L""},
      {L"Options", CommandKind::kOptions, L""},
      {L"options please", CommandKind::kShowWithTray, L""},
      {L"blurover:C:\\t\\bg.png", CommandKind::kBlurOver, L"C:\\t\\bg.png"},
      {L"", CommandKind::kShowWithTray, L""},
      {L"Needrestart", CommandKind::kShowWithTray, L""},
      {L" C:\\Program Files\\App\\app.exe ", CommandKind::kAddPath, L"C:\\Program Files\\App\\app.exe"},
      {L"http://example.org", CommandKind::kAddPath, L"http://example.org"},
  };
  for (const auto& c : cases) {
    const Command got = ClassifyCommand(c.text);
    EXPECT_EQ(got.kind, c.kind) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(got.argument, c.argument);
  }
}

}  // namespace
}  // namespace nimbril
