/*
 * Runs the items store and the model load built on it against files held in memory, so a test can
 * make a read, write or move fail and then compare exact bytes. The first part uses the store
 * alone: open a file, change the document, save, and check the result, the bytes and the number of
 * write attempts. The second part puts a page grid on top and runs the whole load, where the
 * layout can correct pages and slots and the load saves those corrections itself. Expected files
 * are spelled out byte for byte, so a change in the writer's line ends, indentation or attribute
 * order shows up here.
 */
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
  // Tests edit this map directly to play a file that changes behind the store's back. Reading a
  // missing path with operator[] adds an empty entry, which Probe and FileExists then report as
  // present.
  std::map<std::wstring, std::string> files;
  bool fail_writes = false;
  bool fail_reads = false;
  bool fail_moves = false;
  bool too_large = false;
  bool unreachable = false;  // the folder cannot be looked at
  // Counts attempts, not successes, so a check for 0 proves that the store did not even try.
  int writes = 0;

  bool FileExists(const std::wstring& path) override { return files.count(path) > 0; }
  // Unknown is kept apart from missing, because the store fills in first-run content only for a
  // file known to be missing.
  FileState Probe(const std::wstring& path) override {
    if (unreachable) return FileState::kUnknown;
    return files.count(path) ? FileState::kPresent : FileState::kMissing;
  }
  ReadResult ReadFile(const std::wstring& path) override {
    // Tested before the map, so the size flag wins over the other read failures. No bytes come
    // back with it.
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
  // An empty result means the file is still in its old place. The suffix is the number of files
  // before the move, so a lone items.xml becomes items.xml.aside1 and a second one, with the first
  // still there, items.xml.aside2.
  std::wstring MoveAside(const std::wstring& path) override {
    if (fail_moves) return L"";
    const std::wstring aside = path + L".aside" + std::to_wstring(files.size());
    files[aside] = files[path];
    files.erase(path);
    return aside;
  }
};

