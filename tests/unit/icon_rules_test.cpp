/*
 * Exercises the rules that pick an icon file for an item, with no real disk involved. FakeFiles
 * answers existence queries from two lists and Resolve turns item paths into full ones; both go
 * into the choosing functions together with kFolders. The table tests build a fresh fake for each
 * row and compare kind, file and source. The extraction tests also pass a callback, whose only
 * sign of success is that the target appears in the same fake. The last two tests cover checks
 * that need no probe.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "items/icon_rules.h"

namespace nimbril {
namespace {

// A file system of a few names; lookups ignore case as Windows does.
class FakeFiles final : public IconFileProbe {
 public:
  FakeFiles(std::vector<std::wstring> files, std::vector<std::wstring> folders)
      : files_(std::move(files)), folders_(std::move(folders)) {}
  bool FileExists(const std::wstring& p) const override { return Has(files_, p); }
  // Folders have a list of their own, so a path listed only as a file is not found here; a row has
  // to put each name in the right list.
  bool FolderExists(const std::wstring& p) const override { return Has(folders_, p); }
  // Lets a test change the fake between or during calls, as the extraction callback does when it
  // "writes" its target.
  void AddFile(std::wstring p) { files_.push_back(std::move(p)); }

 private:
  // Compares whole strings, so apart from case a row must spell a path as the rules will ask for
  // it: "D:\" with its backslash, "C:\Users" without one.
  static bool Has(const std::vector<std::wstring>& list, const std::wstring& p) {
    for (const auto& e : list) {
      if (EqualsNoCase(e, p)) return true;
    }
    return false;
  }
  std::vector<std::wstring> files_;
  std::vector<std::wstring> folders_;
};

// Each folder ends in a backslash because names are appended with no separator, as Resolve does
// with links.
const IconFolders kFolders{L"C:\\Data\\Icons\\", L"C:\\Data\\Links\\", L"C:\\Prog\\Res\\"};
// Lies under the third folder of kFolders. No test lists it in the fake, yet it is still expected
// as a result, so it is returned without having to exist.
const std::wstring kFallback = L"C:\\Prog\\Res\\Images\\defaultIcon.png";

std::wstring Resolve(const std::wstring& path) {
  if (path.find(L":\\") != std::wstring::npos) return path;
  // The prefix is 8 characters long, so "%WINDIR%\regedit.exe" keeps "\regedit.exe" and becomes
  // "C:\Windows\regedit.exe". The match is case-sensitive and only at the start.
  if (path.rfind(L"%WINDIR%", 0) == 0) return L"C:\\Windows" + path.substr(8);
  // An empty path yields the bare links folder, which the fakes list neither as a file nor as a
  // folder.
  return kFolders.links + path;
}

// For kExtract, file is the cache target still to be written and source the resolved path to read;
// for kUseFile, source stays empty.
struct ChoiceCase {
  const char* name;
  std::wstring icon;
  std::wstring path;
  std::vector<std::wstring> files;
  std::vector<std::wstring> folders;
  IconChoice::Kind kind;
  std::wstring file;
  std::wstring source;
};

TEST(IconRules, ChooseItemIconFollowsTheOrder) {
  // A cache name is the whole file name plus ".png", so the original extension stays in it.
  const std::wstring cached_notepad = L"C:\\Data\\Icons\\notepad.exe.png";
  // Where precedence matters a row lists several existing files: the first has the explicit icon,
  // the cached icon and the program, and the explicit icon must win. Stock icons are chosen
  // without an existence check, so "D:\" gives Default\Disk.png with no files listed. Extraction
  // is expected only where the resolved source exists; otherwise the whole path goes into the
  // stock name.
  const std::vector<ChoiceCase> cases = {
      {"full icon path wins", L"D:\\pics\\mine.png", L"C:\\Windows\\notepad.exe",
       {L"D:\\pics\\mine.png", cached_notepad, L"C:\\Windows\\notepad.exe"}, {},
       IconChoice::Kind::kUseFile, L"D:\\pics\\mine.png", L""},
      {"icon relative to the cache", L"Default\\http.png", L"http://example.org",
       {L"C:\\Data\\Icons\\Default\\http.png"}, {},
       IconChoice::Kind::kUseFile, L"C:\\Data\\Icons\\Default\\http.png", L""},
      {"missing icon falls to the cached file", L"gone.png", L"C:\\Windows\\notepad.exe",
       {cached_notepad, L"C:\\Windows\\notepad.exe"}, {},
       IconChoice::Kind::kUseFile, cached_notepad, L""},
      {"system item name", L"", L"Computer", {L"C:\\Data\\Icons\\Default\\Computer.png"}, {},
       IconChoice::Kind::kUseFile, L"C:\\Data\\Icons\\Default\\Computer.png", L""},
      {"drive root uses the disk icon even when missing", L"", L"D:\\", {}, {L"D:\\"},
       IconChoice::Kind::kUseFile, L"C:\\Data\\Icons\\Default\\Disk.png", L""},
      {"folder", L"", L"C:\\Users", {}, {L"C:\\Users"},
       IconChoice::Kind::kUseFile, L"C:\\Data\\Icons\\Default\\Folder.png", L""},
      {"web address in capitals after blanks", L"", L"  HTTP://example.org", {}, {},
       IconChoice::Kind::kUseFile, L"C:\\Data\\Icons\\Default\\http.png", L""},
      {"ftp address", L"", L"ftp://files.example.org", {}, {},
       IconChoice::Kind::kUseFile, L"C:\\Data\\Icons\\Default\\ftp.png", L""},
      {"nothing there: the named stock icon", L"", L"C:\\gone\\tool.exe", {}, {},
       IconChoice::Kind::kUseFile, L"C:\\Data\\Icons\\Default\\C:\\gone\\tool.exe.png", L""},
      {"program is extracted", L"", L"C:\\Windows\\notepad.exe", {L"C:\\Windows\\notepad.exe"},
       {}, IconChoice::Kind::kExtract, cached_notepad, L"C:\\Windows\\notepad.exe"},
      {"shortcut in the links folder", L"", L"Word.lnk", {L"C:\\Data\\Links\\Word.lnk"}, {},
       IconChoice::Kind::kExtract, L"C:\\Data\\Icons\\Word.lnk.png", L"C:\\Data\\Links\\Word.lnk"},
      {"environment variables are expanded for the source", L"", L"%WINDIR%\\regedit.exe",
       {L"C:\\Windows\\regedit.exe"}, {}, IconChoice::Kind::kExtract,
       L"C:\\Data\\Icons\\regedit.exe.png", L"C:\\Windows\\regedit.exe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFiles files(c.files, c.folders);
    const IconChoice got = ChooseItemIcon(c.icon, c.path, kFolders, files, Resolve);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.file, c.file);
    EXPECT_EQ(got.source, c.source);
  }
}

TEST(IconRules, ResolveExtractsOnceAndRecordsTheCacheName) {
  FakeFiles files({L"C:\\Tools\\setup.exe"}, {});
  std::vector<std::wstring> extracted;
  // Records the call, then adds the target to the fake that ResolveIconWith is probing. Without
  // AddFile the first call would end in the fallback and the second would extract again.
  auto extract = [&](const std::wstring& source, const std::wstring& target) {
    extracted.push_back(source + L" -> " + target);
    files.AddFile(target);
  };
  ResolvedIcon first =
      ResolveIconWith(L"", L"C:\\Tools\\setup.exe", kFolders, files, Resolve, extract);
  EXPECT_EQ(first.file, L"C:\\Data\\Icons\\setup.exe.png");
  // Must be an ASSERT: it leaves the test before the next line dereferences an empty optional.
  ASSERT_TRUE(first.icon_field.has_value());
  EXPECT_EQ(*first.icon_field, L"setup.exe.png");

  // A second program of the same file name shares the cache file: no new extraction.
  files.AddFile(L"D:\\Other\\setup.exe");
  ResolvedIcon second =
      ResolveIconWith(L"", L"D:\\Other\\setup.exe", kFolders, files, Resolve, extract);
  EXPECT_EQ(second.file, first.file);
  // The field carries a cache name only when an extraction has just produced it; a cache hit
  // leaves it unset, so there is nothing new to record.
  EXPECT_FALSE(second.icon_field.has_value());
  ASSERT_EQ(extracted.size(), 1u);
  EXPECT_EQ(extracted[0], L"C:\\Tools\\setup.exe -> C:\\Data\\Icons\\setup.exe.png");
}

TEST(IconRules, FailedExtractionOrMissingStockShowsTheFallback) {
  FakeFiles files({L"C:\\Tools\\broken.exe"}, {L"E:\\"});
  // Does nothing, so the target never appears, which is how a failed extraction looks to
  // ResolveIconWith.
  auto fail = [](const std::wstring&, const std::wstring&) {};
  ResolvedIcon broken = ResolveIconWith(L"", L"C:\\Tools\\broken.exe", kFolders, files, Resolve, fail);
  EXPECT_EQ(broken.file, kFallback);
  EXPECT_FALSE(broken.icon_field.has_value());

  // The drive rule picks Default\Disk.png unchecked; the file is absent here, so ResolveIconWith
  // replaces it with the fallback.
  ResolvedIcon drive = ResolveIconWith(L"", L"E:\\", kFolders, files, Resolve, fail);
  EXPECT_EQ(drive.file, kFallback);
  ResolvedIcon empty = ResolveIconWith(L"", L"", kFolders, files, Resolve, fail);
  EXPECT_EQ(empty.file, kFallback);
}

struct NewItemCase {
  const char* name;
  std::wstring icon;
  std::wstring path;
  std::vector<std::wstring> files;
  std::vector<std::wstring> folders;
  NewItemIcon::Kind kind;
  std::wstring file;
  std::wstring source;
};

// Unlike ChooseItemIcon, this choice already returns the fallback when nothing is found:
// "C:\gone.exe" gives kFallback, not a stock name built from the path. Extraction is split in two,
// by picture extension or shell icon, and a cached file comes before both.
TEST(IconRules, NewItemIconRule) {
  using K = NewItemIcon::Kind;
  const std::vector<NewItemCase> cases = {
      {"passed icon", L"Default\\http.png", L"http://x", {L"C:\\Data\\Icons\\Default\\http.png"},
       {}, K::kShowFile, L"C:\\Data\\Icons\\Default\\http.png", L""},
      {"passed icon missing shows the fallback", L"nope.png", L"http://x", {}, {}, K::kShowFile,
       kFallback, L""},
      {"cached already", L"", L"C:\\A\\app.exe",
       {L"C:\\A\\app.exe", L"C:\\Data\\Icons\\app.exe.png"}, {}, K::kShowFile,
       L"C:\\Data\\Icons\\app.exe.png", L""},
      {"web address in capitals", L"", L"HTTP://example.org", {L"C:\\Data\\Icons\\Default\\http.png"},
       {}, K::kShowFile, L"C:\\Data\\Icons\\Default\\http.png", L""},
      {"system item", L"", L"RecycleBin", {L"C:\\Data\\Icons\\Default\\RecycleBin.png"}, {},
       K::kShowFile, L"C:\\Data\\Icons\\Default\\RecycleBin.png", L""},
      {"folder", L"", L"C:\\Users", {L"C:\\Data\\Icons\\Default\\Folder.png"}, {L"C:\\Users"},
       K::kShowFile, L"C:\\Data\\Icons\\Default\\Folder.png", L""},
      {"nothing there", L"", L"C:\\gone.exe", {}, {}, K::kShowFile, kFallback, L""},
      {"png picture gets a thumbnail", L"", L"C:\\P\\cat.PNG", {L"C:\\P\\cat.PNG"}, {},
       K::kExtractPicture, L"C:\\Data\\Icons\\cat.PNG.png", L"C:\\P\\cat.PNG"},
      {"tiff goes through the picture task", L"", L"C:\\P\\scan.tiff", {L"C:\\P\\scan.tiff"}, {},
       K::kExtractPicture, L"C:\\Data\\Icons\\scan.tiff.png", L"C:\\P\\scan.tiff"},
      {"program gets its shell icon", L"", L"C:\\A\\app.exe", {L"C:\\A\\app.exe"}, {},
       K::kExtractShellIcon, L"C:\\Data\\Icons\\app.exe.png", L"C:\\A\\app.exe"},
      {"dropped shortcut in the links folder", L"", L"Word.lnk", {L"C:\\Data\\Links\\Word.lnk"},
       {}, K::kExtractShellIcon, L"C:\\Data\\Icons\\Word.lnk.png", L"C:\\Data\\Links\\Word.lnk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFiles files(c.files, c.folders);
    const NewItemIcon got = ChooseNewItemIcon(c.icon, c.path, kFolders, files, Resolve);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.file, c.file);
    EXPECT_EQ(got.source, c.source);
  }
}

TEST(IconRules, PictureExtensionLists) {
  struct Case {
    const wchar_t* path;
    bool thumbnail;
    bool task;
  };
  // Extensions match in any case and need the dot, so "png" alone fails. The two lists differ only
  // for "tiff", which the task takes but the thumbnail check refuses; "tif" is in neither.
  const Case cases[] = {
      {L"a.jpg", true, true},   {L"a.JPEG", true, true},  {L"a.png", true, true},
      {L"a.Bmp", true, true},   {L"a.gif", true, true},   {L"a.tiff", false, true},
      {L"a.TIFF", false, true}, {L"a.tif", false, false}, {L"a.exe", false, false},
      {L"png", false, false},   {L"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.path));
    EXPECT_EQ(IsThumbnailPicture(c.path), c.thumbnail);
    EXPECT_EQ(IsTaskPicture(c.path), c.task);
  }
}

// An icon may be retired even outside the cache, as D:\pics\mine.png shows. What is spared is the
// Default subfolder, matched without regard to case, the fallback and an empty path.
TEST(IconRules, RetirementSparesStockAndFallback) {
  EXPECT_TRUE(ShouldRetireIcon(L"C:\\Data\\Icons\\notepad.exe.png", kFolders));
  EXPECT_TRUE(ShouldRetireIcon(L"D:\\pics\\mine.png", kFolders));
  EXPECT_FALSE(ShouldRetireIcon(L"c:\\data\\icons\\DEFAULT\\Computer.png", kFolders));
  EXPECT_FALSE(ShouldRetireIcon(kFallback, kFolders));
  EXPECT_FALSE(ShouldRetireIcon(L"", kFolders));

  EXPECT_TRUE(IsInsideIconCache(L"c:\\DATA\\Icons\\word.lnk.png", kFolders));
  EXPECT_FALSE(IsInsideIconCache(L"D:\\pics\\mine.png", kFolders));
  // The folder itself does not count as inside; a name must follow it.
  EXPECT_FALSE(IsInsideIconCache(L"C:\\Data\\Icons\\", kFolders));
}

}  // namespace
}  // namespace nimbril
