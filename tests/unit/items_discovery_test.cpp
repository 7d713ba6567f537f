/*
 * Checks how programs are picked out of link targets and uninstall entries and then gathered in
 * one list. The two filter tests pass Exists as the file probe, so a path counts as present when
 * kExisting holds it and the real disk plays no part. The list tests make records with Entry and
 * look at which of two equal paths stays and how usage records change the order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "items/discovery.h"

namespace nimbril {
namespace {

// The lookup is exact, case included. The uninstaller, the redistributables and the Windows
// programs are listed so that their rejection, spelled as here, cannot come from a missing file.
const std::set<std::wstring> kExisting = {
    L"C:\\P\\app.exe", L"C:\\P\\unins000.exe", L"C:\\P\\vcredist.exe", L"C:\\P\\readme.txt",
    L"C:\\Windows\\explorer.exe", L"C:\\Windows\\System32\\rundll32.exe", L"C:\\P\\Redistributable.exe"};
bool Exists(const std::wstring& p) { return kExisting.count(p) > 0; }

TEST(Discovery, LinkTargets) {
  struct Case {
    std::wstring target;
    bool listed;
  };
  const Case cases[] = {
      {L"C:\\P\\app.exe", true},
      {L"  C:\\P\\app.exe  ", true},
      {L"C:\\P\\missing.exe", false},
      {L"C:\\P\\readme.txt", false},
      {L"C:\\Windows\\EXPLORER.EXE", false},
      {L"C:\\Windows\\explorer.exe", false},
      {L"C:\\Windows\\System32\\rundll32.exe", false},
      {L"", false},
      {L"C:\\P\\", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsListableLinkTarget(c.target, Exists), c.listed) << c.target;
}

TEST(Discovery, UninstallEntries) {
  struct Case {
    std::wstring name;
    std::wstring icon;
    bool accepted;
    std::wstring caption;
    std::wstring path;
  };
  // An icon location may carry an index after a comma, with the quotes around the path or around
  // both. Either form, and a negative index such as -101, must give the bare C:\P\app.exe.
  const Case cases[] = {
      {L"App", L"\"C:\\P\\app.exe\",0", true, L"App", L"C:\\P\\app.exe"},
      {L"App", L"\"C:\\P\\app.exe,0\"", true, L"App", L"C:\\P\\app.exe"},
      {L" \"App 10\" ", L"C:\\P\\app.exe", true, L"App 10", L"C:\\P\\app.exe"},
      {L"App", L"C:\\P\\app.exe,-101", true, L"App", L"C:\\P\\app.exe"},
      {L"App", L"C:\\P\\unins000.exe", false, L"", L""},
      {L"Microsoft Visual C++ Redistributable", L"C:\\P\\vcredist.exe", false, L"", L""},
      {L"Runtime", L"C:\\P\\Redistributable.exe", false, L"", L""},
      {L"Doc", L"C:\\P\\readme.txt", false, L"", L""},
      {L"Gone", L"C:\\P\\gone.exe", false, L"", L""},
      {L"Empty", L"", false, L"", L""},
  };
  for (const auto& c : cases) {
    TXShortcut s;
    EXPECT_EQ(UninstallEntryToShortcut(c.name, c.icon, Exists, s), c.accepted) << c.icon;
    // A rejected entry is checked by its return value alone; what it leaves in s is not pinned.
    if (!c.accepted) continue;
    EXPECT_EQ(s.caption, c.caption);
    EXPECT_EQ(s.path, c.path);
    EXPECT_EQ(s.show_command, 1);
    EXPECT_TRUE(s.arguments.empty());
  }
}

TEST(Discovery, Rot13) {
  EXPECT_EQ(Rot13(L"P:\\Cebtenz Svyrf\\nc.rkr"), L"C:\\Program Files\\ap.exe");
  // Two shifts of 13 make 26, a full alphabet, so letters return to themselves; digits, spaces and
  // the accented letter must pass through unchanged.
  EXPECT_EQ(Rot13(Rot13(L"Any Text 123 \u00e9")), L"Any Text 123 \u00e9");
}

TXShortcut Entry(const std::wstring& caption, const std::wstring& path) {
  TXShortcut s;
  s.caption = caption;
  s.path = path;
  return s;
}

TEST(DiscoveryList, KeepsTheFirstOfEqualPaths) {
  DiscoveryList list;
  EXPECT_TRUE(list.Add(Entry(L"Desktop one", L"C:\\P\\app.exe")));
  // This path differs from the first in outer spaces and case alone, so it counts as the same
  // file.
  EXPECT_FALSE(list.Add(Entry(L"Start menu one", L" c:\\p\\APP.exe ")));
  ASSERT_EQ(list.entries().size(), 1u);
  EXPECT_EQ(list.entries()[0].caption, L"Desktop one");
}

TEST(DiscoveryList, UsageRecordsComeFirstInTheirOrder) {
  DiscoveryList list;
  for (const wchar_t* name : {L"a", L"b", L"c", L"d", L"e"}) {
    list.Add(Entry(name, std::wstring(L"C:\\") + name + L".exe"));
  }
  // E.EXE and c.exe match in spite of case and move to the front in that order, zzz.exe matches
  // nothing and adds no entry, and a, b, d keep their old order behind them.
  list.RankByUsage({L"C:\\E.EXE", L"C:\\zzz.exe", L"C:\\c.exe"});
  std::wstring order;
  for (const auto& e : list.entries()) order += e.caption;
  EXPECT_EQ(order, L"ecabd");
}

}  // namespace
}  // namespace nimbril
