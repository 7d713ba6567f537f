/*
 * Drives the search panel the way a user does: characters, keys and clicks enter through the
 * scene, and the tests look at the results, the focus, what is visible and what was started. Load
 * has to run first in each test, because it lays out the grid and creates the panel. Starting an
 * item and hiding the launcher go to recorders, so nothing really runs. Several tests remove an
 * item behind the panel's back to check that stale results are noticed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_fixture.h"
#include "items/item_data.h"
#include "toolkit/host/edit_node.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/list_box.h"
#include "view/launcher_control.h"
#include "view/search_click_effect.h"
#include "view/search_menus.h"
#include "view/search_panel.h"
#include "view/item_start.h"

namespace nimbril {
namespace {

// Keeps the captions that were started and the last ctrl state. The plain StartItem fails the
// test, because a search result has to come through StartSearchResult.
class RecordingStart final : public ItemStart {
 public:
  void StartItem(TscItemData&, bool) override { ADD_FAILURE() << "a result starts as a result"; }
  void StartSearchResult(TscItemData& item, bool ctrl) override {
    started.push_back(item.text);
    last_ctrl = ctrl;
  }
  std::vector<std::wstring> started;
  bool last_ctrl = false;
};

class RecordingLauncher final : public LauncherControl {
 public:
  void ShowLauncher() override {}
  void BeforeShow() override {}
  void HideLauncher() override { ++hides; }
  void ToggleLauncher() override {}
  void Relayout() override {}
  void RefreshBackground() override {}
  // The function is declared as never returning, so an empty body will not do; a test that gets
  // here ends the whole run.
  [[noreturn]] void Exit() override { std::abort(); }
  int hides = 0;
};

constexpr int kEnter = 0x0D;

class SearchPanelTest : public GridFixture {
 protected:
  // The order matters: the items are laid out and the search box is placed on the grid before the
  // panel is built on them. Settings that shape the layout must be changed before this call. The
  // focus ends on the pages, where typing starts for a user.
  void Load(const std::vector<std::string>& captions) {
    std::string xml = "<shortcuts>";
    for (std::size_t i = 0; i < captions.size(); ++i) xml += Item(0, static_cast<int>(i), captions[i]);
    LoadRootItemsOf(xml + "</shortcuts>");
    grid_->CreatePageLayer(0);
    grid_->LayoutItems(items_, document_);
    grid_->PlaceSearchBox(true);
    panel_ = std::make_unique<SearchPanel>(scene_, *grid_, settings_, items_,
                                           SearchPanelParts{start_, effect_, menus_, launcher_});
    scene_.SetFocus(&grid_->PagesContainer());
  }
  // Each character goes to whatever has the focus at that moment, so the first one may move the
  // focus to the box and the rest follow it there.
  void Type(const std::wstring& text) {
    for (wchar_t c : text) scene_.Character(c, {});
  }
  void Key(int key, bool ctrl = false) {
    scene::KeyModifiers mods;
    mods.ctrl = ctrl;
    scene_.KeyDown(key, mods);
  }
  // Ids are looked up in items_, so call this only when the items of all listed results still
  // exist.
  std::vector<std::wstring> Results() {
    std::vector<std::wstring> captions;
    for (std::size_t i = 0; i < panel_->ResultCount(); ++i) {
      captions.push_back(FindItemById(items_, panel_->ResultId(i))->text);
    }
    return captions;
  }
  host::TkxEdit& Box() { return grid_->Search().txtSBox(); }
  // Typing while the list has the focus must still reach the box.
  void FocusListAndType(const std::wstring& text) {
    scene_.SetFocus(&panel_->lboxSearch());
    Type(text);
  }

  RecordingStart start_;
  NoSearchClickEffect effect_;
  NoSearchMenus menus_;
  RecordingLauncher launcher_;
  // Declared after the parts it was given, so it is destroyed before them; keep this order.
  std::unique_ptr<SearchPanel> panel_;
};

using Captions = std::vector<std::wstring>;

TEST_F(SearchPanelTest, TypingOnThePagesShowsTheResultsInsteadOfThePages) {
  Load({"Notepad", "Paint", "Spain", "Calculator"});
  Type(L"Pa");
  EXPECT_EQ(Box().Text(), L"Pa");
  EXPECT_EQ(scene_.Focused(), &Box());
  EXPECT_EQ(Results(), (Captions{L"Paint", L"Spain", L"Notepad"}));
  EXPECT_TRUE(grid_->pnlSearch().Visible());
  EXPECT_FALSE(grid_->PagesContainer().Visible());
  EXPECT_FALSE(grid_->lpi().Visible());
  // There is a single search box, which moves between the page and the results panel. The checks
  // after the text is blanked make sure it goes back to its page.
  EXPECT_EQ(grid_->pnlSbox().Parent(), &grid_->pnlSearch());
  ASSERT_NE(panel_->ResultIcon(0), nullptr);

  // Spaces alone count as no query, so the pages return just as for an empty box.
  Box().SetText(L"   ");
  EXPECT_FALSE(grid_->pnlSearch().Visible());
  EXPECT_TRUE(grid_->PagesContainer().Visible());
  EXPECT_TRUE(grid_->lpi().Visible());
  EXPECT_EQ(grid_->pnlSbox().Parent(), grid_->PageLayer(0));
  EXPECT_EQ(panel_->LastQuery(), u"");
}

TEST_F(SearchPanelTest, TypedCharactersReachTheBoxWholeAsUtf16) {
  Load({"Paint", "Caf\xC3\xA9", "\xE8\xAE\xB0\xE4\xBA\x8B\xE6\x9C\xAC"});  // Café, 记事本 in UTF-8
  // A character beyond the basic plane arrives as two halves; the second goes
  // to the box, which has the focus once the first arrived.
  scene_.Character(static_cast<wchar_t>(0xD83D), {});
  scene_.Character(static_cast<wchar_t>(0xDE00), {});
  EXPECT_EQ(Box().Text(), std::wstring({static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)}));
  // Back to an empty box and focus on the pages, so the next character again arrives as the first
  // one.
  Box().SetText(L"");
  scene_.SetFocus(&grid_->PagesContainer());
  Type(L"\u8BB0");  // the first character of the Chinese name, as an input method gives it
  EXPECT_EQ(Results(), (Captions{L"\u8BB0\u4E8B\u672C"}));
  Box().SetText(L"CAFE");
  EXPECT_EQ(Results(), (Captions{L"Caf\u00E9"}));
}

TEST_F(SearchPanelTest, EntriesTakeTheGridSpacing) {
  Load({"Paint"});
  Type(L"p");
  const GridMetrics& m = grid_->Metrics();
  scene::ListBox& list = panel_->lboxSearch();
  const float width = static_cast<float>(m.page_width - 2 * m.margin_left);
  EXPECT_EQ(list.Left(), m.margin_left);
  EXPECT_EQ(list.Top(), m.margin_top);
  EXPECT_EQ(list.Width(), width + 50);
  // Each entry is a pixel narrower than its share of the width, and the list is 50 wider than that
  // width. With a width of 800 and 8 columns, entries are 99 wide and take 792 of 850.
  EXPECT_EQ(list.ItemWidth(), width / m.columns - 1);
  EXPECT_EQ(list.ItemHeight(), m.cell_height + m.vert_space);
  const scene::ImageNode* icon = panel_->ResultIcon(0);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Left(), (list.ItemWidth() - m.icon_size) / 2);
  EXPECT_EQ(icon->Top(), m.vert_space / 2.0f);
  EXPECT_EQ(icon->Width(), m.icon_size);
}

TEST_F(SearchPanelTest, AnUnchangedTrimmedQueryIsNotSearchedAgainButForceIs) {
  Load({"Paint", "Spain"});
  Type(L"pa");
  // The selection serves as the marker here: a search that really runs clears it, so it staying at
  // 1 shows that the query was skipped.
  panel_->lboxSearch().SetItemIndex(1);
  panel_->Search(L"pa", false);
  EXPECT_EQ(panel_->lboxSearch().ItemIndex(), 1);
  Box().SetText(L"pa ");
  EXPECT_EQ(panel_->lboxSearch().ItemIndex(), 1);
  panel_->Search(L"pa", true);
  EXPECT_EQ(panel_->lboxSearch().ItemIndex(), scene::kNoSelection);
}

TEST_F(SearchPanelTest, EnterSelectsThenStartsAndUpReturnsToTheBox) {
  Load({"Notepad", "Paint", "Spain"});
  Type(L"pa");
  // The first Enter only moves from the box to the first result. The second one, now in the list,
  // starts it and passes ctrl on.
  Key(kEnter);
  EXPECT_EQ(scene_.Focused(), &panel_->lboxSearch());
  EXPECT_EQ(panel_->lboxSearch().ItemIndex(), 0);
  EXPECT_TRUE(start_.started.empty());
  Key(kEnter, /*ctrl=*/true);
  EXPECT_EQ(start_.started, (Captions{L"Paint"}));
  EXPECT_TRUE(start_.last_ctrl);
  // Right goes to the second entry, which is still in the top row, so Up has nowhere to go but the
  // box.
  Key(scene::list_keys::kRight);
  Key(scene::list_keys::kUp);
  EXPECT_EQ(scene_.Focused(), &Box());
  Key(scene::list_keys::kDown);
  EXPECT_EQ(scene_.Focused(), &panel_->lboxSearch());
  Key(scene::list_keys::kLeft);  // from the second entry to the first
  EXPECT_EQ(scene_.Focused(), &panel_->lboxSearch());
  // On the first entry Left leaves the list, while the Left before it only moved the selection.
  Key(scene::list_keys::kLeft);
  EXPECT_EQ(scene_.Focused(), &Box());
  EXPECT_EQ(Box().Text(), L"pa");  // the text stays for the next show
  // The letter typed in the list is added to the text in the box, and "pai" drops Notepad from the
  // results.
  FocusListAndType(L"i");
  EXPECT_EQ(Box().Text(), L"pai");
  EXPECT_EQ(Results(), (Captions{L"Paint", L"Spain"}));
}

