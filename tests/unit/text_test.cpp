/*
 * Checks the text helpers: conversion between wide strings and UTF-8 or UTF-16 bytes, comparison
 * and search without regard to case, and trimming. Broken input must still give a usable string,
 * so the decoders replace or drop bad bytes and report no error.
 */
#include <gtest/gtest.h>

#include "base/text.h"

namespace nimbril {
namespace {

TEST(Utf8, RoundTripsAcrossPlanes) {
  // One character for each UTF-8 length from one to four bytes. Where wchar_t has 16 bits the last
  // but one is a surrogate pair, which must be joined before encoding.
  const std::wstring text = L"A\u00e9\u7b80\U0001F600z";
  EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
  EXPECT_EQ(WideToUtf8(text), "A\xC3\xA9\xE7\xAE\x80\xF0\x9F\x98\x80z");
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
  struct Case { std::string in; std::wstring out; };
  // One bad sequence gives one replacement character, not one per byte: the three bytes of the
  // surrogate become a single U+FFFD. A good byte that follows is kept.
  const Case cases[] = {
      {"\xC3", L"\uFFFD"},                 // truncated at the end
      {"\xE7\xAE", L"\uFFFD"},             // truncated three-byte sequence
      {"\xC0\xAF", L"\uFFFD"},             // overlong slash
      {"\xFF" "a", L"\uFFFD" L"a"},        // impossible lead byte
      {"\xED\xA0\x80", L"\uFFFD"},         // encoded surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToWide(c.in), c.out) << c.in.size();
}

TEST(Utf16, DecodesBothByteOrdersAndDropsAnOddByte) {
  // The explicit lengths are needed because the bytes contain zeros, which would end a plain
  // literal early. The flag chooses big-endian order.
  EXPECT_EQ(Utf16BytesToWide(std::string("A\0B\0", 4), false), L"AB");
  EXPECT_EQ(Utf16BytesToWide(std::string("\0A\0B", 4), true), L"AB");
  EXPECT_EQ(Utf16BytesToWide(std::string("A\0B", 3), false), L"A");
  EXPECT_EQ(Utf16BytesToWide(WideToUtf16LeBytes(L"\U0001F600"), false), L"\U0001F600");
}

TEST(Case, ComparesWithoutRegardToCase) {
  EXPECT_TRUE(EqualsNoCase(L"pageMargins.Left", L"PAGEMARGINS.left"));
  EXPECT_TRUE(EqualsNoCase(L"\u00e9t\u00e9", L"\u00c9T\u00c9"));
  EXPECT_FALSE(EqualsNoCase(L"abc", L"abd"));
  EXPECT_TRUE(StartsWithNoCase(L"SHOW me", L"show"));
  EXPECT_EQ(FindNoCase(L"xxBlurOver:", L"blurover:"), 2u);
  // By character code "a" (97) comes after "B" (66), so this holds only if case is folded before
  // ordering.
  EXPECT_LT(CompareNoCase(L"a", L"B"), 0);
}

TEST(Trim, RemovesBlanksAtBothEnds) {
  EXPECT_EQ(Trim(L"  a b \t\r\n"), L"a b");
  EXPECT_TRUE(IsBlank(L" \t "));
  EXPECT_FALSE(IsBlank(L" x "));
}

}  // namespace
}  // namespace nimbril
