/*
 * Covers turning the XML of the items file into item records, keeping those records sorted, and
 * letting them go again. Loaded parses a text and runs LoadRootItems as the launcher would, then
 * leaves document, list and scene order open to the checks. Records point at their elements in the
 * document, so several tests look at both sides: what the record holds and what Serialize would
 * write. Loading may tidy elements in memory, and the tests separate tidying that waits for the
 * next change from changes that mark the document. The ItemList tests need no document and work on
 * keys of the form "page,index".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/item_loader.h"

namespace nimbril {
namespace {

constexpr char kHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

// A document loaded the way the launcher does it, with a counting GUID source and a
// scene builder that records the order in which items got their scene objects.
struct Loaded {
  // Declared before items so that it is destroyed after them, as the records hold pointers into
  // its tree.
  ItemsDocument doc;
  ItemList items;
  std::vector<std::wstring> scene_order;
  int guids = 0;

  // Keeps a reference to scene_order, which is declared above recorder and so already exists when
  // recorder is built.
  class Recorder : public ItemSceneBuilder {
   public:
    explicit Recorder(std::vector<std::wstring>& order) : order_(order) {}
    void BuildItemScene(TscItemData& item) override {
      order_.push_back(item.text);
      // Gives each item a real scene object, so that the release test can tell a freed scene from
      // one that was not there.
      item.Scene = std::make_unique<ItemSceneObjects>();
    }

   private:
    std::vector<std::wstring>& order_;
  } recorder{scene_order};

  explicit Loaded(const std::string& xml, std::size_t capacity = 35) {
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(doc.Parse(xml));
    ItemLoadContext context{doc, [this] { return L"{GUID-" + std::to_wstring(++guids) + L"}"; },
                            &recorder};
    LoadRootItems(context, capacity, items);
  }
};

TEST(LoadItemNode, ReadsEveryFieldAndTrimsTheTexts) {
  Loaded l(std::string(kHead) +
           "<shortcuts><item text=\" Cap \" path=\" C:\\Apps\\tool.v2.exe \" arguments=\" -x \" "
           "description=\" d \" hotkey=\" h \" icon=\" i.png \" page=\"2\" index=\"5\" showCmd=\"3\" "
           "customfolderIcon=\"true\"/></shortcuts>");
  ASSERT_EQ(l.items.size(), 1u);
  const TscItemData& it = *l.items.item(0);
  EXPECT_EQ(it.text, L"Cap");
  EXPECT_EQ(it.path, L"C:\\Apps\\tool.v2.exe");
  // Only the last extension is cut, so tool.v2.exe keeps its inner dot.
  EXPECT_EQ(it.FileTitle, L"tool.v2");
  EXPECT_EQ(it.arguments, L"-x");
  EXPECT_EQ(it.description, L"d");
  // Hotkey and icon keep their outer spaces, unlike the text, path, arguments and description
  // above.
  EXPECT_EQ(it.hotkey, L" h ");
  EXPECT_EQ(it.icon, L" i.png ");
  EXPECT_EQ(it.page, 2);
  EXPECT_EQ(it.index, 5);
  EXPECT_EQ(it.showCmd, 3);
  EXPECT_TRUE(it.customfolderIcon);
  EXPECT_FALSE(it.isFolder);
  EXPECT_EQ(it.ItemNode, l.doc.root()->ChildElements()[0]);
  EXPECT_EQ(l.items[0].key, L"2,5");
  EXPECT_FALSE(l.doc.modified());
}

TEST(LoadItemNode, DefaultsAreNormalisedAndReachTheDiskOnlyWithTheNextChange) {
  // Every attribute here except path and text repeats a default; a.exe.png counts as one because
  // it is the name derived from the path.
  Loaded l(std::string(kHead) +
           "<shortcuts><item path=\"C:\\a.exe\" text=\"A\" showCmd=\"1\" isFolder=\"false\" "
           "icon=\"a.exe.png\" page=\"0\"/></shortcuts>");
  const TscItemData& it = *l.items.item(0);
  EXPECT_EQ(it.showCmd, 1);
  EXPECT_FALSE(it.isFolder);
  EXPECT_EQ(it.icon, L"a.exe.png");
  EXPECT_FALSE(l.doc.modified());  // nothing to save yet

  // One real change is enough to bring the tidied element to the output: showCmd, isFolder, icon
  // and page are gone and the new index stands at the end.
  l.doc.WriteAttrInt(it.ItemNode, "index", 4, 0);
  EXPECT_EQ(l.doc.Serialize(), std::string(kHead) +
                                   "<shortcuts>\r\n"
                                   "\t<item path=\"C:\\a.exe\" text=\"A\" index=\"4\"/>\r\n"
                                   "</shortcuts>\r\n");
}

TEST(LoadItemNode, DefaultIconNames) {
  struct Case {
    std::wstring path;
    std::wstring icon;
  };
  // A drive gives the same icon name with or without its backslash and in either case, so "d:" and
  // "D:\" share D.png.
  const Case cases[] = {
      {L"C:\\Windows\\notepad.exe", L"notepad.exe.png"},
      {L"Word.lnk", L"Word.lnk.png"},
      {L"D:\\", L"D.png"},
      {L"d:", L"D.png"},
      {L"Computer", L"Computer.png"},
      {L"", L".png"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultIconName(c.path), c.icon) << c.path;
}

TEST(LoadItemNode, FolderChildrenIgnoreIsFolderAndPage) {
  // The first child claims to be a folder on page 3 and has a child of its own; it must load as a
  // plain item on page 0 without children. The note element between the two items yields no
  // record.
  Loaded l(std::string(kHead) +
           "<shortcuts><item text=\"F\" isFolder=\"true\" folderGUID=\"{X}\" page=\"1\" index=\"4\">"
           "<item text=\"c1\" isFolder=\"true\" page=\"3\"><item text=\"deeper\"/></item>"
           "<note/>"
           "<item text=\"c0\" index=\"1\"/>"
           "</item></shortcuts>");
  ASSERT_EQ(l.items.size(), 1u);
  const TscItemData& folder = *l.items.item(0);
  EXPECT_TRUE(folder.isFolder);
  ASSERT_EQ(folder.Children.size(), 2u);
  const TscItemData& c1 = *folder.Children.item(0);
  EXPECT_EQ(c1.text, L"c1");
  EXPECT_FALSE(c1.isFolder);
  EXPECT_TRUE(c1.Children.empty());
  EXPECT_EQ(c1.page, 0);
  EXPECT_EQ(c1.ParentFolder, &folder);
  EXPECT_EQ(folder.Children[0].key, L"0,0");
  // Children keep the folder's order until it is laid out.
  EXPECT_EQ(folder.Children.item(1)->text, L"c0");
  EXPECT_EQ(folder.Children[1].key, L"0,1");
  // The ignored attributes stay in the file.
  EXPECT_NE(c1.ItemNode->FindAttribute("isFolder"), nullptr);
  // The folder gets its scene object before its children do, and the children follow in file
  // order.
  EXPECT_EQ(l.scene_order, (std::vector<std::wstring>{L"F", L"c1", L"c0"}));
}

TEST(LoadItemNode, FolderWithoutGuidGetsOneAndMarksTheDocument) {
  Loaded l(std::string(kHead) +
           "<shortcuts><item text=\"F\" isFolder=\"true\"/><item text=\"G\" isFolder=\"1\" "
           "folderGUID=\"{KEEP}\"/></shortcuts>");
  // A made-up GUID must be saved, or the folder would get a different one at the next start, so
  // this load does mark the document. The count of 1 shows that the folder with {KEEP} did not ask
  // for one.
  EXPECT_TRUE(l.doc.modified());
  EXPECT_EQ(l.guids, 1);
  ASSERT_EQ(l.items.size(), 2u);
  EXPECT_EQ(l.items.item(0)->folderGUID, L"{GUID-1}");
  EXPECT_EQ(*l.items.item(0)->ItemNode->FindAttribute("folderGUID"), "{GUID-1}");
  EXPECT_EQ(l.items.item(1)->folderGUID, L"{KEEP}");
}

TEST(LoadRootItems, CapacityCountsEveryChildAndKeepsTheRestUnseen) {
  std::string xml = std::string(kHead) + "<shortcuts>";
  for (int i = 0; i < 50; ++i) xml += "<item text=\"i" + std::to_string(i) + "\"/>";
  xml += "</shortcuts>";
  ItemsDocument probe;
  ASSERT_TRUE(probe.Parse(xml));
  const int pages = CountItemPages(*probe.root());
  EXPECT_EQ(pages, 1);

  // No item names a page, so there is 1 page and room for 7 * 5 * 1 = 35 of the 50 items.
  Loaded l(xml, static_cast<std::size_t>(7 * 5 * pages));
  EXPECT_EQ(l.items.size(), 35u);
  EXPECT_EQ(l.doc.root()->ChildElements().size(), 50u);
  EXPECT_FALSE(l.doc.modified());
  // The 15 items beyond the capacity have no records but stay in the tree, so a save does not lose
  // them.
  EXPECT_EQ(l.doc.Serialize(), WriteXml(*probe.root()));

  // Other elements take a place too.
  Loaded mixed(std::string(kHead) + "<shortcuts><other/><item text=\"a\"/><item text=\"b\"/></shortcuts>", 2);
  ASSERT_EQ(mixed.items.size(), 1u);
  EXPECT_EQ(mixed.items.item(0)->text, L"a");
}

TEST(LoadRootItems, OtherElementsSurviveLoadAndSave) {
  const std::string xml = std::string(kHead) +
                          "<shortcuts>\r\n"
                          "\t<widget kind=\"clock\">\r\n"
                          "\t\t<setting>24h</setting>\r\n"
                          "\t</widget>\r\n"
                          "\t<item path=\"C:\\a.exe\"/>\r\n"
                          "</shortcuts>\r\n";
  // The file is already in the form Serialize writes, tabs and line ends included, so the
  // comparison can be made byte by byte.
  Loaded l(xml);
  EXPECT_EQ(l.items.size(), 1u);
  EXPECT_EQ(l.doc.Serialize(), xml);
}

TEST(LoadItemNode, PlacesFromTheFileAreBroughtIntoRangeAndWrittenBack) {
  struct Case {
    std::string attributes;
    int page, index;
    std::string written;  // the element as saved afterwards
  };
  // Pages are held to 0 through 8 and indexes to 0 through kMaxItemIndex. Page 9 becomes 8 and is
  // written back as 8, while a negative page becomes 0, which is the default, so its attribute
  // disappears.
  const Case cases[] = {
      {"page=\"2\" index=\"5\"", 2, 5, "<item text=\"t\" page=\"2\" index=\"5\"/>"},
      {"page=\"8\"", 8, 0, "<item text=\"t\" page=\"8\"/>"},
      {"page=\"9\"", 8, 0, "<item text=\"t\" page=\"8\"/>"},
      {"page=\"2147483647\" index=\"2147483647\"", 8, kMaxItemIndex,
       "<item text=\"t\" page=\"8\" index=\"" + std::to_string(kMaxItemIndex) + "\"/>"},
      {"page=\"-2147483648\" index=\"-7\"", 0, 0, "<item text=\"t\"/>"},
      {"page=\"99999999999\"", 0, 0, "<item text=\"t\"/>"},  // not a number: the default
  };
  for (const Case& c : cases) {
    Loaded l(std::string(kHead) + "<shortcuts><item text=\"t\" " + c.attributes + "/></shortcuts>");
    ASSERT_EQ(l.items.size(), 1u);
    EXPECT_EQ(l.items.item(0)->page, c.page) << c.attributes;
    EXPECT_EQ(l.items.item(0)->index, c.index) << c.attributes;
    // The list key must be built from the corrected place; one made from the raw attributes would
    // sort the item where it is not shown.
    EXPECT_EQ(l.items[0].key, MakeItemKey(c.page, c.index));
    EXPECT_NE(l.doc.Serialize().find(c.written), std::string::npos) << l.doc.Serialize();
  }
  // A file already in range is left as it is.
  Loaded normal(std::string(kHead) + "<shortcuts><item text=\"t\" page=\"8\" index=\"34\"/></shortcuts>");
  EXPECT_FALSE(normal.doc.modified());

  // A folder child's index is brought into range too.
  Loaded folder(std::string(kHead) +
                "<shortcuts><item text=\"F\" isFolder=\"true\" folderGUID=\"{F}\">"
                "<item text=\"c\" index=\"-2147483648\"/></item></shortcuts>");
  ASSERT_EQ(folder.items.item(0)->Children.size(), 1u);
  EXPECT_EQ(folder.items.item(0)->Children[0].item->index, 0);
}

TEST(CountItemPages, LargestPagePlusOneWithinOneToNine) {
  struct Case {
    std::string children;
    int pages;
  };
  // Pages count from 0, so a largest page of 2 means 3 pages. The result stays within 1 and 9, and
  // for 2147483647 the limit has to apply before one is added, since the sum would overflow an
  // int.
  const Case cases[] = {
      {"", 1},
      {"<item page=\"2\"/><item page=\"1\"/>", 3},
      {"<item page=\"-4\"/>", 1},
      {"<item page=\"x\"/><item/>", 1},
      {"<item page=\"40\"/>", 9},
      {"<item page=\"2147483647\"/>", 9},
      {"<other page=\"5\"/>", 1},  // only items count
  };
  for (const auto& c : cases) {
    ItemsDocument doc;
    ASSERT_TRUE(doc.Parse("<shortcuts>" + c.children + "</shortcuts>"));
    EXPECT_EQ(CountItemPages(*doc.root()), c.pages) << c.children;
  }
}

TEST(ItemList, OrdersByPageThenIndexAsIntegersWithDuplicates) {
  ItemList list;
  const std::wstring keys[] = {L"1,10", L"0,2", L"1,9", L"garbage", L"0,2", L"10,0", L"2,-1", L"x,3"};
  for (const auto& k : keys) list.Add(k, std::make_shared<TscItemData>());
  std::vector<std::wstring> got;
  for (const auto& e : list) got.push_back(e.key);
  // Comparing numbers puts "1,9" before "1,10", where comparing text would swap them. A part that
  // is no number sorts as 0, so "x,3" falls between "0,2" and "1,9", and "garbage" comes first.
  EXPECT_EQ(got, (std::vector<std::wstring>{L"garbage", L"0,2", L"0,2", L"x,3", L"1,9", L"1,10",
                                            L"2,-1", L"10,0"}));
}

TEST(ItemList, RekeyMovesAnItemToItsNewPlace) {
  ItemList list;
  std::vector<std::shared_ptr<TscItemData>> items;
  for (int i = 0; i < 3; ++i) {
    auto it = std::make_shared<TscItemData>();
    it->index = i;
    items.push_back(it);
    list.Add(MakeItemKey(0, i), it);
  }
  items[0]->page = 1;
  items[0]->index = 0;
  // Changing page or index leaves the list as it was; Rekey renews the key and moves the entry.
  // Here (0,0) becomes (1,0), so the item goes from first place to last, behind (0,1) and (0,2).
  list.Rekey(items[0].get());
  EXPECT_EQ(list.item(2), items[0].get());
  EXPECT_EQ(list[2].key, L"1,0");
  EXPECT_EQ(list.IndexOf(items[1].get()), 0u);
  EXPECT_EQ(list.Remove(items[1].get()), items[1]);
  EXPECT_EQ(list.Remove(items[1].get()), nullptr);
}

TEST(FreeItem, ReleasesSceneObjectsChildrenFirstAndLeavesTheElement) {
  Loaded l(std::string(kHead) +
           "<shortcuts><item text=\"F\" isFolder=\"true\" folderGUID=\"{X}\"><item text=\"c\"/>"
           "</item></shortcuts>");
  std::shared_ptr<TscItemData> folder = l.items[0].item;
  std::shared_ptr<TscItemData> child = folder->Children[0].item;  // as a task would hold it
  const std::uint64_t child_id = child->id;
  EXPECT_EQ(FindItemById(l.items, child_id), child.get());

  // The folder leaves the list before it is freed, so the list does not keep a record whose scene
  // and children are gone.
  l.items.Remove(folder.get());
  FreeItem(*folder);
  EXPECT_FALSE(folder->Scene);
  EXPECT_FALSE(child->Scene);
  // The child can outlive the folder through the pointer held here, so its link to the parent has
  // to be cleared.
  EXPECT_EQ(child->ParentFolder, nullptr);
  EXPECT_TRUE(folder->Children.empty());
  EXPECT_EQ(FindItemById(l.items, child_id), nullptr);
  // Freeing a record is not deleting the item: its element stays in the document and would be
  // saved again.
  EXPECT_EQ(l.doc.root()->ChildElements().size(), 1u);
}

TEST(ClearItems, EmptiesListAndDocumentAndUnlinksHeldRecords) {
  Loaded l(std::string(kHead) + "<shortcuts><item text=\"a\"/></shortcuts>");
  std::shared_ptr<TscItemData> held = l.items[0].item;
  ClearItems(l.items, l.doc);
  EXPECT_TRUE(l.items.empty());
  // Clearing the document destroys the element, so a record still held elsewhere must lose its
  // pointer to it.
  EXPECT_EQ(held->ItemNode, nullptr);
  EXPECT_TRUE(l.doc.root()->ChildElements().empty());
}

}  // namespace
}  // namespace nimbril
