#pragma once
// An INI file in memory: the format of Settings.ini, au.ini and the language tables.
//
// Read: UTF-16 with its byte-order mark (either order), UTF-8 with its mark, or 8-bit
// text in the system code page (AnsiToWide) when there is no mark. Every line is
// trimmed; empty lines and lines starting with ";" are skipped; "[name]" opens a
// section (name trimmed); "key = value" is stored with key and value trimmed; lines
// before the first section are ignored. Sections and keys are found without regard
// to case; a write keeps the latest writer's spelling of the key. A key that occurs
// twice in a section keeps the later line, as if the lines were written in order.
//
// Written: UTF-16LE with the mark FF FE, CR LF line ends; each section as "[name]",
// its "key=value" lines, then one empty line.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nimbril {

// The text of an INI file's bytes, by the reading rules above (no byte-order mark).
std::wstring DecodeIniBytes(std::string_view bytes);

class IniDocument {
 public:
  // Never fails: garbage gives whatever well-formed lines it holds, or nothing.
  static IniDocument Parse(std::string_view bytes);
  // Decoded text (no byte-order mark) in the same line format.
  static IniDocument ParseText(std::wstring_view text);
  std::string Serialize() const;

  std::optional<std::wstring> Get(std::wstring_view section, std::wstring_view key) const;
  // The stored value without a copy; null when absent. Valid until the next change.
  const std::wstring* Find(std::wstring_view section, std::wstring_view key) const;
  // Line breaks in the key or value become blanks: one value can never turn into
  // several lines (and keys) of the file.
  void Set(std::wstring_view section, std::wstring_view key, std::wstring_view value);
  // True when the key was there.
  bool Remove(std::wstring_view section, std::wstring_view key);

  std::vector<std::wstring> SectionNames() const;
  // Key names of a section in file order, as last spelled.
  std::vector<std::wstring> KeyNames(std::wstring_view section) const;
  bool empty() const { return sections_.empty(); }

 private:
  // Hash and equality under the same ordinal case folding, so "Root" and "ROOT" meet
  // in one bucket; both accept string views, so lookups allocate nothing.
  struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::wstring_view s) const noexcept;
  };
  struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const noexcept;
  };
  using NoCaseIndex = std::unordered_map<std::wstring, std::size_t, NoCaseHash, NoCaseEqual>;

  struct Entry {
    std::wstring key;
    std::wstring value;
  };
  struct Section {
    std::wstring name;
    std::vector<Entry> entries;  // file order
    NoCaseIndex index;           // key -> position in entries
  };
  Section* FindSection(std::wstring_view name);
  const Section* FindSection(std::wstring_view name) const;
  Section& SectionForWrite(std::wstring_view name);
  static void Store(Section& section, std::wstring key, std::wstring value);

  std::vector<Section> sections_;
  NoCaseIndex section_index_;  // name -> position in sections_
};

}  // namespace nimbril
