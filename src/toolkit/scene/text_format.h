#pragma once
// The shown text of a caption control, derived from its raw text in a fixed
// order: a format handler, case, prefix and postfix, a substring, and
// substitutions.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nimbril::scene {

struct TextFormatOptions {
  std::function<std::wstring(const std::wstring&)> on_format;  // may rewrite the text first
  bool upper_case = false;
  bool upper_case_first_word = false;  // first character upper, the rest lower
  std::wstring prefix;
  std::wstring postfix;
  int intercept_start = 0;   // 1-based; with a positive length keeps only that part
  int intercept_length = 0;
  // Pairs written as "search":"replacement", separated by commas.
  std::wstring substitute;
};

std::wstring FormatText(const std::wstring& text, const TextFormatOptions& options);

// The pairs of a substitution list; malformed entries are skipped.
std::vector<std::pair<std::wstring, std::wstring>> ParseSubstitutions(const std::wstring& list);

}  // namespace nimbril::scene
