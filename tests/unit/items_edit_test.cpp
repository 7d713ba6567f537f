/*
 * Exercises adding and removing launcher items together with the saved file they lead to. Launcher
 * wires a store, a load context and an item list to files kept in memory, so a test can compare
 * the exact bytes with Saved(). AddItem and AddFolderItem put an element in the document and a
 * record in the list; AddItem also saves unless told to defer, while a new folder leaves the
 * document marked for a later save. Copying shortcuts and testing for folders go through callbacks
 * in env, which tests can steer or replace.
 */
#include <gtest/gtest.h>

#include <optional>

#include <map>
#include <set>
#include <string>

#include "items/item_edit.h"

namespace nimbril {
namespace {

AddItemRequest Request(std::wstring path, int page = 0, int index = 0) {
  AddItemRequest r;
  r.path = std::move(path);
  r.page = page;
  r.index = index;
  return r;
}

class MemoryFiles : public ItemsFileAccess {
 public:
  std::map<std::wstring, std::string> files;
  bool FileExists(const std::wstring& p) override { return files.count(p) > 0; }
  // at() throws for an unknown path, so a caller has to ask FileExists first.
  ReadResult ReadFile(const std::wstring& p) override { return {files.at(p), false}; }
  bool WriteFileAtomic(const std::wstring& p, std::string_view b) override {
    files[p] = std::string(b);
    return true;
  }
  std::wstring MoveAside(const std::wstring&) override { return L""; }
};

// The order of the members matters: store refers to fs, and context takes the document out of
// store, so each must be built after the one it uses.
struct Launcher {
  MemoryFiles fs;
  ItemsStore store{fs, L"items.xml"};
  ItemList items;
  ItemLoadContext context{store.document(), [] { return std::wstring(L"{NEW}"); }, nullptr};
  // Folder paths arrive with or without the closing backslash, and the lookup is exact, so both
  // spellings are listed.
  std::set<std::wstring> folders{L"C:\\Games\\", L"C:\\Games"};
  std::vector<std::pair<std::wstring, std::wstring>> copies;
  bool copy_ok = true;
  // The callbacks capture this, so a Launcher must stay where it was built; a copy would still
  // call into the first one.
  AddItemEnvironment env{
      [this](const std::wstring& from, const std::wstring& name) -> std::optional<std::wstring> {
        copies.emplace_back(from, name);
        if (!copy_ok) return std::nullopt;
        return name;
      },
      [this](const std::wstring& p) { return folders.count(p) > 0; }};

