#include "toolkit/scene/text_layout.h"

#include <algorithm>
#include <cmath>

namespace nimbril::scene {
namespace {

std::vector<std::wstring> SplitLines(const std::wstring& text) {
  std::vector<std::wstring> out(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r' || c == L'\n') {
      if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t'; }

// The longest prefix of `s` (in characters) that fits; at least one character
// so that wrapping always advances.
std::size_t FittingPrefix(const std::wstring& s, float max_width, const FontSpec& font, GlyphSource& g) {
  std::size_t lo = 1, hi = s.size();
  if (g.MeasureWidth(s.substr(0, 1), font) > max_width) return 1;
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (g.MeasureWidth(std::wstring_view(s).substr(0, mid), font) <= max_width) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

// Breaks one paragraph into lines no wider than max_width, at spaces where it
// can, inside a word where a word alone is too wide.
std::vector<std::wstring> WrapParagraph(const std::wstring& para, float max_width, const FontSpec& font,
                                        GlyphSource& g) {
  std::vector<std::wstring> lines;
  std::wstring rest = para;
  while (!rest.empty()) {
    if (g.MeasureWidth(rest, font) <= max_width) {
      lines.push_back(rest);
      break;
    }
    std::size_t cut = FittingPrefix(rest, max_width, font, g);
    // Prefer the last space within the part that fits (the space may sit just past it).
    std::size_t space = std::wstring::npos;
    for (std::size_t i = std::min(cut, rest.size() - 1) + 1; i-- > 0;) {
      if (IsSpace(rest[i])) {
        space = i;
        break;
      }
    }
    std::size_t next;
    if (space != std::wstring::npos && space > 0) {
      cut = space;
      next = space;
      while (next < rest.size() && IsSpace(rest[next])) ++next;
    } else {
      next = cut;
    }
    std::wstring line = rest.substr(0, cut);
    while (!line.empty() && IsSpace(line.back())) line.pop_back();
    lines.push_back(line);
    rest.erase(0, next);
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

std::wstring CutAtWord(const std::wstring& s, std::size_t n) {
  // Back to the end of the last whole word within the first n characters.
  if (n >= s.size()) return s;
  std::size_t i = n;
  while (i > 0 && !IsSpace(s[i])) --i;
  if (i == 0) return s.substr(0, n);  // a single long word: cut inside it
  while (i > 0 && IsSpace(s[i - 1])) --i;
  return s.substr(0, i);
}

}  // namespace

std::wstring TrimLine(const std::wstring& line, float max_width, Trimming trimming, const FontSpec& font,
                      GlyphSource& g) {
  if (trimming == Trimming::None || g.MeasureWidth(line, font) <= max_width) return line;
  const std::wstring ellipsis = kEllipsis;
  const bool with_ellipsis = trimming == Trimming::EllipsisCharacter || trimming == Trimming::EllipsisWord ||
                             trimming == Trimming::EllipsisPath;
  auto fits = [&](const std::wstring& s) { return g.MeasureWidth(s, font) <= max_width; };

  if (trimming == Trimming::EllipsisPath) {
    // Keep as many characters as fit, split between the beginning and the end.
    auto middle = [&](std::size_t keep) {
      const std::size_t back = keep / 2;
      const std::size_t front = keep - back;
      return line.substr(0, front) + ellipsis + line.substr(line.size() - back);
    };
    std::size_t lo = 0, hi = line.size() - 1;
    while (lo < hi) {
      const std::size_t mid = (lo + hi + 1) / 2;
      if (fits(middle(mid))) {
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    return middle(lo);
  }

  // Longest prefix that fits together with the ellipsis, if any.
  std::size_t lo = 0, hi = line.size();
  auto candidate = [&](std::size_t n) {
    std::wstring s = trimming == Trimming::Word || trimming == Trimming::EllipsisWord ? CutAtWord(line, n)
                                                                                       : line.substr(0, n);
    return with_ellipsis ? s + ellipsis : s;
  };
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (fits(candidate(mid))) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return candidate(lo);
}

TextLayout LayoutText(const std::wstring& text, const FontSpec& font, const TextBoxSpec& box, GlyphSource& g) {
  TextLayout out;
  out.line_height = g.LineHeight(font);
  std::vector<std::wstring> lines;
  for (const std::wstring& para : SplitLines(text)) {
    if (box.word_wrap && box.width > 0) {
      for (std::wstring& l : WrapParagraph(para, box.width, font, g)) lines.push_back(std::move(l));
    } else {
      lines.push_back(para);
    }
  }
  if (box.trimming != Trimming::None) {
    // Lines below the box are dropped and the last one that fits takes the rest
    // of the text, trimmed.
    const std::size_t max_lines =
        std::max<std::size_t>(1, out.line_height > 0 ? static_cast<std::size_t>(box.height / out.line_height) : 1);
    if (lines.size() > max_lines) {
      std::wstring rest = lines[max_lines - 1];
      for (std::size_t i = max_lines; i < lines.size(); ++i) rest += L" " + lines[i];
      lines.resize(max_lines);
      lines.back() = rest;
    }
    for (std::wstring& l : lines) l = TrimLine(l, box.width, box.trimming, font, g);
  }
  for (std::wstring& l : lines) {
    TextLine tl;
    tl.width = g.MeasureWidth(l, font);
    tl.text = std::move(l);
    out.width = std::max(out.width, tl.width);
    out.lines.push_back(std::move(tl));
  }
  out.height = out.line_height * static_cast<float>(out.lines.size());
  auto offset = [](TextAlign a, float space) {
    return a == TextAlign::Near ? 0.0f : a == TextAlign::Center ? space / 2 : space;
  };
  const float top = offset(box.v_align, box.height - out.height);
  for (std::size_t i = 0; i < out.lines.size(); ++i) {
    TextLine& tl = out.lines[i];
    tl.x = offset(box.h_align, box.width - tl.width);
    tl.y = top + out.line_height * static_cast<float>(i);
  }
  return out;
}

}  // namespace nimbril::scene