// Exactly the bytes the store writes for one item whose text is "a", so it serves both as input
// and as expected output.
constexpr char kGood[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n\t<item text=\"a\"/>\r\n</shortcuts>\r\n";
// What the store writes for a root without children: one self-closed tag. Having no items sets it
// apart from the first-run content, which has one.
constexpr char kEmpty[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts/>\r\n";

TEST(ItemsStore, ReadsAnExistingFileWithoutWriting) {
  FakeFiles fs;
  fs.files[kFile] = kGood;
  ItemsStore store(fs, kFile);
  EXPECT_EQ(store.Open(nullptr), ItemsOpenResult::kLoaded);
  EXPECT_EQ(store.document().root()->ChildElements().size(), 1u);
  // With nothing modified a save succeeds without touching the file, so true means that nothing is
  // left unsaved, not that a write took place.
  EXPECT_TRUE(store.SaveItemsIfModified());
  EXPECT_EQ(fs.writes, 0);
}

TEST(ItemsStore, StoppedSavesWriteNothingUntilAllowedAgain) {
  FakeFiles fs;
  fs.files[kFile] = kGood;
  ItemsStore store(fs, kFile);
  ASSERT_EQ(store.Open(nullptr), ItemsOpenResult::kLoaded);
  store.StopSavesForRestore();
  // Stands for content put there by a restore. A save at this point would replace it with the
  // older document in memory.
  fs.files[kFile] = "restored";
  store.document().MarkModified();
  EXPECT_FALSE(store.SaveItemsIfModified());
  // Opening again does not lift the stop either.
  fs.files[kFile] = kGood;
  (void)store.Open(nullptr);
  // Open has loaded the document anew, so the earlier mark no longer counts and a new change is
  // needed to test the stop.
  store.document().MarkModified();
  EXPECT_FALSE(store.SaveItemsIfModified());
  EXPECT_EQ(fs.writes, 0);
  store.AllowSavesAgain();
  // The refused save left the document modified, so lifting the stop is enough for the change to
  // be written.
  EXPECT_TRUE(store.SaveItemsIfModified());
  EXPECT_EQ(fs.writes, 1);
}

TEST(ItemsStore, RemembersHowTheLastOpenWent) {
  FakeFiles fs;
  fs.files[kFile] = "<shortcuts><broken";
  ItemsStore store(fs, kFile);
  EXPECT_EQ(store.Open(nullptr), ItemsOpenResult::kKeptAside);
  EXPECT_EQ(store.open_result(), ItemsOpenResult::kKeptAside);
  // The first Open moved the broken file away and wrote a fresh one, so the second finds a good
  // file and its result replaces the stored one.
  EXPECT_EQ(store.Open(nullptr), ItemsOpenResult::kLoaded);
  EXPECT_EQ(store.open_result(), ItemsOpenResult::kLoaded);
}

TEST(ItemsStore, FirstStartWritesTheDefaultContent) {
  FakeFiles fs;
  ItemsStore store(fs, kFile);
  const auto result = store.Open([](ItemsDocument& d) { d.root()->AppendElement("item")->SetAttribute("text", "a"); });
  EXPECT_EQ(result, ItemsOpenResult::kCreatedDefault);
  EXPECT_EQ(fs.files[kFile], kGood);
  // Open has already written the defaults, so no change is pending.
  EXPECT_FALSE(store.document().modified());
}

TEST(ItemsStore, UnreadableXmlIsKeptAsideAndAFreshFileWritten) {
  // The item is not closed before the root's end tag, which makes the XML malformed while the
  // user's text is still in it.
  const std::string broken = "<shortcuts><item text=\"mine\"></shortcuts>";
  FakeFiles fs;
  fs.files[kFile] = broken;
  ItemsStore store(fs, kFile);
  EXPECT_EQ(store.Open(nullptr), ItemsOpenResult::kKeptAside);
  ASSERT_FALSE(store.kept_aside_path().empty());
  // The bytes set aside must be the original ones, so that the user can still recover the items by
  // hand.
  EXPECT_EQ(fs.files[store.kept_aside_path()], broken);
  EXPECT_EQ(fs.files[kFile], kEmpty);
  ASSERT_NE(store.document().root(), nullptr);
}

// Each row sets the failure switches and names the expected result. Only the last row can move the
// file away, so only there may a fresh file take its place.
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
    // A new fake and store for each row keep switches, files and the write count from carrying
    // over.
    FakeFiles fs;
    // The unclosed root makes the row without a read failure fail in the parser. In the other rows
    // ReadFile returns no bytes at all.
    fs.files[kFile] = "<shortcuts>";
    fs.fail_reads = c.fail_reads;
    fs.fail_moves = c.fail_moves;
    fs.too_large = c.too_large;
    ItemsStore store(fs, kFile);
    EXPECT_EQ(store.Open(nullptr), c.result) << c.name;
    // Even after an unreadable open the document has a root, so the session can go on adding
    // items.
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
  // The modified mark may be cleared only after a successful write. Otherwise the next save would
  // see nothing to do and the item would be lost.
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
  // The result tells where the content came from, not whether it reached the disk. Only the
  // modified mark shows that the write failed.
  EXPECT_EQ(store.Open([](ItemsDocument& d) { d.root()->AppendElement("item")->SetAttribute("text", "a"); }),
            ItemsOpenResult::kCreatedDefault);
  EXPECT_TRUE(store.document().modified());
  fs.fail_writes = false;
  EXPECT_TRUE(store.SaveItemsIfModified());
  EXPECT_EQ(fs.files[kFile], kGood);
}

// Adds one item, which gives the same content as kGood. The tests below put kEmpty on disk, so an
// item count or a byte compare tells which of the two won.
const auto kFirstRun = [](ItemsDocument& d) { d.root()->AppendElement("item")->SetAttribute("text", "a"); };

TEST(ItemsStore, AFolderThatCannotBeLookedAtGetsNoFirstRunContent) {
  FakeFiles fs;
  fs.unreachable = true;
  ItemsStore store(fs, kFile);
  // An unknown state must not pass for a first start, or the defaults could later land on a file
  // that was there all along.
  EXPECT_EQ(store.Open(kFirstRun), ItemsOpenResult::kUnreadable);
  EXPECT_TRUE(store.saving_blocked());
  EXPECT_FALSE(store.UnreadFileCanBeReadNow());

  // The folder comes back with the user's file: the store reads it.
  fs.unreachable = false;
  fs.files[kFile] = kEmpty;
  // This only asks whether a retry would work. The document changes when Open is called again.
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
  // The document was made when no file existed, so the save has to notice that one is there now
  // and refuse, although writing would succeed.
  EXPECT_FALSE(store.SaveItemsIfModified());
  EXPECT_EQ(fs.files[kFile], kEmpty);
  // The refusal leaves the store blocked and the file counted as unread, which is how a caller
  // learns that it should open again.
  EXPECT_TRUE(store.saving_blocked());
  EXPECT_TRUE(store.UnreadFileCanBeReadNow());
  EXPECT_EQ(store.Open(kFirstRun), ItemsOpenResult::kLoaded);
  EXPECT_EQ(fs.files[kFile], kEmpty);
}

TEST(ItemsStore, AFileThatAppearsWhileTheFirstRunContentIsMadeIsRead) {
  FakeFiles fs;
  ItemsStore store(fs, kFile);
  // Puts the file in place after Open has found it missing but before the defaults are written, so
  // a single look at the start of Open would not be enough.
  const auto appears = [&fs](ItemsDocument& d) {
    kFirstRun(d);
    fs.files[kFile] = kEmpty;
  };
  EXPECT_EQ(store.Open(appears), ItemsOpenResult::kLoaded);
  EXPECT_EQ(fs.files[kFile], kEmpty);
  EXPECT_FALSE(store.saving_blocked());
  // No children means the document came from kEmpty and the item added by the callback was
  // dropped.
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
  // Half the text has lost the closing root tag, as in a write that was cut short.
  EXPECT_FALSE(IsCompleteItemsFile(good.substr(0, good.size() / 2)));
  EXPECT_FALSE(IsCompleteItemsFile(""));
  // A file can have a plausible length and still hold nothing but zero bytes, so size alone proves
  // nothing.
  EXPECT_FALSE(IsCompleteItemsFile(std::string(200, '\0')));
}

TEST(ItemsStore, SavesOnlyOnTheDocumentsThread) {
  FakeFiles fs;
  fs.files[kFile] = kEmpty;
  ItemsStore store(fs, kFile);
  ASSERT_EQ(store.Open(nullptr), ItemsOpenResult::kLoaded);
  store.document().MarkModified();
  // Starts as true so that the false below can only come from the call. The join ends the thread
  // before the value is read.
  bool saved = true;
  std::thread([&] { saved = store.SaveItemsIfModified(); }).join();
  EXPECT_FALSE(saved);
  EXPECT_EQ(fs.writes, 0);
  // The refused call keeps the change pending, so the document's own thread can still save it.
  EXPECT_TRUE(store.document().modified());
}

}  // namespace
}  // namespace nimbril

