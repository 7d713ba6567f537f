/*
 * Reduces text to a form in which case, accents and combining marks no longer matter, so that
 * queries and names can be compared unit by unit. Text is split into code points, and AppendFolded
 * adds the folded form of each to one UTF-16 string. FoldForSearch stops there; FoldName also
 * finds where words begin, judging by the unfolded characters because folding erases the case.
 * Both have to share AppendFolded, or a folded query could miss a name that contains it.
 */
#include "search/search_fold.h"

#include <array>
#include <limits>

#include "base/text.h"

namespace nimbril::search {

namespace {

// Accented letters of either case to their plain upper-case letter. Both cases
// are listed because the native stand-in of the case helper does not upper-case
// every accented letter the system does (Greek tonos letters among them).
struct AccentRange {
  char32_t first;
  char32_t last;
  char16_t base;
};

// Ranges include both ends and do not overlap, so their order does not affect the result. é (0xE9)
// falls in 0xE8 to 0xEB and gives E; Æ (0xC6) sits in a gap and is only upper-cased.
constexpr AccentRange kAccents[] = {
    {0xC0, 0xC5, u'A'}, {0xC7, 0xC7, u'C'}, {0xC8, 0xCB, u'E'}, {0xCC, 0xCF, u'I'},
    {0xD1, 0xD1, u'N'}, {0xD2, 0xD6, u'O'}, {0xD8, 0xD8, u'O'}, {0xD9, 0xDC, u'U'},
    {0xDD, 0xDD, u'Y'}, {0xE0, 0xE5, u'A'}, {0xE7, 0xE7, u'C'}, {0xE8, 0xEB, u'E'},
    {0xEC, 0xEF, u'I'}, {0xF1, 0xF1, u'N'}, {0xF2, 0xF6, u'O'}, {0xF8, 0xF8, u'O'},
    {0xF9, 0xFC, u'U'}, {0xFD, 0xFD, u'Y'}, {0xFF, 0xFF, u'Y'},
    {0x100, 0x105, u'A'}, {0x106, 0x10D, u'C'}, {0x10E, 0x111, u'D'}, {0x112, 0x11B, u'E'},
    {0x11C, 0x123, u'G'}, {0x124, 0x127, u'H'}, {0x128, 0x131, u'I'}, {0x134, 0x135, u'J'},
    {0x136, 0x138, u'K'}, {0x139, 0x142, u'L'}, {0x143, 0x149, u'N'}, {0x14C, 0x151, u'O'},
    {0x154, 0x159, u'R'}, {0x15A, 0x161, u'S'}, {0x162, 0x167, u'T'}, {0x168, 0x173, u'U'},
    {0x174, 0x175, u'W'}, {0x176, 0x178, u'Y'}, {0x179, 0x17E, u'Z'},
    // Greek: tonos and dialytika dropped, final sigma as sigma.
    {0x386, 0x386, u'\u0391'}, {0x388, 0x388, u'\u0395'}, {0x389, 0x389, u'\u0397'},
    {0x38A, 0x38A, u'\u0399'}, {0x38C, 0x38C, u'\u039F'}, {0x38E, 0x38E, u'\u03A5'},
    {0x38F, 0x38F, u'\u03A9'}, {0x390, 0x390, u'\u0399'}, {0x3AA, 0x3AA, u'\u0399'},
    {0x3AB, 0x3AB, u'\u03A5'}, {0x3AC, 0x3AC, u'\u0391'}, {0x3AD, 0x3AD, u'\u0395'},
    {0x3AE, 0x3AE, u'\u0397'}, {0x3AF, 0x3AF, u'\u0399'}, {0x3B0, 0x3B0, u'\u03A5'},
    {0x3C2, 0x3C2, u'\u03A3'}, {0x3CA, 0x3CA, u'\u0399'}, {0x3CB, 0x3CB, u'\u03A5'},
    {0x3CC, 0x3CC, u'\u039F'}, {0x3CD, 0x3CD, u'\u03A5'}, {0x3CE, 0x3CE, u'\u03A9'},
};

// Zero means no entry, and AppendFolded then goes on to upper-casing. The first test spares ASCII
// and CJK the scan; its limits have to widen with the table.
char16_t AccentBase(char32_t c) {
  if (c < 0xC0 || c > 0x3CE) return 0;
  for (const AccentRange& r : kAccents) {
    if (c >= r.first && c <= r.last) return r.base;
  }
  return 0;
}

bool IsCombiningMark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

bool IsSeparator(char32_t c) {
  if (c <= 0x20) return true;
  if (c < 0x80) {
    return !((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'));
  }
  return (c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x206F) ||
         (c >= 0x3000 && c <= 0x3003) || (c >= 0x3008 && c <= 0x3011) || c == 0x30FB ||
         (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
         (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65);
}

bool IsDigit(char32_t c) { return (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19); }

char32_t Upper(char32_t c) {
  // Characters beyond 0xFFFF do not fit the 16-bit cast below, so they come back unchanged and
  // count as neither lower nor upper case.
  if (c > 0xFFFF) return c;
  return static_cast<char32_t>(static_cast<std::uint16_t>(UpperChar(static_cast<wchar_t>(c))));
}

bool IsLower(char32_t c) { return Upper(c) != c; }

// A cased script whose letters the case helper knows; the few lower-case
// letters without an upper-case form (sharp s, kra, long s) are not upper.
bool IsUpper(char32_t c) {
  if (c >= u'A' && c <= u'Z') return true;
  if (c == 0xDF || c == 0x138 || c == 0x149 || c == 0x17F) return false;
  const bool cased_script = (c >= 0xC0 && c <= 0x24F) || (c >= 0x370 && c <= 0x3FF) ||
                            (c >= 0x400 && c <= 0x52F) || (c >= 0xFF21 && c <= 0xFF3A);
  return cased_script && !IsSeparator(c) && !IsLower(c);
}

// Code points of the text, whatever the width of wchar_t; a lone surrogate
// stands for itself.
template <class F>
void ForEachCodePoint(std::wstring_view text, F&& f) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<char32_t>(text[i]);
    if constexpr (kWideIsUtf16) {
      c &= 0xFFFF;
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
        const auto low = static_cast<char32_t>(text[i + 1]) & 0xFFFF;
        if (low >= 0xDC00 && low <= 0xDFFF) {
          // Example: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
    }
    f(c);
  }
}

// Appends nothing, one unit or two, so folded positions drift from those in the source: in "ßa"
// the A lands at 2.
void AppendFolded(char32_t c, std::u16string& out) {
  if (IsCombiningMark(c)) return;
  if (c == 0xDF || c == 0x1E9E) {  // sharp s
    out += u"SS";
    return;
  }
  if (const char16_t base = AccentBase(c)) {
    out += base;
    return;
  }
  if (c > 0xFFFF) {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    return;
  }
  out += static_cast<char16_t>(Upper(c));
}

}  // namespace

std::u16string FoldForSearch(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t c) { AppendFolded(c, out); });
  return out;
}

FoldedName FoldName(std::wstring_view text) {
  FoldedName name;
  name.text.reserve(text.size());
  bool have_prev = false;
  char32_t prev = 0;
  ForEachCodePoint(text, [&](char32_t c) {
    const std::size_t at = name.text.size();
    AppendFolded(c, name.text);
    // Returns before prev is set, so a mark between two letters does not hide a change of case:
    // prev stays the letter.
    if (IsCombiningMark(c)) return;
    bool starts = false;
    if (!IsSeparator(c)) {
      // The digit test fires on leaving a run as well as on entering it: "Win32api" starts words
      // at 0, 3 and 5, giving "W3A". In "HTMLView" the V follows an upper-case letter and starts
      // none.
      starts = !have_prev || IsSeparator(prev) || (IsLower(prev) && IsUpper(c)) ||
               IsDigit(c) != IsDigit(prev);
    }
    // Positions beyond 65535 do not fit word_starts; skipping the initial too keeps both lists the
    // same length.
    if (starts && name.text.size() > at && at <= std::numeric_limits<std::uint16_t>::max()) {
      name.initials += name.text[at];
      name.word_starts.push_back(static_cast<std::uint16_t>(at));
    }
    prev = c;
    have_prev = true;
  });
  for (const char16_t unit : name.text) name.units |= UnitBit(unit);
  return name;
}

}  // namespace nimbril::search
