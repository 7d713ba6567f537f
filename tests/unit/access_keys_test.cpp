// Access keys for a page of captions: each control gets a letter of its own.
#include <gtest/gtest.h>

#include "dialogs/access_keys.h"

namespace nimbril::dialogs {
namespace {

TEST(AccessKeys, EachCaptionGetsAKeyNoOtherUses) {
  struct Case {
    const char* what;
    std::vector<std::wstring> captions;
    std::vector<std::wstring> expected;
  };
  const Case cases[] = {
      {"word starts first", {L"F12 key", L"Full Screen", L"DoubleClick Ctrl key"},
       {L"&F12 key", L"Full &Screen", L"&DoubleClick Ctrl key"}},
      {"then any letter", {L"None", L"Nope"}, {L"&None", L"N&ope"}},
      {"a named key is kept and reserved", {L"Apply", L"&About"}, {L"A&pply", L"&About"}},
      {"a translation's own key", {L"\u7F6E\u9876(&T)", L"Top"}, {L"\u7F6E\u9876(&T)", L"T&op"}},
      {"an escaped ampersand is text", {L"Save && Close"}, {L"&Save && Close"}},
      {"nothing left to give", {L"A", L"a"}, {L"&A", L"a"}},
      {"no letters at all", {L"\u4E2D\u6587", L"12"}, {L"\u4E2D\u6587", L"&12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WithAccessKeys(c.captions), c.expected);
  }
}

TEST(AccessKeys, ReadsTheNotation) {
  EXPECT_TRUE(HasAccessKey(L"&General"));
  EXPECT_TRUE(HasAccessKey(L"Allow mouse to Drag&Drop"));
  EXPECT_FALSE(HasAccessKey(L"Save && Close"));
  EXPECT_FALSE(HasAccessKey(L"Ends with &"));
  EXPECT_FALSE(HasAccessKey(L"General"));
}

}  // namespace
}  // namespace nimbril::dialogs