  Launcher() { (void)store.Open(nullptr); }
  // Indexing the map yields an empty text when nothing was saved yet, and also creates that entry,
  // after which FileExists reports the file as present.
  std::string Saved() { return fs.files[L"items.xml"]; }
};

TEST(AddItem, CaptionAndStockIconFollowThePath) {
  struct Case {
    std::wstring path;
    std::wstring caption;
    std::wstring icon;
  };
  const Case cases[] = {
      {L"C:\\Tools\\edit.exe", L"edit", L"edit.exe.png"},  // icon left to extraction
      {L"HTTP://example.com", L"//example", L"Default\\http.png"},
      {L"  ftp://host", L"//host", L"Default\\ftp.png"},
      {L"C:\\Games\\", L"Games", L"Default\\Folder.png"},
      {L"D:\\", L"unknown", L"Default\\Disk.png"},
      {L"", L"unknown", L".png"},
  };
  for (const auto& c : cases) {
    Launcher l;
    auto item = AddItem(l.store, l.context, l.items, Request(c.path, 1, 2), l.env);
    ASSERT_TRUE(item) << c.path;
    EXPECT_EQ(item->text, c.caption) << c.path;
    EXPECT_EQ(item->icon, c.icon) << c.path;
    EXPECT_EQ(item->page, 1);
    EXPECT_EQ(item->index, 2);
    EXPECT_EQ(l.items.size(), 1u);
  }
}

TEST(AddItem, WritesTheElementAndSavesIt) {
  Launcher l;
  AddItemRequest r{L"C:\\Tools\\edit.exe", 0, -3, L"", L"-n", L"My editor"};
  auto item = AddItem(l.store, l.context, l.items, r, l.env);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->index, 0);  // negative becomes 0
  // Page and index are written out even though both are 0, while the icon, edit.exe.png, is the
  // name derived from the path and therefore does not appear.
  EXPECT_EQ(l.Saved(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<shortcuts>\r\n"
            "\t<item path=\"C:\\Tools\\edit.exe\" text=\"My editor\" page=\"0\" index=\"0\" arguments=\"-n\"/>\r\n"
            "</shortcuts>\r\n");
  EXPECT_TRUE(l.copies.empty());
}

TEST(AddItem, ShortcutFilesAreCopiedUnderTheirOwnName) {
  Launcher l;
  auto item = AddItem(l.store, l.context, l.items, Request(L"C:\\Users\\Me\\Desktop\\Word.LNK"), l.env);
  ASSERT_EQ(l.copies.size(), 1u);
  EXPECT_EQ(l.copies[0].second, L"Word.LNK");
  EXPECT_EQ(item->path, L"Word.LNK");
  EXPECT_EQ(item->text, L"Word");

  // A bare name is already in the links folder; a failed copy keeps the dropped path.
  AddItem(l.store, l.context, l.items, Request(L"Excel.lnk"), l.env);
  EXPECT_EQ(l.copies.size(), 1u);
  l.copy_ok = false;
  // The callback records the attempt and then returns nothing, so the item has to fall back to the
  // path it was given.
  auto kept = AddItem(l.store, l.context, l.items, Request(L"E:\\Share\\Tool.lnk"), l.env);
  EXPECT_EQ(kept->path, L"E:\\Share\\Tool.lnk");
}

TEST(AddItem, AShortcutCopiedUnderAFreeNameKeepsThatNameAndItsCaption) {
  Launcher l;
  // Stands for a links folder where Word.lnk is already taken. The item must store the name the
  // callback returns, not the one it asked for, or it would point at the other shortcut.
  l.env.copy_into_links = [](const std::wstring&, const std::wstring&) -> std::optional<std::wstring> {
    return std::wstring(L"Word (2).lnk");
  };
  auto item = AddItem(l.store, l.context, l.items, Request(L"D:\\Other\\Word.lnk"), l.env);
  EXPECT_EQ(item->path, L"Word (2).lnk");
  EXPECT_NE(l.Saved().find("path=\"Word (2).lnk\""), std::string::npos);
}

TEST(AddItem, ADeferredAddLeavesTheSaveToTheCaller) {
  Launcher l;
  const std::string before = l.Saved();
  AddItemRequest request = Request(L"C:\\Tools\\a.exe");
  request.defer_save = true;
  ASSERT_TRUE(AddItem(l.store, l.context, l.items, request, l.env));
  EXPECT_EQ(l.Saved(), before);
  ASSERT_TRUE(l.store.SaveItemsIfModified());
  EXPECT_NE(l.Saved().find("a.exe"), std::string::npos);
}

TEST(AddFolderItem, EmptyFolderWithCaptionOrDefaultAndAGuid) {
  Launcher l;
  // The index -1 becomes 0, and the empty caption is replaced by the default passed last.
  auto folder = AddFolderItem(l.store, l.context, l.items, 2, -1, L"", L"New folder");
  ASSERT_TRUE(folder);
  EXPECT_TRUE(folder->isFolder);
  EXPECT_EQ(folder->text, L"New folder");
  EXPECT_EQ(folder->page, 2);
  EXPECT_EQ(folder->index, 0);
  EXPECT_EQ(folder->folderGUID, L"{NEW}");
  EXPECT_TRUE(l.store.document().modified());  // the GUID goes out with the next save
  EXPECT_TRUE(l.store.SaveItemsIfModified());
  EXPECT_NE(l.Saved().find("folderGUID=\"{NEW}\""), std::string::npos);
}

TEST(RemoveItemNode, RemovesTheElementWithItsChildrenAndSaves) {
  Launcher l;
  auto a = AddItem(l.store, l.context, l.items, Request(L"C:\\a.exe"), l.env);
  auto folder = AddFolderItem(l.store, l.context, l.items, 0, 1, L"F", L"");
  ItemsDocument& doc = l.store.document();
  XmlElement* child = doc.AppendElement(folder->ItemNode, "item");
  doc.WriteAttrString(child, "text", L"c", L"");
  // Loading the hand-made element gives the folder a child record, so the removal has a nested
  // element pointer to deal with as well.
  LoadItemNode(l.context, child, folder->Children, true, folder.get());

  // The list lets go of the record first; the shared pointer held here keeps it alive for the call
  // and the checks below.
  l.items.Remove(folder.get());
  EXPECT_TRUE(RemoveItemNode(l.store, *folder));
  EXPECT_EQ(folder->ItemNode, nullptr);
  // The child's element went away with its parent's, so both pointers must be null or they would
  // point at freed nodes.
  EXPECT_EQ(folder->Children.item(0)->ItemNode, nullptr);
  EXPECT_EQ(l.Saved().find("\"F\""), std::string::npos);
  EXPECT_NE(l.Saved().find("C:\\a.exe"), std::string::npos);
  EXPECT_FALSE(doc.modified());
}

}  // namespace
}  // namespace nimbril