TEST_F(SearchPanelTest, RightAtTheEndOfTheTextWalksTheResultsRoundTheEnd) {
  Load({"Paint", "Spain"});
  Type(L"pa");
  Key(scene::list_keys::kRight);
  EXPECT_EQ(panel_->lboxSearch().ItemIndex(), 0);
  // The focus is put back each time so that the box, not the list, handles the key. The selection
  // goes from 0 to 1 and then wraps to 0, as there are two results.
  scene_.SetFocus(&Box());
  Key(scene::list_keys::kRight);
  EXPECT_EQ(panel_->lboxSearch().ItemIndex(), 1);
  scene_.SetFocus(&Box());
  Key(scene::list_keys::kRight);
  EXPECT_EQ(panel_->lboxSearch().ItemIndex(), 0);
}

TEST_F(SearchPanelTest, AResultWhoseItemWentIsNotStartedAndTheSearchRunsAgain) {
  Load({"Paint", "Spain"});
  Type(L"pa");
  // The panel still lists Paint at this point, and the test gives up its own hold on the item as
  // well. The launch has to find out that the item is gone.
  std::shared_ptr<TscItemData> gone = items_.Remove(items_.item(0));
  FreeItem(*gone);
  gone.reset();
  panel_->LaunchSearchResult(0, false);
  EXPECT_TRUE(start_.started.empty());
  EXPECT_EQ(Results(), (Captions{L"Spain"}));
}

