#pragma once
// An INI file in memory: the format of Settings.ini, au.ini and the language tables.
//
// Read: UTF-16 with its byte-order mark (either order), UTF-8 with its mark, or 8-bit
// text in the system code page (AnsiToWide) when there is no mark. Every line is
// trimmed; empty lines and lines starting with ";" are skipped; "[name]" opens a
// section (name trimmed); "key = value" is stored with key and value trimmed; lines
// before the first section are ignored. Sections and keys are found without regard
// to case; a write keeps the latest writer's spelling of the key.
//
// Written: UTF-16LE with the mark FF FE, CR LF line ends; each section as "[name]",
// its "key=value" lines, then one empty line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbril {

class IniDocument {
 public:
  // Never fails: garbage gives whatever well-formed lines it holds, or nothing.
  static IniDocument Parse(std::string_view bytes);
  std::string Serialize() const;

  std::optional<std::wstring> Get(std::wstring_view section, std::wstring_view key) const;
  void Set(std::wstring_view section, std::wstring_view key, std::wstring_view value);
  // True when the key was there.
  bool Remove(std::wstring_view section, std::wstring_view key);

  std::vector<std::wstring> SectionNames() const;
  // Key names of a section in file order, as last spelled.
  std::vector<std::wstring> KeyNames(std::wstring_view section) const;
  bool empty() const { return sections_.empty(); }

 private:
  struct Entry {
    std::wstring key;
    std::wstring value;
  };
  struct Section {
    std::wstring name;
    std::vector<Entry> entries;
  };
  Section* FindSection(std::wstring_view name);
  const Section* FindSection(std::wstring_view name) const;

  std::vector<Section> sections_;
};

}  // namespace nimbril
