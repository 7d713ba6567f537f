#pragma once
// Finding the programs the user already has, for the first start. The rules are
// here; discovery_win.cpp reads the folders, shell links and registry.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbril {

struct TXShortcut {
  std::wstring caption;
  std::wstring path;
  std::wstring arguments;
  std::wstring icon_location;  // always empty
  std::wstring working_folder;
  std::wstring description;
  std::uint16_t hotkey = 0;
  int show_command = 1;
};

enum class DiscoverySet { kTopLevel, kAccessories };

// The programs of the set, in order, each path once.
std::vector<TXShortcut> DiscoverApplications(DiscoverySet which);

// --- Rules, shared by the Windows side and the tests ---

// A list that refuses a second entry with the same path (trimmed, any case).
class DiscoveryList {
 public:
  bool Contains(std::wstring_view path) const;
  // False (and nothing added) when the path is already there.
  bool Add(TXShortcut entry);
  const std::vector<TXShortcut>& entries() const { return entries_; }
  std::vector<TXShortcut> Take() { return std::move(entries_); }
  // Moves the entries named by the usage records to the front, in the records'
  // order; the others keep theirs.
  void RankByUsage(const std::vector<std::wstring>& used_paths);

 private:
  std::vector<TXShortcut> entries_;
};

// Whether a shell link's target is a program worth listing: not empty, an existing
// file (file_exists), ".exe", and neither explorer.exe nor rundll32.exe.
bool IsListableLinkTarget(std::wstring_view target,
                          const std::function<bool(const std::wstring&)>& file_exists);

// DisplayName of an uninstall entry without surrounding blanks and quotes.
std::wstring CleanUninstallName(std::wstring_view text);
// DisplayIcon of an uninstall entry as a bare path: quotes and a trailing icon
// index (",0", ",-101") removed.
std::wstring CleanUninstallIcon(std::wstring_view text);

// An uninstall entry as a program, or false when it is left out (icon not an
// existing .exe, an uninstaller "unins…", or a redistributable package).
bool UninstallEntryToShortcut(std::wstring_view display_name, std::wstring_view display_icon,
                              const std::function<bool(const std::wstring&)>& file_exists,
                              TXShortcut& out);

// The shell's usage record names are ROT13 of the text.
std::wstring Rot13(std::wstring_view text);

}  // namespace nimbril
