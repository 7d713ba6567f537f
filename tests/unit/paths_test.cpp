/*
 * Checks the path helpers and the data folder layout purely on strings: inputs go in as literals
 * and the results are compared with literals. The first four tests cover joining, relativizing,
 * name checking and variable expansion, mostly through tables of cases. The last two feed
 * ComputeDataPaths fixed folders, then check the order in which its folders would be created. No
 * state is shared between tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/paths.h"
#include "base/path_util.h"

namespace nimbril {
namespace {

// Dot segments are resolved only when the path is joined to the base. For `.\a\.\b\..\c.txt` the
// single dots vanish and `..` cancels `b`, leaving `a\c.txt`. A path starting with one backslash
// keeps just the drive of the base, and for a network base the share counts as the root.
TEST(CombinePath, FollowsTheShellRules) {
  struct Case { std::wstring base, path, expected; };
  const Case cases[] = {
      {L"C:\\Prog\\", L"Tools\\x.exe", L"C:\\Prog\\Tools\\x.exe"},
      {L"C:\\Prog", L"Tools\\x.exe", L"C:\\Prog\\Tools\\x.exe"},
      {L"C:\\Prog\\Links\\", L"..\\x.exe", L"C:\\Prog\\x.exe"},
      {L"C:\\Prog\\", L".\\a\\.\\b\\..\\c.txt", L"C:\\Prog\\a\\c.txt"},
      {L"C:\\Prog\\", L"..\\..\\..\\x.exe", L"C:\\x.exe"},           // never above the root
      {L"C:\\Prog\\", L"\\Windows\\notepad.exe", L"C:\\Windows\\notepad.exe"},
      {L"C:\\Prog\\", L"Games\\", L"C:\\Prog\\Games\\"},             // a folder keeps its backslash
      {L"\\\\srv\\share\\dir\\", L"..\\..\\x", L"\\\\srv\\share\\x"},
      {L"C:\\Prog\\", L"C:\\Games\\", L"C:\\Games\\"},               // absolute: unchanged
      {L"C:\\Prog\\", L"D:\\a\\..\\b", L"D:\\a\\..\\b"},             // unchanged, not canonicalized
      {L"C:\\Prog\\", L"http://example.org/a/../b", L"http://example.org/a/../b"},
      {L"C:\\Prog\\", L"  ", L"  "},
      {L" ", L"x.exe", L"x.exe"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CombinePath(c.base, c.path), c.expected) << std::string(c.path.begin(), c.path.end());
  }
}

TEST(MakeRelativePath, RelativeOnlyInsideTheBase) {
  const std::wstring icons = L"C:\\Data\\Shortcuts\\Icons\\";
  EXPECT_EQ(MakeRelativePath(icons, icons + L"Default\\ie.png"), L"Default\\ie.png");
  // The prefix is matched without regard to case.
  EXPECT_EQ(MakeRelativePath(icons, L"c:\\data\\shortcuts\\icons\\x.png"), L"x.png");
  EXPECT_EQ(MakeRelativePath(icons, L"C:\\Elsewhere\\x.png"), L"C:\\Elsewhere\\x.png");
  EXPECT_EQ(MakeRelativePath(L"", L"C:\\x.png"), L"C:\\x.png");
  EXPECT_EQ(MakeRelativePath(icons, L"relative\\x.png"), L"relative\\x.png");
  // Sharing a prefix of letters is not lying inside the folder.
  EXPECT_EQ(MakeRelativePath(L"C:\\Icons", L"C:\\IconsX\\a.png"), L"..\\IconsX\\a.png");
}

// Both kinds of slash, a colon anywhere and a control character such as tab disqualify a name, as
// do the empty name and the two dot names. Spaces, braces and inner dots are fine.
TEST(IsPlainFileName, OnlyNamesAFileDirectlyInsideTheFolder) {
  const struct {
    const wchar_t* name;
    bool plain;
  } cases[] = {
      {L"{0F8B7A20-1C2D-4E5F-8A9B-0C1D2E3F4A5B}", true},
      {L"Accessories", true},
      {L"a b.c", true},
      {L"", false},
      {L".", false},
      {L"..", false},
      {L"..\\..\\Windows\\x", false},
      {L"../x", false},
      {L"C:\\x", false},
      {L"C:x", false},
      {L"name:stream", false},
      {L"a\tb", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << std::wstring(c.name).size();
}

// An unknown name stays as written, and its closing percent sign can still open the next name. In
// `%UNKNOWN%X%` the text `%UNKNOWN` is kept, then `%X%` becomes 1.
TEST(ExpandEnvVars, ExpandsKnownNamesOnly) {
  const std::map<std::wstring, std::wstring> env = {{L"WINDIR", L"C:\\Windows"}, {L"X", L"1"}};
  // A fixed map replaces the machine's environment, so results are the same everywhere. The lambda
  // holds the map by reference, and nullopt marks an unknown name.
  const EnvLookup lookup = [&](std::wstring_view name) -> std::optional<std::wstring> {
    auto it = env.find(std::wstring(name));
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
  struct Case { std::wstring in, out; };
  const Case cases[] = {
      {L"%WINDIR%\\notepad.exe", L"C:\\Windows\\notepad.exe"},
      {L"no variables", L"no variables"},
      {L"%UNKNOWN%\\a", L"%UNKNOWN%\\a"},
      {L"100%", L"100%"},
      {L"%X%%X%", L"11"},
      {L"%UNKNOWN%X%", L"%UNKNOWN1"},
      {L"%%", L"%%"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandEnvVarsWith(c.in, lookup), c.out);
}

TEST(DataPaths, PortableDecisionAndLayout) {
  // The program folder is given without its trailing backslash here and with it below; both must
  // work.
  const AppPaths portable = ComputeDataPaths(L"C:\\Apps\\Nimbril", L"C:\\Users\\u\\Documents\\", true);
  EXPECT_EQ(portable.DataRoot, L"C:\\Apps\\Nimbril\\AppData\\");
  EXPECT_EQ(portable.ItemsFile, L"C:\\Apps\\Nimbril\\AppData\\Shortcuts\\items.xml");
  EXPECT_EQ(portable.SettingsFile, L"C:\\Apps\\Nimbril\\AppData\\Settings.ini");
  EXPECT_EQ(portable.FolderIconsFolder, L"C:\\Apps\\Nimbril\\AppData\\Shortcuts\\Icons\\Folders\\");
  EXPECT_EQ(portable.ResFolder, L"C:\\Apps\\Nimbril\\Res\\");

  const AppPaths per_user = ComputeDataPaths(L"C:\\Apps\\Nimbril\\", L"C:\\Users\\u\\Documents\\", false);
  EXPECT_EQ(per_user.DataRoot, L"C:\\Users\\u\\Documents\\Nimbril\\");
  EXPECT_EQ(per_user.LinksFolder, L"C:\\Users\\u\\Documents\\Nimbril\\Shortcuts\\Links\\");
  // Language files stay beside the program even when the data is per user.
  EXPECT_EQ(per_user.LangFolder, L"C:\\Apps\\Nimbril\\Lang\\");
}

TEST(DataPaths, FoldersAreCreatedParentsFirst) {
  const AppPaths p = ComputeDataPaths(L"C:\\A\\", L"C:\\D\\", true);
  const auto folders = FoldersToCreate(p);
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // Comparing each folder with every later one also catches duplicates, since a string starts
    // with itself.
    for (std::size_t j = i + 1; j < folders.size(); ++j) {
      EXPECT_FALSE(folders[i].starts_with(folders[j])) << "child before its parent";
    }
  }
  EXPECT_FALSE(ShouldCreateFolder(L"C:\\", false));
  // Surrounding blanks must not hide a drive root.
  EXPECT_FALSE(ShouldCreateFolder(L"  C:\\  ", false));
  EXPECT_FALSE(ShouldCreateFolder(L"", false));
  EXPECT_FALSE(ShouldCreateFolder(L"C:\\Data\\", true));
  EXPECT_TRUE(ShouldCreateFolder(L"C:\\Data\\", false));
}

}  // namespace
}  // namespace nimbril
