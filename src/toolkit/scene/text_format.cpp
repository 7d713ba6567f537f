/*
 * Turns a raw text into the one to show, in a fixed order: callback, letter case, prefix and
 * postfix, cut-out, substitutions. Each step works on the result of the one before, so cut-out
 * positions count the prefix, and substitutions can match text that the prefix or postfix brought
 * in.
 */
#include "toolkit/scene/text_format.h"

#include "base/text.h"

namespace nimbril::scene {
namespace {

wchar_t LowerChar(wchar_t c) {
  // Ordinal folding in reverse: only characters whose upper form differs.
  if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c + 32);
  if (c < 0x80) return c;
  // Both usual distances are tried and confirmed by UpperChar: U+00C0 finds U+00E0 at +32, while
  // U+0100 fails there and finds U+0101 at +1. A letter with another distance comes back
  // unchanged.
  for (wchar_t candidate : {static_cast<wchar_t>(c + 32), static_cast<wchar_t>(c + 1)}) {
    if (candidate != c && UpperChar(candidate) == c) return candidate;
  }
  return c;
}

std::wstring ReplaceAllNoCase(const std::wstring& s, const std::wstring& search, const std::wstring& repl) {
  if (search.empty()) return s;
  std::wstring out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = FindNoCase(s, search, from);
    if (at == std::wstring::npos) break;
    out.append(s, from, at - from);
    out += repl;
    // The search goes on in the source after the match, not in the output, so replacing "a" with
    // "aa" ends.
    from = at + search.size();
  }
  out.append(s, from, std::wstring::npos);
  return out;
}

// Reads a quoted string starting at s[i] == '"'; a doubled quote is a quote.
bool ReadQuoted(const std::wstring& s, std::size_t& i, std::wstring& out) {
  if (i >= s.size() || s[i] != L'"') return false;
  ++i;
  out.clear();
  while (i < s.size()) {
    if (s[i] == L'"') {
      if (i + 1 < s.size() && s[i + 1] == L'"') {
        out += L'"';
        i += 2;
        continue;
      }
      ++i;
      return true;
    }
    out += s[i++];
  }
  return false;
}

void SkipSpaces(const std::wstring& s, std::size_t& i) {
  while (i < s.size() && (s[i] == L' ' || s[i] == L'\t')) ++i;
}

}  // namespace

std::vector<std::pair<std::wstring, std::wstring>> ParseSubstitutions(const std::wstring& list) {
  std::vector<std::pair<std::wstring, std::wstring>> pairs;
  std::size_t i = 0;
  while (i < list.size()) {
    SkipSpaces(list, i);
    std::wstring search, repl;
    bool ok = ReadQuoted(list, i, search);
    SkipSpaces(list, i);
    // An entry without the colon or a closing quote is dropped and reading resumes after the next
    // comma: "a":"b", x, "c":"" gives two pairs, the second of which deletes "c".
    ok = ok && i < list.size() && list[i] == L':';
    if (ok) {
      ++i;
      SkipSpaces(list, i);
      ok = ReadQuoted(list, i, repl);
    }
    if (ok) pairs.emplace_back(std::move(search), std::move(repl));
    // On to the next comma, whatever this entry was.
    while (i < list.size() && list[i] != L',') ++i;
    if (i < list.size()) ++i;
  }
  return pairs;
}

std::wstring FormatText(const std::wstring& text, const TextFormatOptions& o) {
  std::wstring s = o.on_format ? o.on_format(text) : text;
  if (o.upper_case) {
    s = UpperCase(s);
  } else if (o.upper_case_first_word && !s.empty()) {
    for (wchar_t& c : s) c = LowerChar(c);
    s[0] = UpperChar(s[0]);
  }
  s = o.prefix + s + o.postfix;
  if (o.intercept_start > 0 && o.intercept_length > 0) {
    const std::size_t start = static_cast<std::size_t>(o.intercept_start - 1);
    // Positions count from 1: start 2 and length 3 turn "abcdef" into "bcd". A start past the end
    // gives an empty text, and a length past the end is cut short.
    s = start < s.size() ? s.substr(start, static_cast<std::size_t>(o.intercept_length)) : std::wstring();
  }
  if (!o.substitute.empty() && !IsBlank(s)) {
    // Pairs apply in list order to the changed text, so "a":"b","b":"c" turns "a" into "c".
    for (const auto& [search, repl] : ParseSubstitutions(o.substitute)) {
      if (ContainsNoCase(s, search)) s = ReplaceAllNoCase(s, search, repl);
    }
  }
  return s;
}

}  // namespace nimbril::scene