// The new search changes the results while the clicked entry is still handling its event, so that
// entry must survive its own click.
TEST_F(SearchPanelTest, AClickOnAResultWhoseItemWentSearchesAgainFromInsideTheClick) {
  Load({"Paint", "Spain"});
  Type(L"pa");
  std::shared_ptr<TscItemData> gone = items_.Remove(items_.item(0));
  FreeItem(*gone);
  gone.reset();
  const scene::ImageNode* icon = panel_->ResultIcon(0);
  ASSERT_NE(icon, nullptr);
  const scene::RectF bounds = icon->ScreenBounds();
  const scene::PointF centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  scene_.PointerDown(centre, scene::PointerButton::Left, {});
  scene_.PointerUp(centre, scene::PointerButton::Left, {});
  EXPECT_TRUE(start_.started.empty());
  EXPECT_EQ(Results(), (Captions{L"Spain"}));
  // The entry that took the click now shows the remaining result, and starts it.
  scene_.PointerDown(centre, scene::PointerButton::Left, {});
  scene_.PointerUp(centre, scene::PointerButton::Left, {});
  EXPECT_EQ(start_.started, (Captions{L"Spain"}));
}

TEST_F(SearchPanelTest, AResultFollowsItsItemsPicture) {
  Load({"Paint"});
  Type(L"pai");
  raster::Bitmap bitmap(4, 4);
  const raster::SharedBitmap picture = raster::SharedBitmap::Publish(std::move(bitmap));
  panel_->ItemPictureChanged(items_.item(0)->id, picture);
  // Comparing addresses shows that the result uses the very picture it was handed and not a copy.
  EXPECT_EQ(panel_->ResultIcon(0)->Bitmap().get(), picture.get());
}

TEST_F(SearchPanelTest, AClickOnThePanelOutsideTheListHidesTheLauncher) {
  Load({"Paint"});
  Type(L"p");
  // The list starts at the grid margins, so this point counts on both being wider than 5 pixels.
  scene_.PointerDown({5, 5}, scene::PointerButton::Left, {});
  scene_.PointerUp({5, 5}, scene::PointerButton::Left, {});
  EXPECT_EQ(launcher_.hides, 1);
}

TEST_F(SearchPanelTest, AHandEditedZeroColumnCountStillLaysTheListOut) {
  // Set before Load, which lays the grid out from the settings. The entry width is a division by
  // the column count, so a zero must not get that far.
  settings_.itemCountEveryRow = 0;
  Load({"Paint"});
  Type(L"p");
  EXPECT_GE(panel_->lboxSearch().Columns(), 2);
  EXPECT_GT(panel_->lboxSearch().ItemWidth(), 1);
}

}  // namespace
}  // namespace nimbril