#include "grid_fixture.h"
#include "items/items_model.h"
#include "toolkit/scene/page_indicator.h"
#include "view/grid_items_load.h"

namespace nimbril {
namespace {

// The launcher's load as it runs: the store over files in memory, the page grid
// of a 1920 x 1080 screen with 7 x 5 slots.
class LoadItemsModelTest : public GridFixture {
 protected:
  // The client size is set before any load because it decides how many slots a page has, and with
  // that the capacity and the overflow tested below.
  LoadItemsModelTest() : store_(files_, kFile) {
    grid_ = std::make_unique<LauncherGrid>(scene_, settings_, overlays_, &timers_);
    grid_->SetClientSize(1920, 1080);
    grid_->SetItemList(&items_);
  }
  // Runs while the store's document still exists. The item list belongs to the base class and
  // outlives store_, so leaving the cleanup to the base would come too late.
  ~LoadItemsModelTest() override { ClearItems(items_, store_.document()); }

  ItemsLoadOutcome Load(const std::function<void(ItemsDocument&)>& fill_default = nullptr) {
    // The GUID source gives a fixed value, so the bytes saved for a folder without one can be
    // predicted.
    ItemLoadContext context{store_.document(), [] { return std::wstring(L"{9DCD9A26-0000-0000-0000-000000000001}"); },
                            grid_.get()};
    return LoadItemsModel(store_, context, items_, fill_default, GridLoadSteps(*grid_));
  }

  // Returns the first item with this text, or null. The list keeps ownership, so a pointer must
  // not be used after the next Load.
  TscItemData* Find(const std::wstring& text) {
    for (const auto& e : items_) {
      if (e.item->text == text) return e.item.get();
    }
    return nullptr;
  }

  // The body must be made of whole lines with their line ends, as Line returns them. An empty body
  // gives an open and a close tag, which is not the form in kEmpty.
  static std::string File(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n" + body + "</shortcuts>\r\n";
  }
  static std::string Line(const std::string& attributes) { return "\t<item " + attributes + "/>\r\n"; }

