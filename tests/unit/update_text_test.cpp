/*
 * Follows an update text from the server address to the offer: UpdateTextUrl builds the address to
 * ask, DecodeUpdateBody turns the reply into text, SplitUpdateText parts it into address and
 * version, and ParseVersion and CompareVersions weigh that version against the program's own.
 * DecideUpdate joins these steps and gives one of three verdicts. The steps are also tested one by
 * one, so a failure in DecideUpdate can be traced to its part.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/launcher_settings.h"
#include "base/text.h"
#include "update/update_address.h"
#include "update/update_text.h"

namespace nimbril {
namespace {

std::string Narrow(const std::wstring& s) { return WideToUtf8(s); }

TEST(SplitUpdateText, HeadNamesTheAddressAndTheRestIsTheVersion) {
  struct Case {
    const wchar_t* text;
    bool split;
    const wchar_t* address;
    const wchar_t* version;
  };
  const Case cases[] = {
      {L"New https://example.com/dl=1.2.5", true, L"https://example.com/dl", L"1.2.5"},
      {L"https://example.com/dl =1.2.5", true, L"https://example.com/dl", L"1.2.5"},
      {L"Get it: HTTPS://example.com/a?b=c", true, L"https://example.com/a?b", L"c"},
      {L"note http://example.com/dl=1.2.5", true, L"", L"1.2.5"},  // plain http is no address
      {L"no address=2.0", true, L"", L"2.0"},
      {L"=3.0", true, L"", L"3.0"},
      {L"a https://x=1=2", true, L"https://x", L"1=2"},
      {L"1.2.5", false, L"", L""},
      {L"", false, L"", L""},
  };
  for (const Case& c : cases) {
    const std::optional<UpdateText> text = SplitUpdateText(c.text);
    // Must stop the test on a mismatch, because the lines below read the address and version from
    // the result.
    ASSERT_EQ(text.has_value(), c.split) << Narrow(c.text);
    if (!text) continue;
    EXPECT_EQ(text->address, c.address) << Narrow(c.text);
    EXPECT_EQ(text->version, c.version) << Narrow(c.text);
  }
}

TEST(DecodeUpdateBody, Utf8WithoutItsMarkAndTrimmed) {
  // The mark has to go before trimming, since otherwise it would shield the blanks behind it.
  EXPECT_EQ(DecodeUpdateBody("\xEF\xBB\xBF  https://x.example/\xC3\xBC=1.0 \r\n"), L"https://x.example/\u00FC=1.0");
  EXPECT_EQ(DecodeUpdateBody(""), L"");
}

TEST(ParseVersion, PartsAreReadOneByOne) {
  struct Case {
    const wchar_t* text;
    std::optional<VersionParts> parts;
  };
  // Two parts are required, a missing third one becomes 0 and a fourth is ignored. In "1.x.3"
  // reading ends at x, so the 3 is not moved up into its place. A number too large for 32 bits
  // rejects the whole text, where a part that is no number only ends the reading.
  const Case cases[] = {
      {L"1.10.0", VersionParts{1, 10, 0}},
      {L"2.0.0", VersionParts{2, 0, 0}},
      {L"3.0", VersionParts{3, 0, 0}},
      {L"0.1.0.1", VersionParts{0, 1, 0}},
      {L"1. 2 .5", VersionParts{1, 2, 5}},
      {L"1.x.3", VersionParts{1, 0, 0}},  // reading stops at the first part that is no number
      {L"1.2.-3", VersionParts{1, 2, 0}},
      {L"4.5.", VersionParts{4, 5, 0}},
      {L"4294967295.1", VersionParts{4294967295u, 1, 0}},
      {L"7", std::nullopt},  // a single part says nothing
      {L"", std::nullopt},
      {L"x.1", std::nullopt},
      {L"v1.2", std::nullopt},
      {L"4294967296.1", std::nullopt},  // too large to hold
      {L"1.99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseVersion(c.text), c.parts) << Narrow(c.text);
  }
}

TEST(CompareVersions, NumbersPartByPartNotJoinedDigits) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    int sign;
  };
  // The first part that differs decides: 1.9 is older than 1.10 because 9 is less than 10,
  // although it sorts later as text.
  const Case cases[] = {
      {L"1.10.0", L"2.0.0", -1},  // joined, 1100 would beat 200
      {L"3.0", L"1.0.0", 1},      // joined, 30 would lose to 100
      {L"1.9", L"1.10", -1},
      {L"1.2.3.0", L"1.2.5", -1},
      {L"1.2.3.9", L"1.2.3.0", 0},  // the build number never decides
      {L"2.0", L"2.0.0", 0},
  };
  for (const Case& c : cases) {
    const int result = CompareVersions(*ParseVersion(c.a), *ParseVersion(c.b));
    // Only the sign is compared, so CompareVersions may return any positive or negative number.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << Narrow(c.a) << " vs " << Narrow(c.b);
  }
}

TEST(DecideUpdate, ForThisProgramsVersion) {
  const wchar_t* own = L"0.1.0.1";
  struct Case {
    std::string body;
    UpdateVerdict verdict;
    const wchar_t* address = L"";
  };
  // The sign-in page does hold an equals sign and can be split, but what follows it begins with a
  // quotation mark, so no version is read and the verdict is a failure. A single number such as 7
  // fails at the same step. The last row is longer than the size cap by the 20 characters before
  // its digits.
  const Case cases[] = {
      {"Nimbril 1.2.5 https://example.com/download=1.2.5", UpdateVerdict::kOffer, L"https://example.com/download"},
      {"\xEF\xBB\xBF" "=0.2\r\n", UpdateVerdict::kOffer},
      {"Release http://example.com/download=0.1.1", UpdateVerdict::kOffer},  // offered, with no address
      {"https://example.com=0.1.0.9", UpdateVerdict::kNoUpdate},
      {"https://example.com=0.1", UpdateVerdict::kNoUpdate},
      {"https://example.com=0.0.9", UpdateVerdict::kNoUpdate},
      // Not an update text at all: said to nobody.
      {"1.2.5", UpdateVerdict::kFailed},
      {"", UpdateVerdict::kFailed},
      {"<html><body><a href=\"x\">Sign in</a></body></html>", UpdateVerdict::kFailed},
      {"https://example.com=7", UpdateVerdict::kFailed},
      {"https://example.com=" + std::string(kMaxUpdateTextBytes, '9'), UpdateVerdict::kFailed},
  };
  for (const Case& c : cases) {
    const UpdateDecision decision = DecideUpdate(c.body, own);
    EXPECT_EQ(decision.verdict, c.verdict) << c.body.substr(0, 80);
    EXPECT_EQ(decision.address, c.address) << c.body.substr(0, 80);
  }
}

TEST(DecideUpdate, AnUnreadableOwnVersionIsNeverOfferedAnything) {
  // With nothing to compare against, even 9.0 is not offered. A lone "1" counts as unreadable,
  // while blanks round a full version do no harm.
  EXPECT_EQ(DecideUpdate("https://example.com=9.0", L"").verdict, UpdateVerdict::kNoUpdate);
  EXPECT_EQ(DecideUpdate("https://example.com=9.0", L"1").verdict, UpdateVerdict::kNoUpdate);
  EXPECT_EQ(DecideUpdate("https://example.com=9.0", L" 1.0.0.0 ").verdict, UpdateVerdict::kOffer);
}

TEST(DecideUpdate, ABodyJustUnderTheCapIsRead) {
  // The text before the blanks has 23 characters, so the body is exactly as long as the cap, which
  // is still accepted. The filling is trimmed away before the version is read.
  const std::string body = "https://example.com=1.0" + std::string(kMaxUpdateTextBytes - 23, ' ');
  ASSERT_EQ(body.size(), kMaxUpdateTextBytes);
  EXPECT_EQ(DecideUpdate(body, L"0.1.0.1").verdict, UpdateVerdict::kOffer);
}

TEST(IsSafeHttpsAddress, OnlyPlainHttpsAddressesWithAHost) {
  struct Case {
    std::wstring address;
    bool safe;
  };
  const Case cases[] = {
      {L"https://example.com", true},
      {L"https://example.com/dl/nimbril-1.2.zip?from=app#top", true},
      {L"HTTPS://localhost:8443/x", true},
      {L"https://ex\u00E4mple.com/\u00FC", true},
      {L"http://example.com", false},
      {L"file:///C:/Windows/system32/calc.exe", false},
      {L"https://", false},
      {L"https:///path", false},
      {L"https://:443/", false},
      {L"https://example.com/a b", false},
      {L"https://example.com/\"a", false},
      {L"https://example.com/'a", false},
      {L"https://example.com/\ta", false},
      {L"https://example.com/\x7F", false},
      {L"https://example.com/\u00A0", false},
      {L" https://example.com", false},
      {L"https://example.com/" + std::wstring(kMaxAddressLength - 20, L'a'), true},
      {L"https://example.com/" + std::wstring(kMaxAddressLength - 19, L'a'), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSafeHttpsAddress(c.address), c.safe) << Narrow(c.address.substr(0, 60));
  }
}

TEST(UpdateTextUrl, OnlyAnHttpsServerIsAsked) {
  struct Case {
    const wchar_t* server;
    std::optional<std::wstring> url;
  };
  // Outer blanks and a closing slash are removed before the fixed path is added, so no double
  // slash appears, and a path already in the address is kept. A query is refused because the added
  // path would become part of it.
  const Case cases[] = {
      {L"https://update.example.com", L"https://update.example.com/update/checkupdate.txt"},
      {L" https://localhost:8443/ ", L"https://localhost:8443/update/checkupdate.txt"},
      {L"https://example.com/nimbril", L"https://example.com/nimbril/update/checkupdate.txt"},
      {L"http://update.example.com", std::nullopt},
      {L"update.example.com", std::nullopt},
      {L"", std::nullopt},
      {L"https://example.com/?x=1", std::nullopt},
      {L"https://exa mple.com", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpdateTextUrl(c.server), c.url) << Narrow(c.server);
  }
  // The built-in addresses have to pass the same rules as those that come from outside.
  EXPECT_TRUE(UpdateTextUrl(kDefaultUpdateServer).has_value());
  EXPECT_TRUE(IsSafeHttpsAddress(kHomePage));
}

}  // namespace
}  // namespace nimbril
