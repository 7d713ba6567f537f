/*
 * Runs the items store against real files to show that the user's items survive failed,
 * interrupted and badly timed access. The tests open a store on a path, change its document, save
 * and compare the bytes on disk, with locks, missing folders and leftover copies arranged in
 * between. The rule behind most of them is that a store may write over a file only after it has
 * read that file or found it missing. Opening therefore comes before saving, and has to be
 * repeated once an unread file becomes readable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "items/items_files_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

// The exact bytes of a file without items. It serves as input and also as the content expected
// after a broken file was set aside.
constexpr char kEmpty[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts/>\r\n";

AddItemRequest Request(std::wstring path, int page = 0, int index = 0) {
  AddItemRequest r;
  r.path = std::move(path);
  r.page = page;
  r.index = index;
  return r;
}

// The folder has to end in a backslash, because the search pattern is made by adding "*".
// Subfolders are skipped, and a folder that cannot be searched gives an empty list. The order is
// the file system's, so a test with several files sorts the names first.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  UniqueFind find(FindFirstFileW((folder + L"*").c_str(), &fd));
  if (!find) return names;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
  } while (FindNextFileW(find.get(), &fd));
  return names;
}

// Adds one item under the root. This leaves the document modified, which SaveItemsIfModified needs
// before it writes.
void AddTextItem(ItemsDocument& doc, const wchar_t* text) {
  doc.WriteAttrString(doc.AppendElement(doc.root(), "item"), "text", text, L"");
}

TEST(ItemsFile, SaveReplacesTheFileWholeAndLeavesNothingBehind) {
  TempDir dir;
  const std::wstring file = dir / L"items.xml";
  ASSERT_TRUE(WriteBytes(file, kEmpty));
  WinItemsFileAccess access;
  ItemsStore store(access, file);
  ASSERT_EQ(store.Open(nullptr), ItemsOpenResult::kLoaded);

  AddTextItem(store.document(), L"\u00c9diteur");
  ASSERT_TRUE(store.SaveItemsIfModified());
  // U+00C9 becomes the two bytes C3 89 in UTF-8. The literal is split after \x89 because the d
  // that follows is a hex digit and would be read as part of the escape.
  EXPECT_EQ(ReadBytes(file),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n"
            "\t<item text=\"\xC3\x89" "diteur\"/>\r\n</shortcuts>\r\n");
  // A single name in the folder shows that the save left no temporary copy.
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::wstring>{L"items.xml"});
}

TEST(ItemsFile, AFailedSaveKeepsTheOldFileAndIsRetried) {
  TempDir dir;
  const std::wstring file = dir / L"items.xml";
  ASSERT_TRUE(WriteBytes(file, kEmpty));
  WinItemsFileAccess access;
  ItemsStore store(access, file);
  ASSERT_EQ(store.Open(nullptr), ItemsOpenResult::kLoaded);
  AddTextItem(store.document(), L"kept");

  {
    // Held open without sharing, as a backup tool or an editor might.
    UniqueFile lock(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    EXPECT_FALSE(store.SaveItemsIfModified());
    // The failed save must leave the document marked as modified, since that mark is what makes
    // the retry below write again.
    EXPECT_TRUE(store.document().modified());
  }
  // Read after the block has closed the lock, which would have kept this read out as well.
  EXPECT_EQ(ReadBytes(file), kEmpty);
  ASSERT_TRUE(store.SaveItemsIfModified());
  EXPECT_NE(ReadBytes(file).find("kept"), std::string::npos);
  EXPECT_FALSE(store.document().modified());
}

TEST(ItemsFile, UnreadableFilesAreKeptAsideUnderNamesThatNeverCollide) {
  TempDir dir;
  const std::wstring file = dir / L"items.xml";
  WinItemsFileAccess access;
  std::vector<std::wstring> asides;
  const std::string broken[] = {"<shortcuts><item text=\"one\">", "not xml at all"};
  // Both rounds use the same path and can run within the same second, so a name built from the
  // time alone could repeat.
  for (const auto& bytes : broken) {
    ASSERT_TRUE(WriteBytes(file, bytes));
    ItemsStore store(access, file);
    ASSERT_EQ(store.Open(nullptr), ItemsOpenResult::kKeptAside);
    // After moving the broken file aside, Open leaves a valid file without items in its place.
    EXPECT_EQ(ReadBytes(file), kEmpty);
    asides.push_back(store.kept_aside_path());
  }
  ASSERT_EQ(asides.size(), 2u);
  EXPECT_NE(asides[0], asides[1]);
  EXPECT_EQ(ReadBytes(asides[0]), broken[0]);
  EXPECT_EQ(ReadBytes(asides[1]), broken[1]);
  // rfind with start position 0 can match just at the beginning, so this tests for a prefix.
  EXPECT_EQ(asides[0].rfind(file + L".unreadable-", 0), 0u);
}

TEST(ItemsFile, AFileThatCannotBeOpenedIsNeverReplaced) {
  TempDir dir;
  const std::wstring file = dir / L"items.xml";
  const std::string mine = "<?xml version=\"1.0\"?><shortcuts><item text=\"mine\"/></shortcuts>";
  ASSERT_TRUE(WriteBytes(file, mine));
  WinItemsFileAccess access;
  ItemsStore store(access, file);
  {
    UniqueFile lock(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    EXPECT_EQ(store.Open(nullptr), ItemsOpenResult::kUnreadable);
  }
  AddTextItem(store.document(), L"new");
  // The lock is gone by now and the write itself could succeed. It is refused because this store
  // has not read the file, and saving would replace "mine" with a document that lacks it.
  EXPECT_FALSE(store.SaveItemsIfModified());
  EXPECT_EQ(ReadBytes(file), mine);
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::wstring>{L"items.xml"});
}

TEST(ItemsFile, FirstStartWithoutAFolderKeepsTheContentForALaterSave) {
  TempDir dir;
  const std::wstring folder = dir / L"Shortcuts\\";
  const std::wstring file = folder + L"items.xml";
  WinItemsFileAccess access;
  ItemsStore store(access, file);
  // The folder does not exist, so the first content cannot be written yet. It stays in the
  // document as modified, and the later save writes it once the folder is there.
  EXPECT_EQ(store.Open([](ItemsDocument& d) { AddTextItem(d, L"first"); }), ItemsOpenResult::kCreatedDefault);
  EXPECT_FALSE(FileExists(file));
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(store.SaveItemsIfModified());
  EXPECT_NE(ReadBytes(file).find("first"), std::string::npos);
}

// A process id no process has, for copies left by a launcher that was killed.
constexpr DWORD kEndedProcess = 0xFFFFFFF0u;

// Splits the 64-bit time into the two 32-bit halves of a FILETIME. A failed ASSERT in here leaves
// this helper but not the calling test.
void SetWriteTime(const std::wstring& path, ULONGLONG ticks) {
  UniqueFile file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(file);
  const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &time));
}

// Has the same layout as a saved document with one item, so it can be compared byte for byte. The
// text is inserted as it is and must not need XML escaping.
std::string ItemsWith(const char* text) {
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n\t<item text=\"") + text +
         "\"/>\r\n</shortcuts>\r\n";
}

TEST(ItemsFile, AMissingFileIsTakenFromTheNewestCompleteCopyOfAnInterruptedSave) {
  TempDir dir;
  const std::wstring file = dir / L"items.xml";
  const std::wstring pid = std::to_wstring(kEndedProcess);
  // File times count steps of 100 ns: 3600 seconds times 10,000,000 steps gives this hour.
  const ULONGLONG hour = 36000000000ull;
  const ULONGLONG now = 133000000000000000ull;
  struct Copy {
    std::wstring name;
    std::string bytes;
    ULONGLONG written;
  };
  // The first 60 bytes end just after "<item ", so the copy starts well but is not complete XML.
  // It also gets the latest time, so choosing by time alone would pick it. The right answer is the
  // copy one hour older.
  const std::string cut = ItemsWith("newest, cut short").substr(0, 60);
  const Copy copies[] = {
      {L"items.xml." + pid + L".100.tmp", ItemsWith("older"), now - 2 * hour},
      {L"items.xml." + pid + L".200.tmp", ItemsWith("newer"), now - hour},
      {L"items.xml." + pid + L".300.tmp", cut, now},
  };
  for (const auto& c : copies) {
    ASSERT_TRUE(WriteBytes(dir / c.name, c.bytes));
    SetWriteTime(dir / c.name, c.written);
  }
  // Files of other names are never touched.
  const std::wstring others[] = {L"items.xml.bak", L"notes.txt." + pid + L".1.tmp", L"items.xml.old.tmp",
                                 L"items.xml.unreadable-2026-03-01_14-05-09"};
  for (const auto& name : others) ASSERT_TRUE(WriteBytes(dir / name, "other"));

  WinItemsFileAccess access;
  ItemsStore store(access, file);
  // The first-run content is offered here but must not be used, because a complete copy exists.
  ASSERT_EQ(store.Open([](ItemsDocument& d) { AddTextItem(d, L"first run"); }), ItemsOpenResult::kLoaded);
  EXPECT_EQ(ReadBytes(file), ItemsWith("newer"));
  // Expects the four unrelated files and the restored items.xml; the three temporary copies must
  // be gone. One of the others ends in .tmp too, but lacks the process id and number.
  std::vector<std::wstring> expected(std::begin(others), std::end(others));
  expected.push_back(L"items.xml");
  std::vector<std::wstring> names = FilesIn(dir.path());
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected) << "the stale copies are removed";
}

TEST(ItemsFile, StaleCopiesBesideAnIntactFileAreRemovedAndNeverTaken) {
  TempDir dir;
  const std::wstring file = dir / L"items.xml";
  ASSERT_TRUE(WriteBytes(file, ItemsWith("current")));
  // The name fits the pattern of an interrupted save, but items.xml is present, so the copy is
  // removed without being read into the document.
  const std::wstring stale = dir / (L"items.xml." + std::to_wstring(kEndedProcess) + L".5.tmp");
  ASSERT_TRUE(WriteBytes(stale, ItemsWith("stale")));
  WinItemsFileAccess access;
  ItemsStore store(access, file);
  ASSERT_EQ(store.Open(nullptr), ItemsOpenResult::kLoaded);
  EXPECT_EQ(ReadBytes(file), ItemsWith("current"));
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::wstring>{L"items.xml"});
}

TEST(ItemsFile, NoFirstRunContentWhenTheFolderCannotBeLookedAt) {
  // A network folder that does not answer says nothing about the file in it.
  const std::wstring file = L"\\\\nimbril-unreachable-host\\share\\Shortcuts\\items.xml";
  WinItemsFileAccess access;
  ItemsStore store(access, file);
  bool filled = false;
  // A folder that cannot be reached must not count as a missing file. If it did, the first-run
  // content would be created and could later replace the user's items. The flag shows that the
  // callback was not run.
  EXPECT_EQ(store.Open([&](ItemsDocument& d) { filled = true; AddTextItem(d, L"first run"); }),
            ItemsOpenResult::kUnreadable);
  EXPECT_FALSE(filled);
  AddTextItem(store.document(), L"new");
  EXPECT_FALSE(store.SaveItemsIfModified());
}

TEST(ItemsFile, FirstRunContentNeverReplacesTheFileOfAFolderThatCameBack) {
  // Documents is redirected and not there yet at logon: the start finds no folder.
  TempDir dir;
  const std::wstring documents = dir / L"Documents\\";
  const std::wstring file = documents + L"items.xml";
  WinItemsFileAccess access;
  ItemsStore store(access, file);
  ASSERT_EQ(store.Open([](ItemsDocument& d) { AddTextItem(d, L"first run"); }), ItemsOpenResult::kCreatedDefault);
  EXPECT_EQ(ProbeFile(file), FileState::kMissing);

  // The folder comes back with the user's arrangement; the next save must not win.
  ASSERT_TRUE(CreateDirectoryW(documents.c_str(), nullptr));
  ASSERT_TRUE(WriteBytes(file, ItemsWith("mine")));
  AddTextItem(store.document(), L"added meanwhile");
  // The store found no file when it opened, but there is one now that it has not read. The save
  // has to notice this and refuse, or the first-run content would replace "mine".
  EXPECT_FALSE(store.SaveItemsIfModified());
  EXPECT_EQ(ReadBytes(file), ItemsWith("mine"));
  EXPECT_TRUE(store.saving_blocked());

  ASSERT_TRUE(store.UnreadFileCanBeReadNow());
  // Opening again replaces the document, so both "first run" and "added meanwhile" are dropped in
  // favour of the file's content.
  ASSERT_EQ(store.Open(nullptr), ItemsOpenResult::kLoaded);
  EXPECT_EQ(store.document().Serialize(), ItemsWith("mine"));
  EXPECT_EQ(FilesIn(documents), std::vector<std::wstring>{L"items.xml"});
}

TEST(ItemsFile, ALockedFileIsReadOnceItIsReleased) {
  TempDir dir;
  const std::wstring file = dir / L"items.xml";
  ASSERT_TRUE(WriteBytes(file, ItemsWith("mine")));
  WinItemsFileAccess access;
  ItemsStore store(access, file);
  {
    // A sync client or a scanner holds the file without sharing it.
    UniqueFile lock(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    ASSERT_EQ(store.Open(nullptr), ItemsOpenResult::kUnreadable);
    EXPECT_FALSE(store.UnreadFileCanBeReadNow());
  }
  // A true result just says that the file can be read. The document gets the content from the Open
  // that follows, and after that saving works again.
  ASSERT_TRUE(store.UnreadFileCanBeReadNow());
  ASSERT_EQ(store.Open(nullptr), ItemsOpenResult::kLoaded);
  EXPECT_EQ(store.document().Serialize(), ItemsWith("mine"));
  AddTextItem(store.document(), L"new");
  EXPECT_TRUE(store.SaveItemsIfModified());
  EXPECT_NE(ReadBytes(file).find("mine"), std::string::npos);
}

TEST(ItemsFile, AddedShortcutFilesAreCopiedIntoTheLinksFolder) {
  TempDir dir;
  ASSERT_TRUE(CreateDirectoryW((dir / L"Links").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((dir / L"Desktop").c_str(), nullptr));
  const std::wstring links = dir / L"Links\\";
  ASSERT_TRUE(WriteBytes(dir / L"Desktop\\Word.lnk", "link bytes"));
  // The links folder already holds a different Word.lnk, so adding the one from the desktop meets
  // a name that is taken.
  ASSERT_TRUE(WriteBytes(links + L"Word.lnk", "older link"));
  ASSERT_TRUE(WriteBytes(dir / L"items.xml", kEmpty));

  WinItemsFileAccess access;
  ItemsStore store(access, dir / L"items.xml");
  ASSERT_EQ(store.Open(nullptr), ItemsOpenResult::kLoaded);
  ItemList items;
  ItemLoadContext context{store.document(), NewFolderGuid, nullptr};
  const AddItemEnvironment env = MakeAddItemEnvironment(links);

  // Another link of the same name never replaces the one already there.
  auto item = AddItem(store, context, items, Request(dir / L"Desktop\\Word.lnk"), env);
  ASSERT_TRUE(item);
  // Files in the links folder are stored by name alone, without the folder. The number is added
  // because Word.lnk was in use.
  EXPECT_EQ(item->path, L"Word (2).lnk");
  EXPECT_EQ(ReadBytes(links + L"Word (2).lnk"), "link bytes");
  EXPECT_EQ(ReadBytes(links + L"Word.lnk"), "older link");

  // A link already in the links folder stays where it is.
  auto again = AddItem(store, context, items, Request(links + L"Word.lnk"), env);
  // The full path is shortened to the name, and no second copy such as "Word (3).lnk" is made.
  EXPECT_EQ(again->path, L"Word.lnk");

  // The path ends in a backslash, yet the item's text is the last folder name without it.
  auto folder = AddItem(store, context, items, Request(dir / L"Desktop\\"), env);
  EXPECT_EQ(folder->text, L"Desktop");
  EXPECT_EQ(folder->icon, L"Default\\Folder.png");

  auto missing = AddItem(store, context, items, Request(dir / L"Gone\\Tool.lnk"), env);
  // A link that does not exist cannot be copied, so the item keeps its full path. It is still
  // written to items.xml, and by AddItem itself, since the test does not call a save.
  EXPECT_EQ(missing->path, dir / L"Gone\\Tool.lnk");
  EXPECT_NE(ReadBytes(dir / L"items.xml").find("Tool.lnk"), std::string::npos);
}

TEST(ItemsFile, NewFolderGuidsAreBracedUpperCaseAndDistinct) {
  const std::wstring a = NewFolderGuid();
  const std::wstring b = NewFolderGuid();
  // 38 characters are 32 hex digits, 4 hyphens and 2 braces. The first hyphen is at index 9, after
  // the brace and 8 digits.
  ASSERT_EQ(a.size(), 38u);
  EXPECT_EQ(a.front(), L'{');
  EXPECT_EQ(a.back(), L'}');
  EXPECT_EQ(a[9], L'-');
  EXPECT_EQ(a.find_first_of(L"abcdef"), std::wstring::npos);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace nimbril::testing
