/*
 * Checks which programs discovery offers and in what order, by giving the machine known links,
 * uninstall entries and usage records and comparing what comes back. SetUp lays out program files
 * and points the user's folders into a temporary folder; the tests then add links and registry
 * entries through the fixture's helpers, which note what TearDown has to take away again. Ours
 * keeps just the entries whose path lies in the temporary folder, so programs of the machine
 * itself can't upset the expected lists. The last test follows the data further, through
 * ItemsStore to the items file and back through the parser.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/text.h"
#include "items/discovery.h"
#include "items/items_files_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

constexpr wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr wchar_t kUserShellFolders[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr wchar_t kUninstall[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr wchar_t kUserAssistCount[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\UserAssist\\{5E6AB780-7743-11CF-A12B-00AA004AE837}\\Count";

// Gives the folder with a trailing backslash, so callers can append a name directly, or an empty
// text on failure, which Link turns into a test failure.
std::wstring Folder(int csidl) {
  wchar_t buf[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf))) return L"";
  std::wstring f = buf;
  if (!f.empty() && f.back() != L'\\') f += L'\\';
  return f;
}

// Creates the key if it is missing. The view picks the 32-bit or 64-bit side of the registry; 0
// takes the default of this process.
bool SetRegString(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value,
                  REGSAM view = 0) {
  UniqueRegKey k;
  if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE | view, nullptr, k.put(), nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  // The size is in bytes and includes the terminating null: "ab" gives (2 + 1) * 2 = 6.
  return RegSetValueExW(k.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// Needs COM initialised on the calling thread, which the fixture's com_ member sees to. The link
// is filled through one interface and written to disk through the object's other one,
// IPersistFile.
bool CreateShellLink(const std::wstring& lnk, const std::wstring& target, const std::wstring& arguments = L"") {
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void()))) {
    return false;
  }
  link->SetPath(target.c_str());
  link->SetArguments(arguments.c_str());
  ComPtr<IPersistFile> file = link.As<IPersistFile>();
  return file && SUCCEEDED(file->Save(lnk.c_str(), TRUE));
}

std::wstring Rot13Of(const std::wstring& s) { return Rot13(s); }

// Everything the machine offers for discovery, made by the test and undone after it:
// program files in a temporary folder, the user's desktop and AppData pointed there
// (so nothing lands in a real home folder), links in the prefix's start menu,
// uninstall entries in both hives and views, and one usage record.
class DiscoveryMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const wchar_t* name : {L"Desktop", L"AppData", L"Programs"}) {
      ASSERT_TRUE(CreateDirectoryW((dir_ / name).c_str(), nullptr));
    }
    // Two bytes per file are enough, as no test runs these programs. The names matter: they cover
    // plain programs, an uninstaller, a redistributable and a document.
    for (const wchar_t* exe : {L"alpha.exe", L"beta.exe", L"gamma.exe", L"delta.exe", L"epsilon.exe",
                               L"unins000.exe", L"vcredist.exe", L"notes.txt", L"tool.exe"}) {
      ASSERT_TRUE(WriteBytes(dir_ / (std::wstring(L"Programs\\") + exe), "MZ"));
    }
    // The shell rewrites "Shell Folders" from "User Shell Folders", so both move.
    for (const wchar_t* key : {kShellFolders, kUserShellFolders}) {
      for (const wchar_t* name : {L"Desktop", L"AppData"}) {
        // The old value has to be read before the next line overwrites it. Saving it first also
        // means that a failed write is still undone, since gtest calls TearDown even after a fatal
        // failure in SetUp.
        saved_values_.push_back(SavedValue::Take(key, name));
        ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, key, name, dir_ / name));
      }
    }
  }

  void TearDown() override {
    for (const auto& v : saved_values_) v.Restore();
    // Files go before folders, because RemoveDirectoryW removes an empty folder and fails on a
    // full one.
    for (const auto& f : made_files_) DeleteFileW(f.c_str());
    // Link notes a parent before its child, so walking backwards removes the innermost folder
    // first.
    for (auto it = made_folders_.rbegin(); it != made_folders_.rend(); ++it) RemoveDirectoryW(it->c_str());
    // The view must be the one the key was made with, or a key from the 32-bit side would not be
    // found.
    for (const auto& [root, key, view] : made_keys_) RegDeleteKeyExW(root, key.c_str(), view, 0);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\UserAssist\\"
                                      L"{5E6AB780-7743-11CF-A12B-00AA004AE837}");
  }

  std::wstring Program(const wchar_t* name) const { return dir_ / (std::wstring(L"Programs\\") + name); }

  void Link(const std::wstring& folder, const wchar_t* name, const std::wstring& target,
            const std::wstring& arguments = L"") {
    // A fatal assertion in a helper returns from the helper alone; the calling test goes on and is
    // marked as failed.
    ASSERT_FALSE(folder.empty());
    // Create the folder chain as needed, remembering what to take away again.
    for (std::size_t at = 3; at < folder.size(); ++at) {
      // Each backslash after the drive's own ends one folder of the chain. For "C:\a\b\" the parts
      // are "C:\a" and "C:\a\b", so the folder must end in a backslash or its last part would not
      // be created.
      if (folder[at] != L'\\') continue;
      const std::wstring part = folder.substr(0, at);
      // Folders that were there before are not noted, so TearDown leaves them in place.
      if (!FolderExists(part)) {
        ASSERT_TRUE(CreateDirectoryW(part.c_str(), nullptr));
        made_folders_.push_back(part);
      }
    }
    const std::wstring file = folder + name;
    ASSERT_TRUE(CreateShellLink(file, target, arguments)) << file;
    made_files_.push_back(file);
  }

  void Uninstall(HKEY root, REGSAM view, const wchar_t* id, const std::wstring& name, const std::wstring& icon) {
    const std::wstring key = std::wstring(kUninstall) + id;
    ASSERT_TRUE(SetRegString(root, key, L"DisplayName", name, view));
    // An empty icon leaves the value out altogether, rather than storing an empty text.
    if (!icon.empty()) {
      ASSERT_TRUE(SetRegString(root, key, L"DisplayIcon", icon, view));
    }
    made_keys_.push_back({root, key, view});
  }

  // The record's name is the encoded path and its data an empty text, so all that a record tells
  // here is its name and its place among the others.
  void UsageRecord(const std::wstring& path) {
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kUserAssistCount, Rot13Of(path).c_str(), L""));
  }

  // The discovered entries that this test made, as "caption=file name" texts.
  std::vector<std::wstring> Ours(DiscoverySet which) const {
    std::vector<std::wstring> out;
    for (const auto& s : DiscoverApplications(which)) {
      // The comparison ignores case, because Windows paths do. Discovery's order is kept, which
      // lets the tests check ranking as well as membership.
      if (StartsWithNoCase(s.path, dir_.path())) out.push_back(s.caption + L"=" + s.path.substr(s.path.rfind(L'\\') + 1));
    }
    return out;
  }

  TempDir dir_;
  // Constructed before SetUp and destroyed after TearDown, so COM is available for the whole test,
  // both for making links and for reading them.
  ComApartment com_;

 private:
  // A value of the user's hive as it was, put back whole (type and bytes) at the end.
  struct SavedValue {
    // Plain pointers, not copies: they must refer to texts that outlive the fixture, as the
    // constants and literals passed in SetUp do.
    const wchar_t* key = nullptr;
    const wchar_t* name = nullptr;
    bool existed = false;
    DWORD type = 0;
    std::vector<BYTE> data;

    static SavedValue Take(const wchar_t* key, const wchar_t* name) {
      SavedValue v;
      v.key = key;
      v.name = name;
      DWORD bytes = 0;
      // The first call asks for the size, the second fetches the bytes. RRF_NOEXPAND keeps a text
      // such as "%USERPROFILE%\Desktop" unexpanded, so that it goes back as it was and not as a
      // fixed path.
      if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &v.type, nullptr, &bytes) ==
          ERROR_SUCCESS) {
        v.data.resize(bytes);
        // Counts as existing only if the data itself could be read.
        v.existed = RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &v.type,
                                 v.data.data(), &bytes) == ERROR_SUCCESS;
      }
      return v;
    }
    void Restore() const {
      UniqueRegKey k;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, k.put()) != ERROR_SUCCESS) return;
      if (existed) {
        RegSetValueExW(k.get(), name, 0, type, data.data(), static_cast<DWORD>(data.size()));
      } else {
        // The value wasn't there before the test, so putting things back means removing it.
        RegDeleteValueW(k.get(), name);
      }
    }
  };

  std::vector<SavedValue> saved_values_;
  std::vector<std::wstring> made_files_;
  std::vector<std::wstring> made_folders_;
  struct MadeKey {
    HKEY root;
    std::wstring key;
    REGSAM view;
  };
  std::vector<MadeKey> made_keys_;
};

TEST_F(DiscoveryMachine, TopLevelSetInOrderWithFiltersUninstallEntriesAndRanking) {
  const std::wstring desktop = dir_ / L"Desktop\\";
  const std::wstring quick_launch = dir_ / L"AppData\\Microsoft\\Internet Explorer\\Quick Launch\\";
  const std::wstring common_programs = Folder(CSIDL_COMMON_PROGRAMS);

  // Alpha is linked twice, here with arguments and later from the start menu without. One entry is
  // expected, and it is this one.
  Link(desktop, L"Alpha Desk.lnk", Program(L"alpha.exe"), L"--fast");
  Link(desktop, L"Notes.lnk", Program(L"notes.txt"));  // a document
  Link(desktop, L"Folder.lnk", dir_ / L"Programs");    // a folder
  // The target was never created, so the link leads nowhere.
  Link(desktop, L"Missing.lnk", dir_ / L"Programs\\missing.exe");
  Link(quick_launch, L"Beta Quick.lnk", Program(L"beta.exe"));
  Link(common_programs, L"Nimbril Test Alpha Again.lnk", Program(L"alpha.exe"));
  Link(common_programs, L"Nimbril Test Gamma.lnk", Program(L"gamma.exe"));

  // The icon is written as a quoted path followed by ",0", an icon index. Discovery has to strip
  // both to arrive at delta.exe.
  Uninstall(HKEY_CURRENT_USER, 0, L"NimbrilTestDelta", L"Delta Suite", L"\"" + Program(L"delta.exe") + L"\",0");
  // The programs of this entry and the next exist on disk, so a missing file can't be what keeps
  // them out of the list.
  Uninstall(HKEY_CURRENT_USER, 0, L"NimbrilTestUnins", L"Delta Remover", Program(L"unins000.exe"));
  Uninstall(HKEY_CURRENT_USER, 0, L"NimbrilTestRedist", L"Runtime Redistributable", Program(L"vcredist.exe"));
  Uninstall(HKEY_CURRENT_USER, 0, L"NimbrilTestNoIcon", L"No Icon", L"");
  // Written to the 32-bit view of the machine hive, so it is found only if discovery looks there
  // as well as in the user's hive.
  Uninstall(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, L"NimbrilTestEpsilon", L"Epsilon (32-bit)", Program(L"epsilon.exe"));

  // Without usage records the order is that of the sources: desktop, quick launch, start menu,
  // then uninstall entries.
  const std::vector<std::wstring> unranked = Ours(DiscoverySet::kTopLevel);
  EXPECT_EQ(unranked, (std::vector<std::wstring>{L"Alpha Desk=alpha.exe", L"Beta Quick=beta.exe",
                                                 L"Nimbril Test Gamma=gamma.exe", L"Delta Suite=delta.exe",
                                                 L"Epsilon (32-bit)=epsilon.exe"}));

  // Created in the order their encoded names sort, which is also the order Wine
  // lists values in.
  UsageRecord(Program(L"epsilon.exe"));
  UsageRecord(Program(L"gamma.exe"));
  // No program has this path, so the record must neither add an entry nor disturb the order.
  UsageRecord(Program(L"nothing-here.exe"));
  // Recorded programs move to the front in the order of their records, Epsilon before Gamma.
  // Alpha, Beta and Delta have none and follow in their earlier order.
  EXPECT_EQ(Ours(DiscoverySet::kTopLevel),
            (std::vector<std::wstring>{L"Epsilon (32-bit)=epsilon.exe", L"Nimbril Test Gamma=gamma.exe",
                                       L"Alpha Desk=alpha.exe", L"Beta Quick=beta.exe", L"Delta Suite=delta.exe"}));

  // Ours shows no arguments, so the full list is searched to prove that the desktop link won over
  // the start menu one.
  for (const auto& s : DiscoverApplications(DiscoverySet::kTopLevel)) {
    if (EqualsNoCase(s.path, Program(L"alpha.exe"))) {
      EXPECT_EQ(s.arguments, L"--fast");
    }
  }
}

TEST_F(DiscoveryMachine, AccessoriesComeFromTheirOwnFolders) {
  const std::wstring common = Folder(CSIDL_COMMON_PROGRAMS);
  const std::wstring user = Folder(CSIDL_PROGRAMS);
  // One link lies under the common start menu and one under the user's, in differently named
  // subfolders; both must be found, the common one first.
  Link(common + L"Accessories\\", L"Nimbril Test Calc.lnk", Program(L"alpha.exe"));
  Link(user + L"Accessibility\\", L"Nimbril Test Magnifier.lnk", Program(L"beta.exe"));
  // The desktop belongs to the other set, so this link must not appear.
  Link(dir_ / L"Desktop\\", L"Not An Accessory.lnk", Program(L"gamma.exe"));
  EXPECT_EQ(Ours(DiscoverySet::kAccessories),
            (std::vector<std::wstring>{L"Nimbril Test Calc=alpha.exe", L"Nimbril Test Magnifier=beta.exe"}));
}

TEST_F(DiscoveryMachine, FirstStartWritesTheDiscoveredProgramsAsTheItemsFile) {
  Link(dir_ / L"Desktop\\", L"Tool.lnk", Program(L"tool.exe"), L"/x");
  Link(Folder(CSIDL_COMMON_PROGRAMS) + L"Accessories\\", L"Nimbril Test Pad.lnk", Program(L"alpha.exe"));

  const std::wstring file = dir_ / L"items.xml";
  WinItemsFileAccess access;
  ItemsStore store(access, file);
  // No items file exists yet, so Open runs the callback to fill the document and reports that it
  // made a default one.
  ASSERT_EQ(store.Open([](ItemsDocument& d) { CreateDefaultItemsFile(d, 7 * 5); }),
            ItemsOpenResult::kCreatedDefault);
  ASSERT_TRUE(FileExists(file));
  // What was created has already been saved, so nothing is left to write.
  EXPECT_FALSE(store.document().modified());

  // A fresh document parsed from the bytes on disk shows what was really written, not what the
  // store holds in memory.
  ItemsDocument reread;
  ASSERT_TRUE(reread.Parse(ReadBytes(file)));
  bool found_tool = false;
  bool found_folder = false;
  for (XmlElement* e : reread.root()->ChildElements()) {
    const std::string_view* path = e->FindAttribute("path");
    if (path && Utf8ToWide(*path) == Program(L"tool.exe")) {
      found_tool = true;
      EXPECT_EQ(*e->FindAttribute("text"), "Tool");
      EXPECT_EQ(*e->FindAttribute("arguments"), "/x");
      // Just the presence of page and index is checked, because their values can depend on other
      // programs the machine offers.
      EXPECT_NE(e->FindAttribute("page"), nullptr);
      EXPECT_NE(e->FindAttribute("index"), nullptr);
    }
    const std::string_view* guid = e->FindAttribute("folderGUID");
    // The folder is recognised by its GUID, and its caption is then checked separately.
    if (guid && *guid == "{9DCD9A26-6890-4009-B368-B7047E35856D}") {
      found_folder = true;
      EXPECT_EQ(*e->FindAttribute("text"), "Accessories");
      EXPECT_EQ(*e->FindAttribute("isFolder"), "true");
      bool has_pad = false;
      for (XmlElement* c : e->ChildElements()) {
        // The machine may have accessories of its own, so one match among the children is enough.
        has_pad |= *c->FindAttribute("text") == "Nimbril Test Pad";
      }
      EXPECT_TRUE(has_pad);
    }
  }
  // The checks inside the loop run only for elements that were found, so without these flags an
  // empty file would pass.
  EXPECT_TRUE(found_tool);
  EXPECT_TRUE(found_folder);
}

}  // namespace
}  // namespace nimbril::testing
