/*
 * Turns the bytes of an INI file into ordered sections and entries, and back. Bytes are decoded by
 * their mark and split into lines, and each pair goes through Store, which Set uses too, so
 * parsing and later changes treat duplicates alike. The vectors keep the order that Serialize
 * writes, while the maps beside them lead from a case-folded name to a position; a change to one
 * must be matched in the other. Sections are only appended, and one emptied by Remove stays.
 */
#include "base/ini.h"

#include <cstdint>

#include "base/codepage.h"
#include "base/text.h"

namespace nimbril {
namespace {

bool IsLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

std::wstring WithoutLineBreaks(std::wstring_view s) {
  std::wstring out(s);
  for (auto& c : out) {
    if (IsLineBreak(c)) c = L' ';
  }
  return out;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.size() >= mark.size() && bytes.substr(0, mark.size()) == mark;
}

std::wstring DecodeText(std::string_view bytes) {
  if (StartsWith(bytes, "\xFF\xFE")) return Utf16BytesToWide(bytes.substr(2), false);
  if (StartsWith(bytes, "\xFE\xFF")) return Utf16BytesToWide(bytes.substr(2), true);
  if (StartsWith(bytes, "\xEF\xBB\xBF")) return Utf8ToWide(bytes.substr(3));
  return AnsiToWide(bytes);
}

}  // namespace

std::size_t IniDocument::NoCaseHash::operator()(std::wstring_view s) const noexcept {
  // FNV-1a over the folded characters.
  std::uint64_t h = 14695981039346656037ull;
  for (wchar_t c : s) {
    // The folding must agree with EqualsNoCase: two spellings that compare equal but hash
    // differently would not find each other in the map.
    h ^= static_cast<std::uint32_t>(UpperChar(c));
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h);
}

bool IniDocument::NoCaseEqual::operator()(std::wstring_view a, std::wstring_view b) const noexcept {
  return EqualsNoCase(a, b);
}

std::wstring DecodeIniBytes(std::string_view bytes) { return DecodeText(bytes); }

IniDocument IniDocument::Parse(std::string_view bytes) { return ParseText(DecodeText(bytes)); }

IniDocument IniDocument::ParseText(std::wstring_view text) {
  IniDocument doc;
  // Points into doc.sections_, whose elements may move when a section is added; the same statement
  // that adds one also reassigns this pointer.
  Section* current = nullptr;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    const std::wstring_view line = TrimView(text.substr(pos, end - pos));
    // Steps over one break character. CR LF therefore gives an extra empty line, which the next
    // test drops.
    pos = end + 1;
    if (line.empty() || line.front() == L';') continue;
    // A "[" line without its "]" is no header and may still count as a pair: "[a=1" stores key
    // "[a" in the current section.
    if (line.size() >= 2 && line.front() == L'[' && line.back() == L']') {
      // A header that occurs again reopens the earlier section, so the keys of both blocks merge.
      current = &doc.SectionForWrite(TrimView(line.substr(1, line.size() - 2)));
      continue;
    }
    if (!current) continue;  // before the first section
    // The first "=" splits the line: "a=b=c" gives key "a" and value "b=c". "a=" stores an empty
    // value, and "=b" is skipped.
    const std::size_t eq = line.find(L'=');
    if (eq == std::wstring_view::npos) continue;
    const std::wstring_view key = TrimView(line.substr(0, eq));
    if (key.empty()) continue;
    Store(*current, std::wstring(key), std::wstring(TrimView(line.substr(eq + 1))));
  }
  return doc;
}

// Text is written as stored, without quoting, so blanks around a value set in memory do not
// survive a reload: " x " comes back as "x".
std::string IniDocument::Serialize() const {
  std::wstring text;
  for (const auto& section : sections_) {
    text += L'[';
    text += section.name;
    text += L"]\r\n";
    for (const auto& entry : section.entries) {
      text += entry.key;
      text += L'=';
      text += entry.value;
      text += L"\r\n";
    }
    text += L"\r\n";
  }
  return "\xFF\xFE" + WideToUtf16LeBytes(text);
}

const std::wstring* IniDocument::Find(std::wstring_view section, std::wstring_view key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  const auto it = s->index.find(key);
  if (it == s->index.end()) return nullptr;
  return &s->entries[it->second].value;
}

std::optional<std::wstring> IniDocument::Get(std::wstring_view section, std::wstring_view key) const {
  if (const std::wstring* value = Find(section, key)) return *value;
  return std::nullopt;
}

void IniDocument::Set(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
  // The section name is cleaned as well, since a line break there would split its header.
  Store(SectionForWrite(WithoutLineBreaks(section)), WithoutLineBreaks(key), WithoutLineBreaks(value));
}

bool IniDocument::Remove(std::wstring_view section, std::wstring_view key) {
  Section* s = FindSection(section);
  if (!s) return false;
  const auto it = s->index.find(key);
  if (it == s->index.end()) return false;
  // Copied out first, because erasing the map entry invalidates the iterator.
  const std::size_t removed = it->second;
  s->index.erase(it);
  s->entries.erase(s->entries.begin() + static_cast<std::ptrdiff_t>(removed));
  // Entries behind the removed one have moved down: with positions 0, 1, 2 and 1 removed, 2
  // becomes 1. Skipping this would make later lookups return a neighbour's value or run past the
  // end.
  for (auto& [name, position] : s->index) {
    if (position > removed) --position;
  }
  return true;
}

std::vector<std::wstring> IniDocument::SectionNames() const {
  std::vector<std::wstring> names;
  names.reserve(sections_.size());
  for (const auto& section : sections_) names.push_back(section.name);
  return names;
}

std::vector<std::wstring> IniDocument::KeyNames(std::wstring_view section) const {
  std::vector<std::wstring> names;
  if (const Section* s = FindSection(section)) {
    names.reserve(s->entries.size());
    for (const auto& entry : s->entries) names.push_back(entry.key);
  }
  return names;
}

IniDocument::Section* IniDocument::FindSection(std::wstring_view name) {
  const auto it = section_index_.find(name);
  return it == section_index_.end() ? nullptr : &sections_[it->second];
}

const IniDocument::Section* IniDocument::FindSection(std::wstring_view name) const {
  const auto it = section_index_.find(name);
  return it == section_index_.end() ? nullptr : &sections_[it->second];
}

IniDocument::Section& IniDocument::SectionForWrite(std::wstring_view name) {
  if (Section* existing = FindSection(name)) return *existing;
  // The size before push_back is the position the new section will get. The push may reallocate,
  // so Section references taken earlier must not be used afterwards.
  section_index_.emplace(std::wstring(name), sections_.size());
  sections_.push_back(Section{std::wstring(name), {}, {}});
  return sections_.back();
}

void IniDocument::Store(Section& section, std::wstring key, std::wstring value) {
  const auto it = section.index.find(std::wstring_view(key));
  if (it != section.index.end()) {
    Entry& entry = section.entries[it->second];
    // The map keeps the first spelling as its key, which does no harm because lookups ignore case.
    entry.key = std::move(key);  // the latest spelling wins
    entry.value = std::move(value);
    return;
  }
  // The map gets its own copy here, before the next line moves the key into the entry.
  section.index.emplace(key, section.entries.size());
  section.entries.push_back(Entry{std::move(key), std::move(value)});
}

}  // namespace nimbril