  // Must stay declared before store_, which is built with a reference to it and goes on using it.
  FakeFiles files_;
  ItemsStore store_;
};

TEST_F(LoadItemsModelTest, FiftyElementsOnOnePageBecomeThirtyFiveItemsAndTheRestStaysAsItWas) {
  std::string body;
  std::string laid_out;
  for (int i = 0; i < 50; ++i) {
    const std::string text = "text=\"i" + std::to_string(i) + "\"";
    body += Line(text);
    // Expected bytes after the layout. Slot 0 is the default and is not written, so i0 stays bare,
    // i34 gains index="34", and i35 to i49 have no slot and keep their text as it was.
    laid_out += Line(i == 0 || i >= 35 ? text : text + " index=\"" + std::to_string(i) + "\"");
  }
  files_.files[kFile] = File(body);

  const ItemsLoadOutcome outcome = Load();
  EXPECT_EQ(outcome.open, ItemsOpenResult::kLoaded);
  // One page of 7 x 5 slots gives 35.
  EXPECT_EQ(outcome.capacity, 35u);
  EXPECT_EQ(grid_->PageCount(), 1);
  EXPECT_EQ(items_.size(), 35u);
  EXPECT_EQ(items_.item(34)->text, L"i34");
  // The layout numbered the slots and saved; the unseen elements are untouched.
  EXPECT_EQ(files_.files[kFile], File(laid_out));
  EXPECT_FALSE(store_.document().modified());

  // A reload starts from nothing again, with fresh page layers, and has nothing to save.
  const int writes = files_.writes;
  Load();
  EXPECT_EQ(files_.writes, writes);
  EXPECT_EQ(items_.size(), 35u);
  ASSERT_NE(grid_->PageLayer(0), nullptr);
  EXPECT_EQ(SceneOf(*items_.item(0))->ItemLayer->Parent(), grid_->PageLayer(0));
}

TEST_F(LoadItemsModelTest, AFolderWithoutGuidIsWrittenBackByTheLoad) {
  files_.files[kFile] = File(Line("text=\"F\" isFolder=\"true\" page=\"1\""));
  const ItemsLoadOutcome outcome = Load();
  EXPECT_EQ(grid_->PageCount(), 2);
  // Pages count from zero, so page="1" needs two pages, and 2 x 35 slots make 70.
  EXPECT_EQ(outcome.capacity, 70u);
  EXPECT_FALSE(store_.document().modified());
  EXPECT_EQ(files_.files[kFile],
            File(Line("text=\"F\" isFolder=\"true\" page=\"1\" folderGUID=\"{9DCD9A26-0000-0000-0000-000000000001}\"")));
}

TEST_F(LoadItemsModelTest, ANormalFileReadsAndWritesBackUnchanged) {
  const std::string xml =
      File(Line("path=\"C:\\Tools\\a.exe\" text=\"A &amp; &lt;B&gt;\" arguments=\"-x &quot;y&quot;\"") +
           Line("path=\"http://example.org/\" text=\"Web\" icon=\"Default\\http.png\" page=\"1\" index=\"3\"") +
           "\t<item text=\"Folder\" page=\"1\" index=\"4\" isFolder=\"true\" folderGUID=\"{9DCD9A26-6890-4009-B368-B7047E35856D}\">\r\n"
           "\t\t<item path=\"C:\\b.exe\" text=\"B\"/>\r\n"
           "\t\t<item path=\"C:\\c.exe\" text=\"C\" index=\"1\"/>\r\n"
           "\t</item>\r\n" +
           Line("path=\"C:\\d.exe\" text=\"D\" page=\"8\" index=\"34\" showCmd=\"3\""));
  files_.files[kFile] = xml;
  settings_.AutoArrangeIcons = false;  // every slot stays where the file has it
  Load();
  // Nothing in the file needed correcting, so the load had no reason to save.
  EXPECT_EQ(files_.writes, 0);
  EXPECT_EQ(grid_->PageCount(), 9);
  ASSERT_TRUE(Find(L"D"));
  EXPECT_EQ(Find(L"D")->page, 8);
  EXPECT_EQ(Find(L"D")->index, 34);
  // The load changed nothing, so the mark is needed to force a save and send every element through
  // the writer, including the escaped characters and the items inside the folder.
  store_.document().MarkModified();
  ASSERT_TRUE(store_.SaveItemsIfModified());
  EXPECT_EQ(files_.files[kFile], xml);
}

TEST_F(LoadItemsModelTest, PagesAtTheIntegerLimitLandOnTheLastPageAndAreWrittenSo) {
  files_.files[kFile] = File(Line("text=\"a\"") + Line("text=\"far\" page=\"2147483647\"") +
                             Line("text=\"farther\" page=\"2147483647\""));
  Load();
  // The page is cut to 8, the last of nine. Computing a page count as page + 1 from 2147483647
  // would overflow an int.
  EXPECT_EQ(grid_->PageCount(), 9);
  TscItemData* far = Find(L"far");
  TscItemData* farther = Find(L"farther");
  ASSERT_TRUE(far && farther);
  EXPECT_EQ(far->page, 8);
  EXPECT_EQ(farther->page, 8);
  // Neither item names a slot, so both ask for slot 0 of the same page and one has to move. The
  // saved text below shows "farther" in slot 1.
  EXPECT_NE(far->index, farther->index);
  EXPECT_EQ(SceneOf(*farther)->ItemLayer->Parent(), grid_->PageLayer(8));
  const std::string& saved = files_.files[kFile];
  EXPECT_EQ(saved.find("2147483647"), std::string::npos) << saved;
  // This is the value 2147483647 + 1 typically wraps to, so finding it would mean that the
  // overflow had reached the file.
  EXPECT_EQ(saved.find("-2147483648"), std::string::npos) << saved;
  EXPECT_NE(saved.find("text=\"farther\" page=\"8\" index=\"1\""), std::string::npos) << saved;
}

TEST_F(LoadItemsModelTest, AFullLastPageOverflowsIntoANewPage) {
  std::string body = Line("text=\"first\"");
  // Page 1 has slots 0 to 34. The loop asks for 0 to 35, so p35 is the one item without a place
  // and goes to slot 0 of page 2.
  for (int i = 0; i < 36; ++i) body += Line("text=\"p" + std::to_string(i) + "\" page=\"1\" index=\"" + std::to_string(i) + "\"");
  files_.files[kFile] = File(body);
  Load();
  EXPECT_EQ(items_.size(), 37u);
  TscItemData* over = Find(L"p35");
  ASSERT_TRUE(over);
  EXPECT_EQ(over->page, 2);
  EXPECT_EQ(over->index, 0);
  EXPECT_EQ(grid_->PageCount(), 3);
  EXPECT_EQ(grid_->pi().PageCount(), 3);
  // A page added during the load needs a layer of its own, and the item's layer must hang from
  // that one, not from the page the file named.
  ASSERT_NE(grid_->PageLayer(2), nullptr);
  EXPECT_EQ(SceneOf(*over)->ItemLayer->Parent(), grid_->PageLayer(2));
}

TEST_F(LoadItemsModelTest, FilesThatEarlierBuildsOrHandsWroteAreReadNotMovedAside) {
  struct Case {
    const char* what;
    std::string bytes;
    std::wstring text, arguments;
  };
  // The first row has characters that XML 1.0 forbids, and the expected values show them dropped
  // while the rest is kept. The other two rows hold single bytes that are not valid UTF-8, so the
  // declared encoding must be followed: byte 0x80, for one, is the euro sign in windows-1252.
  const Case cases[] = {
      {"control characters as references",
       File(Line("text=\"Tool\xEF\xBF\xBF\" arguments=\"-a&#1;-b&#27;\"")), L"Tool", L"-a-b"},
      {"windows-1252",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<shortcuts><item text=\"Caf\xE9 \x80\" arguments=\"\x93x\x94\"/></shortcuts>",
       L"Caf\u00e9 \u20ac", L"\u201cx\u201d"},
      {"ISO-8859-1",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<shortcuts><item text=\"\xC4rger\" arguments=\"\xB5\"/></shortcuts>",
       L"\u00c4rger", L"\u00b5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Assigns into the same object, so the store's reference stays valid while files and switches
    // start afresh.
    files_ = FakeFiles{};
    files_.files[kFile] = c.bytes;
    EXPECT_EQ(Load().open, ItemsOpenResult::kLoaded);
    // One item in every round also shows that Load replaces the list and does not add to it.
    ASSERT_EQ(items_.size(), 1u);
    EXPECT_EQ(items_.item(0)->text, c.text);
    EXPECT_EQ(items_.item(0)->arguments, c.arguments);
    EXPECT_TRUE(store_.kept_aside_path().empty());
    // The next save writes UTF-8 that reads the same.
    store_.document().MarkModified();
    ASSERT_TRUE(store_.SaveItemsIfModified());
    const std::string saved = files_.files[kFile];
    EXPECT_TRUE(saved.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    // Reads back what was just saved. A header that says utf-8 above bytes in the old encoding
    // would pass the check before this, but not the compare after it.
    Load();
    ASSERT_EQ(items_.size(), 1u);
    EXPECT_EQ(items_.item(0)->text, c.text);
    EXPECT_EQ(items_.item(0)->arguments, c.arguments);
  }
}

}  // namespace
}  // namespace nimbril
