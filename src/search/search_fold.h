#pragma once
// Text as the search compares it: UTF-16, upper-cased through the program's one
// case helper, accents stripped by our own table (the same on every build), so
// "Café", "CAFE" and "cafe" are one word and CJK text stays as it is.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nimbril::search {

// Folded UTF-16 units of the text. "ß" becomes "SS"; combining marks vanish.
std::u16string FoldForSearch(std::wstring_view text);

// A name folded once for every search that follows.
struct FoldedName {
  std::u16string text;
  // The folded first letter of every word: words begin after a blank or a
  // punctuation mark, where a lower-case letter meets an upper-case one, and at
  // a run of digits ("Visual Studio Code" -> "VSC", "7-Zip" -> "7Z").
  std::u16string initials;
  // Where those words begin in `text`, in folded units.
  std::vector<std::uint16_t> word_starts;
  // Which units occur in `text`, one bit per unit modulo 64 (a set bit means
  // "maybe"): a query unit whose bit is clear costs an edit for certain.
  std::uint64_t units = 0;
};

inline std::uint64_t UnitBit(char16_t unit) { return std::uint64_t{1} << (unit & 63); }
FoldedName FoldName(std::wstring_view text);

}  // namespace nimbril::search
