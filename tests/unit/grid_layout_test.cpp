/*
 * Drives the launcher grid from items XML down to scene nodes and checks where icons, captions,
 * pages and page dots end up. Load parses the text, creates a layer for each page and then lays
 * the items out, so a setting that the layout has to follow is assigned before that call.
 * Animations move when a test advances the clock and hands the new time to the scene, which lets a
 * slide be checked halfway. Page numbers count from 0 in the grid but from 1 in the page
 * indicator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "grid_fixture.h"
#include "items/item_data.h"
#include "items/item_list.h"
#include "items/item_loader.h"
#include "items/items_document.h"
#include "toolkit/scene/clock.h"
#include "toolkit/scene/glyph_source.h"
#include "toolkit/scene/page_indicator.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/check_button.h"
#include "toolkit/host/edit_node.h"
#include "toolkit/scene/text_node.h"
#include "view/item_scene.h"
#include "view/launcher_grid.h"

namespace nimbril {
namespace {

class GridLayout : public GridFixture {
 protected:
  // Loads the items file text the way the launcher does at start.
  void Load(const std::string& xml) {
    ASSERT_NO_FATAL_FAILURE(LoadRootItemsOf(xml));
    // The layers must exist before LayoutItems, which puts the item layers into them.
    for (int i = 0; i < grid_->PageCount(); ++i) grid_->CreatePageLayer(i);
    changed_ = grid_->LayoutItems(items_, document_);
  }

  static std::string Items(const std::string& body) { return "<shortcuts>" + body + "</shortcuts>"; }

  TscItemData& At(std::size_t i) { return *items_.item(i); }

  // Result of the last LayoutItems call: true when packing gave items new slots, false when they
  // kept the stored ones.
  bool changed_ = false;
};

TEST_F(GridLayout, IconsSitAtTheMarginsAndColumnSteps) {
  std::string body;
  for (int i = 0; i < 8; ++i) body += Item(0, i);
  Load(Items(body));
  const int s = grid_->Metrics().icon_size;
  ASSERT_EQ(items_.size(), 8u);
  EXPECT_FALSE(changed_);
  // Seven columns fit a row. SlotX is the left edge of the item layer, half an icon size left of
  // the column position: with 60 px icons the first is 100 - 30 = 70 and the second 377 - 30 =
  // 347.
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(At(i).SlotX + s / 2.0f, 100.0f + 277.0f * i) << i;
    EXPECT_EQ(SceneOf(At(i))->ItemLayer->Parent(), grid_->PageLayer(0));
    // The layer's own top-left corner matches the stored slot.
    EXPECT_FLOAT_EQ(SceneOf(At(i))->ItemLayer->Left(), At(i).SlotX);
  }
  // The eighth item opens the second row.
  const float row_step = static_cast<float>(grid_->Metrics().cell_height + 35);
  EXPECT_FLOAT_EQ(At(7).SlotY - At(0).SlotY, row_step);
  EXPECT_EQ(grid_->pi().PageCount(), 1);
  EXPECT_EQ(grid_->pi().PageIndex(), 1);
}

// The caption font's size is a pixel height: the default 12 makes box glyphs
// round(1.25 x 12) = 15 px high, room for two lines is 2 x 15 + 2, and a row
// steps by icon, caption, the 3 px gap and the vertical space.
TEST_F(GridLayout, CaptionSizeInPixelsSetsTheRowPitch) {
  std::string body;
  for (int i = 0; i < 8; ++i) body += Item(0, i, "Internet Explorer");
  Load(Items(body));
  ASSERT_EQ(items_.size(), 8u);
  EXPECT_FLOAT_EQ(SceneOf(At(0))->CaptionText->Font().size_px, 12.0f);
  EXPECT_EQ(grid_->Metrics().caption_height, 32);
  EXPECT_EQ(grid_->Metrics().cell_height, 60 + 32 + 3);
  EXPECT_FLOAT_EQ(At(7).SlotY - At(0).SlotY, 60.0f + 32 + 3 + 35);
  // The search box's 12 is a pixel height too.
  EXPECT_FLOAT_EQ(grid_->Search().txtSBox().Font().size_px, 12.0f);
}

TEST_F(GridLayout, APageAttributeOfThirtyMakesNinePages) {
  // Page 30 is past the limit of nine pages, so the item is shown on the last one, number 8
  // counted from 0.
  Load(Items(Item(0, 0) + Item(30, 0, "far")));
  EXPECT_EQ(grid_->PageCount(), 9);
  TscItemData& far = At(1);
  EXPECT_EQ(far.text, L"far");
  EXPECT_EQ(SceneOf(far)->ItemLayer->Parent(), grid_->PageLayer(8));
}

TEST_F(GridLayout, AutoArrangePacksAndWritesTheNewSlots) {
  struct Case { bool auto_arrange; int first, second; bool changed; };
  const Case cases[] = {{true, 0, 1, true}, {false, 3, 7, false}};
  for (const Case& c : cases) {
    // Both rounds share the fixture's list and document, so the first round's items are cleared
    // before the next load.
    ClearItems(items_, document_);
    settings_.AutoArrangeIcons = c.auto_arrange;
    Load(Items(Item(0, 3, "a") + Item(0, 7, "b")));
    EXPECT_EQ(At(0).index, c.first);
    EXPECT_EQ(At(1).index, c.second);
    EXPECT_EQ(changed_, c.changed);
    // The slot is kept in three places that must agree: the item's index, the attribute in the
    // document and the list key. Packing 3 and 7 to 0 and 1 has to update them all.
    EXPECT_EQ(*At(1).ItemNode->FindAttribute("index"), std::to_string(c.second));
    EXPECT_EQ(items_[1].key, MakeItemKey(0, c.second));
  }
}

TEST_F(GridLayout, FullPageOverflowsToTheNextPageOnlyWhenItExists) {
  std::string body;
  for (int i = 0; i < 36; ++i) body += Item(0, i, "p0_" + std::to_string(i));
  // Page 0 has 35 slots, so p0_35 is one too many. It is placed before page 1's own item and takes
  // index 0 there, which pushes p1 from 0 to 1.
  Load(Items(body + Item(1, 0, "p1")));
  ASSERT_EQ(items_.size(), 37u);
  TscItemData* overflow = nullptr;
  TscItemData* own = nullptr;
  for (const auto& e : items_) {
    if (e.item->text == L"p0_35") overflow = e.item.get();
    if (e.item->text == L"p1") own = e.item.get();
  }
  ASSERT_TRUE(overflow && own);
  EXPECT_EQ(overflow->page, 1);
  EXPECT_EQ(overflow->index, 0);
  EXPECT_EQ(own->index, 1);
  EXPECT_EQ(*overflow->ItemNode->FindAttribute("page"), "1");

  ClearItems(items_, document_);
  Load(Items(body));
  EXPECT_EQ(items_.size(), 35u);  // one page holds 35; the 36th stays in the file only
}

TEST_F(GridLayout, DotClickJumpsNextToTheTargetThenSlidesOnePage) {
  Load(Items(Item(0, 0) + Item(5, 0)));
  ASSERT_EQ(grid_->PageCount(), 6);
  grid_->GoToPage(1, false);
  ASSERT_FLOAT_EQ(grid_->PagesContainer().Left(), -1920.0f);
  // The indicator counts from 1, so this is page 4. From page 1 the container first jumps to page
  // 3 at -3 x 1920 = -5760, then slides to -7680. CurrentPage is the target as soon as the slide
  // starts.
  grid_->pi().SetPageIndex(5);  // the fifth dot
  EXPECT_FLOAT_EQ(grid_->PagesContainer().Left(), -3.0f * 1920);
  EXPECT_TRUE(grid_->SlideAnimation().IsRunning());
  EXPECT_EQ(grid_->CurrentPage(), 4);
  clock_.Advance(0.3);
  scene_.Advance(clock_.NowSeconds());
  const float midway = grid_->PagesContainer().Left();
  EXPECT_LT(midway, -3.0f * 1920);
  EXPECT_GT(midway, -4.0f * 1920);
  clock_.Advance(0.4);
  scene_.Advance(clock_.NowSeconds());
  EXPECT_FLOAT_EQ(grid_->PagesContainer().Left(), -4.0f * 1920);
  EXPECT_EQ(grid_->pi().PageIndex(), 5);
  // Only the current page and its neighbours are drawn.
  EXPECT_TRUE(grid_->PageLayer(3)->Visible());
  EXPECT_FALSE(grid_->PageLayer(1)->Visible());
}

TEST_F(GridLayout, GoingToTheShownPageDoesNothing) {
  Load(Items(Item(0, 0) + Item(2, 0)));
  grid_->GoToPage(0, true);
  EXPECT_FALSE(grid_->SlideAnimation().IsRunning());
  EXPECT_FALSE(grid_->Guard().Active());
  EXPECT_FALSE(grid_->tmDelPage().Enabled());
  // The step back from 2 to 1 further down is what arms the clean-up timer.
  grid_->GoToPage(2, false);
  EXPECT_FALSE(grid_->tmDelPage().Enabled());  // forward: no page clean-up
  grid_->GoToPage(1, true);
  EXPECT_TRUE(grid_->Guard().Active());
  EXPECT_TRUE(grid_->tmDelPage().Enabled());
  EXPECT_EQ(grid_->CurrentPage(), 1);
}

}  // namespace
}  // namespace nimbril

namespace nimbril {
namespace {

TEST_F(GridLayout, CaptionsFollowTheCaptionSettings) {
  settings_.ShortcutCaptionFontColor = 0x0000FF;  // red in a platform colour value
  settings_.ShortcutCaptionFontBorderColor = 0xFF0000;  // blue
  settings_.ShortcutCaptionFontBorderOpacity = 0.5f;
  settings_.ShortcutCaptionFontShadow = true;
  settings_.ShortcutCaptionFontShadowOpacity = 1.5f;
  settings_.ShortcutCaptionFontStyle = L"Italic";
  settings_.ShortcutCaptionFontSize = 9;
  Load(Items(Item(0, 0, "Mail")));
  const scene::TextNode& caption = *SceneOf(At(0))->CaptionText;
  EXPECT_EQ(caption.Text(), L"Mail");
  // The platform value keeps red in the low byte, while the scene colour has alpha on top and then
  // red, so 0x0000FF becomes 0xFFFF0000.
  EXPECT_EQ(caption.Font().fill, 0xFFFF0000u);
  EXPECT_TRUE(caption.Font().italic);
  EXPECT_FALSE(caption.Font().bold);
  EXPECT_FLOAT_EQ(caption.Font().size_px, 9.0f);  // the size is a pixel height
  EXPECT_TRUE(caption.TextFrame().enabled);
  EXPECT_EQ(caption.TextFrame().color, 0x7F0000FFu);  // 0.5 x 255 truncated
  EXPECT_TRUE(caption.FlatStyle().enabled);
  // An opacity of 1.5 is held to full alpha; 1.5 x 255 = 382 would not fit the top byte.
  EXPECT_EQ(caption.FlatStyle().color >> 24, 0xFFu);
  EXPECT_EQ(caption.Trimming(), scene::Trimming::EllipsisPath);
}

}  // namespace
}  // namespace nimbril

namespace nimbril {
namespace {

TEST_F(GridLayout, IndicatorStripLiesBelowThePagesWithCentredDots) {
  Load(Items(Item(0, 0) + Item(1, 0)));
  EXPECT_FLOAT_EQ(grid_->lpi().Top(), 1050.0f);
  EXPECT_FLOAT_EQ(grid_->lpi().Width(), 1920.0f);
  ASSERT_EQ(grid_->pi().Dots().size(), 2u);
  const auto* first = grid_->pi().Dots().front();
  const auto* last = grid_->pi().Dots().back();
  // A centred row has equal space on both sides, so its two edges add up to the strip's width:
  // edges at 940 and 980 give 1920. The tolerance leaves room for rounding.
  const float row_left = first->Left();
  const float row_right = last->Left() + last->Width();
  EXPECT_NEAR(row_left + row_right, 1920.0f, 2.0f);
}

}  // namespace
}  // namespace nimbril

namespace nimbril {
namespace {

TEST_F(GridLayout, PageDepthAnimationReportsItsEndToWhoStartedIt) {
  Load(Items(Item(0, 0) + Item(1, 0)));
  ASSERT_EQ(grid_->PageCount(), 2);
  EXPECT_EQ(grid_->PageZAnimation(2), nullptr);  // no layer, no animation
  scene::FloatAnimation* z = grid_->PageZAnimation(1);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->Target(), grid_->PageLayer(1));
  EXPECT_DOUBLE_EQ(z->duration, 0.2);
  // AnimateCurrentPageZ works on the current page's layer, so page 1 is made current first.
  grid_->SetCurrentPage(1);
  ASSERT_EQ(grid_->CurrentPageLayer(), grid_->PageLayer(1));
  int finished = 0;
  float finished_at = 0;
  ASSERT_TRUE(grid_->AnimateCurrentPageZ(0, 140, 0.2, [&](float stop) {
    ++finished;
    finished_at = stop;
  }));
  // 0.1 s is half of the 0.2 s run, so nothing is reported yet; at 0.3 s the run has ended and
  // passes on its stop value, 140.
  clock_.Advance(0.1);
  scene_.Advance(clock_.NowSeconds());
  EXPECT_EQ(finished, 0);
  clock_.Advance(0.2);
  scene_.Advance(clock_.NowSeconds());
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(finished_at, 140.0f);
  EXPECT_FLOAT_EQ(grid_->PageLayer(1)->Z(), 140.0f);

  // A run stopped by the next one never reports; the next one does.
  int first = 0;
  int second = 0;
  ASSERT_TRUE(grid_->AnimateCurrentPageZ(140, 0, 0.2, [&](float) { ++first; }));
  ASSERT_TRUE(grid_->AnimateCurrentPageZ(140, 0, 0.2, [&](float) { ++second; }));
  // 0.5 s is longer than both 0.2 s runs together, so a late report from the first run would show
  // up here.
  clock_.Advance(0.5);
  scene_.Advance(clock_.NowSeconds());
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FLOAT_EQ(grid_->PageLayer(1)->Z(), 0.0f);
}

}  // namespace
}  // namespace nimbril
