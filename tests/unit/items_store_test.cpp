#include <gtest/gtest.h>

#include <map>
#include <string>

#include "items/items_store.h"

namespace nimbril {
namespace {

const std::wstring kFile = L"S\\items.xml";

// Files in memory, with switches for the failures the store must survive.
class FakeFiles : public ItemsFileAccess {
 public:
  std::map<std::wstring, std::string> files;
  bool fail_writes = false;
  bool fail_reads = false;
  bool fail_moves = false;
  bool too_large = false;
  bool unreachable = false;  // the folder cannot be looked at
  int writes = 0;

  bool FileExists(const std::wstring& path) override { return files.count(path) > 0; }
  FileState Probe(const std::wstring& path) override {
    if (unreachable) return FileState::kUnknown;
    return files.count(path) ? FileState::kPresent : FileState::kMissing;
  }
  ReadResult ReadFile(const std::wstring& path) override {
    if (too_large) return {std::nullopt, true};
    if (fail_reads || !files.count(path)) return {};
    return {files[path], false};
  }
  bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) override {
    ++writes;
    if (fail_writes) return false;
    files[path] = std::string(bytes);
    return true;
  }
  std::wstring MoveAside(const std::wstring& path) override {
    if (fail_moves) return L"";
    const std::wstring aside = path + L".aside" + std::to_wstring(files.size());
    files[aside] = files[path];
    files.erase(path);
    return aside;
  }
};

constexpr char kGood[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n\t<item text=\"a\"/>\r\n</shortcuts>\r\n";
constexpr char kEmpty[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts/>\r\n";

TEST(ItemsStore, ReadsAnExistingFileWithoutWriting) {
  FakeFiles fs;
  fs.files[kFile] = kGood;
  ItemsStore store(fs, kFile);
  EXPECT_EQ(store.Open(nullptr), ItemsOpenResult::kLoaded);
  EXPECT_EQ(store.document().root()->ChildElements().size(), 1u);
  EXPECT_TRUE(store.SaveItemsIfModified());
  EXPECT_EQ(fs.writes, 0);
}

TEST(ItemsStore, FirstStartWritesTheDefaultContent) {
  FakeFiles fs;
  ItemsStore store(fs, kFile);
  const auto result = store.Open([](ItemsDocument& d) { d.root()->AppendElement("item")->SetAttribute("text", "a"); });
  EXPECT_EQ(result, ItemsOpenResult::kCreatedDefault);
  EXPECT_EQ(fs.files[kFile], kGood);
  EXPECT_FALSE(store.document().modified());
}

TEST(ItemsStore, UnreadableXmlIsKeptAsideAndAFreshFileWritten) {
  const std::string broken = "<shortcuts><item text=\"mine\"></shortcuts>";
  FakeFiles fs;
  fs.files[kFile] = broken;
  ItemsStore store(fs, kFile);
  EXPECT_EQ(store.Open(nullptr), ItemsOpenResult::kKeptAside);
  ASSERT_FALSE(store.kept_aside_path().empty());
  EXPECT_EQ(fs.files[store.kept_aside_path()], broken);
  EXPECT_EQ(fs.files[kFile], kEmpty);
  ASSERT_NE(store.document().root(), nullptr);
}

TEST(ItemsStore, AFileThatCannotBeSecuredIsNeverWrittenOver) {
  struct Case {
    const char* name;
    bool fail_reads, fail_moves, too_large;
    ItemsOpenResult result;
  };
  const Case cases[] = {
      {"locked", true, false, false, ItemsOpenResult::kUnreadable},
      {"broken and cannot be moved", false, true, false, ItemsOpenResult::kUnreadable},
      {"too large and cannot be moved", false, true, true, ItemsOpenResult::kUnreadable},
      {"too large", false, false, true, ItemsOpenResult::kKeptAside},
  };
  for (const auto& c : cases) {
    FakeFiles fs;
    fs.files[kFile] = "<shortcuts>";
    fs.fail_reads = c.fail_reads;
    fs.fail_moves = c.fail_moves;
    fs.too_large = c.too_large;
    ItemsStore store(fs, kFile);
    EXPECT_EQ(store.Open(nullptr), c.result) << c.name;
    if (c.result == ItemsOpenResult::kUnreadable) {
      // Changes made during the session stay in memory but never replace the file.
      store.document().WriteAttrString(store.document().root()->AppendElement("item"), "text", L"x", L"");
      EXPECT_FALSE(store.SaveItemsIfModified()) << c.name;
      EXPECT_EQ(fs.files[kFile], "<shortcuts>") << c.name;
      EXPECT_EQ(fs.writes, 0) << c.name;
    }
  }
}

TEST(ItemsStore, AFailedSaveKeepsTheChangeForTheNextSave) {
  FakeFiles fs;
  fs.files[kFile] = kEmpty;
  ItemsStore store(fs, kFile);
  ASSERT_EQ(store.Open(nullptr), ItemsOpenResult::kLoaded);
  ItemsDocument& doc = store.document();
  doc.WriteAttrString(doc.AppendElement(doc.root(), "item"), "text", L"a", L"");

  fs.fail_writes = true;
  EXPECT_FALSE(store.SaveItemsIfModified());
  EXPECT_TRUE(doc.modified());
  EXPECT_EQ(fs.files[kFile], kEmpty);

  fs.fail_writes = false;
  EXPECT_TRUE(store.SaveItemsIfModified());  // the exit's save, say
  EXPECT_FALSE(doc.modified());
  EXPECT_EQ(fs.files[kFile], kGood);
}

TEST(ItemsStore, FailedFirstWriteOfTheDefaultsIsRetried) {
  FakeFiles fs;
  fs.fail_writes = true;
  ItemsStore store(fs, kFile);
  EXPECT_EQ(store.Open([](ItemsDocument& d) { d.root()->AppendElement("item")->SetAttribute("text", "a"); }),
            ItemsOpenResult::kCreatedDefault);
  EXPECT_TRUE(store.document().modified());
  fs.fail_writes = false;
  EXPECT_TRUE(store.SaveItemsIfModified());
  EXPECT_EQ(fs.files[kFile], kGood);
}

const auto kFirstRun = [](ItemsDocument& d) { d.root()->AppendElement("item")->SetAttribute("text", "a"); };

TEST(ItemsStore, AFolderThatCannotBeLookedAtGetsNoFirstRunContent) {
  FakeFiles fs;
  fs.unreachable = true;
  ItemsStore store(fs, kFile);
  EXPECT_EQ(store.Open(kFirstRun), ItemsOpenResult::kUnreadable);
  EXPECT_TRUE(store.saving_blocked());
  EXPECT_FALSE(store.UnreadFileCanBeReadNow());

  // The folder comes back with the user's file: the store reads it.
  fs.unreachable = false;
  fs.files[kFile] = kEmpty;
  EXPECT_TRUE(store.UnreadFileCanBeReadNow());
  EXPECT_EQ(store.Open(kFirstRun), ItemsOpenResult::kLoaded);
  EXPECT_EQ(fs.writes, 0);
  EXPECT_EQ(fs.files[kFile], kEmpty);
}

TEST(ItemsStore, FirstRunContentNeverReplacesAFileThatAppearedLater) {
  FakeFiles fs;
  fs.fail_writes = true;  // the folder is not there yet
  ItemsStore store(fs, kFile);
  ASSERT_EQ(store.Open(kFirstRun), ItemsOpenResult::kCreatedDefault);
  ASSERT_TRUE(store.document().modified());

  // The user's file shows up (a redirected Documents folder that came back).
  fs.fail_writes = false;
  fs.files[kFile] = kEmpty;
  EXPECT_FALSE(store.SaveItemsIfModified());
  EXPECT_EQ(fs.files[kFile], kEmpty);
  EXPECT_TRUE(store.saving_blocked());
  EXPECT_TRUE(store.UnreadFileCanBeReadNow());
  EXPECT_EQ(store.Open(kFirstRun), ItemsOpenResult::kLoaded);
  EXPECT_EQ(fs.files[kFile], kEmpty);
}

TEST(ItemsStore, AFileThatAppearsWhileTheFirstRunContentIsMadeIsRead) {
  FakeFiles fs;
  ItemsStore store(fs, kFile);
  const auto appears = [&fs](ItemsDocument& d) {
    kFirstRun(d);
    fs.files[kFile] = kEmpty;
  };
  EXPECT_EQ(store.Open(appears), ItemsOpenResult::kLoaded);
  EXPECT_EQ(fs.files[kFile], kEmpty);
  EXPECT_FALSE(store.saving_blocked());
  EXPECT_TRUE(store.document().root()->ChildElements().empty());
}

TEST(ItemsStore, ALockedFileIsReadOnceTheLockIsGone) {
  FakeFiles fs;
  fs.files[kFile] = kGood;
  fs.fail_reads = true;
  ItemsStore store(fs, kFile);
  ASSERT_EQ(store.Open(nullptr), ItemsOpenResult::kUnreadable);
  EXPECT_FALSE(store.UnreadFileCanBeReadNow());
  fs.fail_reads = false;
  EXPECT_TRUE(store.UnreadFileCanBeReadNow());
  ASSERT_EQ(store.Open(nullptr), ItemsOpenResult::kLoaded);
  EXPECT_EQ(store.document().root()->ChildElements().size(), 1u);
  EXPECT_FALSE(store.UnreadFileCanBeReadNow());  // nothing to retry any more
}

TEST(ItemsStore, OnlyWholeFilesCountAsComplete) {
  EXPECT_TRUE(IsCompleteItemsFile(kGood));
  EXPECT_TRUE(IsCompleteItemsFile(kEmpty));
  const std::string good = kGood;
  EXPECT_FALSE(IsCompleteItemsFile(good.substr(0, good.size() / 2)));
  EXPECT_FALSE(IsCompleteItemsFile(""));
  EXPECT_FALSE(IsCompleteItemsFile(std::string(200, '\0')));
}

TEST(ItemsStore, SavesOnlyOnTheDocumentsThread) {
  FakeFiles fs;
  fs.files[kFile] = kEmpty;
  ItemsStore store(fs, kFile);
  ASSERT_EQ(store.Open(nullptr), ItemsOpenResult::kLoaded);
  store.document().MarkModified();
  bool saved = true;
  std::thread([&] { saved = store.SaveItemsIfModified(); }).join();
  EXPECT_FALSE(saved);
  EXPECT_EQ(fs.writes, 0);
  EXPECT_TRUE(store.document().modified());
}

}  // namespace
}  // namespace nimbril

#include "items/items_model.h"

namespace nimbril {
namespace {

TEST(LoadItemsModel, FiftyElementsOnOnePageBecomeThirtyFiveItemsAndTheFileStaysAsItWas) {
  FakeFiles fs;
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n";
  for (int i = 0; i < 50; ++i) xml += "\t<item text=\"i" + std::to_string(i) + "\"/>\r\n";
  xml += "</shortcuts>\r\n";
  fs.files[kFile] = xml;
  ItemsStore store(fs, kFile);
  ItemList items;
  ItemLoadContext context{store.document(), [] { return std::wstring(L"{G}"); }, nullptr};

  const ItemsLoadOutcome outcome = LoadItemsModel(store, context, 7 * 5, items, nullptr);
  EXPECT_EQ(outcome.open, ItemsOpenResult::kLoaded);
  EXPECT_EQ(outcome.pages, 1);
  EXPECT_EQ(items.size(), 35u);
  EXPECT_EQ(items.item(34)->text, L"i34");
  EXPECT_TRUE(store.SaveItemsIfModified());
  EXPECT_EQ(fs.writes, 0);

  // A reload starts from nothing again.
  store.document().MarkModified();
  ASSERT_TRUE(store.SaveItemsIfModified());
  EXPECT_EQ(fs.files[kFile], xml);
  LoadItemsModel(store, context, 7 * 5, items, nullptr);
  EXPECT_EQ(items.size(), 35u);
}

TEST(LoadItemsModel, FolderWithoutGuidIsWrittenBackByTheNextSave) {
  FakeFiles fs;
  fs.files[kFile] = "<shortcuts><item text=\"F\" isFolder=\"true\" page=\"1\"/></shortcuts>";
  ItemsStore store(fs, kFile);
  ItemList items;
  ItemLoadContext context{store.document(), [] { return std::wstring(L"{9DCD9A26-0000-0000-0000-000000000001}"); },
                          nullptr};
  const ItemsLoadOutcome outcome = LoadItemsModel(store, context, 35, items, nullptr);
  EXPECT_EQ(outcome.pages, 2);
  EXPECT_EQ(outcome.capacity, 70u);
  ASSERT_TRUE(store.SaveItemsIfModified());
  EXPECT_EQ(fs.files[kFile],
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n"
            "\t<item text=\"F\" isFolder=\"true\" page=\"1\" folderGUID=\"{9DCD9A26-0000-0000-0000-000000000001}\"/>\r\n"
            "</shortcuts>\r\n");
}

}  // namespace
}  // namespace nimbril
