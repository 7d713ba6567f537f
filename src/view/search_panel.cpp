/*
 * Turns the text of the search box into a list of results and starts the chosen one. Box changes
 * reach Search, which asks the query object whether there is anything new to do and then shows
 * either the pages or the results. ShowResults fills results_ from the index, and the list calls
 * BuildEntry with an index into that vector for the entries it needs. Drawing uses a weak pointer
 * to the item, while starting an item or opening its menu looks it up again by id. The key
 * handlers pass the focus back and forth between box and list. Detach must run while the grid
 * still exists.
 */
#include "view/search_panel.h"

#include <algorithm>
#include <exception>

#include "app/launcher_settings.h"
#include "base/text.h"
#include "items/item_data.h"
#include "items/item_list.h"
#include "search/search_match.h"
#include "toolkit/host/edit_node.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/list_box.h"
#include "toolkit/scene/scene.h"
#include "toolkit/scene/text_node.h"
#include "view/caption_style.h"
#include "view/item_scene.h"
#include "view/item_start.h"
#include "view/launcher_control.h"
#include "view/launcher_grid.h"
#include "view/search_click_effect.h"
#include "view/search_menus.h"

namespace nimbril {

namespace {

constexpr float kListExtraWidthPx = 50;  // room for the scroll bar right of the last column
constexpr float kCaptionGapPx = 3;

// A null node, as when nothing has the focus, counts as outside.
bool IsDescendantOrSelf(const scene::Node* ancestor, const scene::Node* node) {
  return node && (node == ancestor || ancestor->IsAncestorOf(*node));
}

}  // namespace

SearchPanel::SearchPanel(scene::Scene& scene, LauncherGrid& grid, const LauncherSettings& settings,
                         const ItemList& items, SearchPanelParts parts)
    : scene_(scene), grid_(grid), settings_(settings), items_(items), parts_(parts) {
  scene::Node& panel = grid_.pnlSearch();
  root_ = &panel.Add<scene::Node>();
  root_->SetName(L"RootSearchPnl");
  root_->SetAlign(scene::Align::Client);
  root_->on.pointer_up = [this](scene::Node&, scene::PointerEvent& e) { RootSearchPnlMouseUp(e); };
  list_ = &root_->Add<scene::ListBox>();
  list_->SetName(L"lboxSearch");
  list_->build_entry = [this](std::size_t i, scene::Node& entry) { BuildEntry(i, entry); };
  list_->on.key_down = [this](scene::Node&, scene::KeyEvent& e) { lboxSearchKeyDown(e); };
  list_->on.pointer_up = [this](scene::Node&, scene::PointerEvent& e) { lboxSearchMouseUp(e); };
  // Typing while a result is selected goes on with the query.
  list_->on.character = [this](scene::Node&, scene::KeyEvent& e) { PagesCharacter(e); };
  // The wheel anywhere over the panel scrolls the list.
  root_->on.wheel = [this](scene::Node&, scene::PointerEvent& e) { list_->OnWheel(e); };

  // The box and the pages container belong to the grid, and these callbacks capture this panel, so
  // Detach has to clear them before either side goes away.
  host::TkxEdit& box = grid_.Search().txtSBox();
  box.SetMaxLength(kSearchBoxMaxLength);
  box.SetClearButtonEnabled(true);
  box.on_change = [this](host::TkxEdit& edit) { Search(Trim(edit.Text()), false); };
  box.on_key_down = [this](host::TkxEdit&, scene::KeyEvent& e) { txtSBoxKeyDown(e); };
  grid_.PagesContainer().on.character = [this](scene::Node&, scene::KeyEvent& e) { PagesCharacter(e); };
}

SearchPanel::~SearchPanel() { Detach(); }

void SearchPanel::Detach() {
  // A second call returns here without touching the grid, so the destructor may run after the grid
  // is gone if Detach was called earlier. The cleared flag also turns later Search calls into
  // no-ops.
  if (!attached_) return;
  attached_ = false;
  host::TkxEdit& box = grid_.Search().txtSBox();
  box.on_change = nullptr;
  box.on_key_down = nullptr;
  grid_.PagesContainer().on.character = nullptr;
}

void SearchPanel::SearchAgain() { Search(Trim(grid_.Search().txtSBox().Text()), true); }

void SearchPanel::Search(const std::wstring& text, bool force) {
  if (!attached_) return;
  // An empty optional means there is nothing to do, which differs from an optional holding an
  // empty query: that one brings the pages back.
  const std::optional<std::u16string> query = query_.Next(text, force);
  if (!query) return;
  scene::UpdateScope update(scene_);
  if (query->empty()) {
    ShowPages();
  } else {
    ShowResults(*query);
  }
  // The show and hide effects in ShowHide can leave the current page at opacity 0, so it is made
  // opaque whichever view was chosen.
  if (scene::Node* page = grid_.CurrentPageLayer()) page->SetOpacity(1);
}

void SearchPanel::ShowPages() {
  // Taken before anything is hidden or moved. The search box sits under the result panel while
  // results show, but it moves out with its own focus, so only focus elsewhere in the panel, such
  // as on the list, is handed to the pages.
  const bool focus_was_inside = IsDescendantOrSelf(&grid_.pnlSearch(), scene_.Focused()) &&
                                !IsDescendantOrSelf(&grid_.pnlSbox(), scene_.Focused());
  results_.clear();
  list_->Reset(0);
  grid_.pnlSearch().SetVisible(false);
  grid_.ShowPages(true);
  grid_.lpi().SetVisible(true);
  grid_.PlaceSearchBox(true);
  if (focus_was_inside) grid_.FocusPages();
}

void SearchPanel::LayoutList() {
  const GridMetrics& m = grid_.Metrics();
  const float width = static_cast<float>(m.page_width - 2 * m.margin_left);
  list_->SetBounds(static_cast<float>(m.margin_left), static_cast<float>(m.margin_top), width,
                   static_cast<float>(m.page_height - m.margin_top));
  list_->SetColumns(m.columns);
  // A page 1000 wide with side margins of 50 and 5 columns gives a list width of 900 and entries
  // 179 wide. The pixel taken off each entry leaves slack, so a full row stays narrower than the
  // list.
  list_->SetItemSize(width / static_cast<float>(m.columns) - 1,
                     static_cast<float>(m.cell_height + m.vert_space));
}

// Replaces the results and swaps the pages for the panel. The old results are dropped before
// matching, so a failure while indexing leaves an empty or partial list, never a mix of two
// queries.
void SearchPanel::ShowResults(const std::u16string& query) {
  LayoutList();
  results_.clear();
  try {
    index_.Refresh(items_);
    const auto& candidates = index_.Candidates();
    for (const search::SearchHit& hit :
         search::MatchCandidates(candidates, query, settings_.EnabledTolerantSearch)) {
      // A hit's candidate number is an index into this refresh's candidates, so it is resolved to
      // an item here and not stored.
      results_.push_back({hit.id, candidates[hit.candidate].item});
    }
  } catch (const std::exception&) {
    // Whatever was found so far is shown.
  }
  list_->Reset(results_.size());
  // Widened after LayoutList has derived the entry size, so the columns keep the grid's spacing.
  // LayoutList sets the width anew on each search, so the extra does not add up.
  list_->SetWidth(list_->Width() + kListExtraWidthPx);
  // SearchBox::Place moves the box under this panel only when the panel is already visible, hence
  // this comes before placing the box.
  grid_.pnlSearch().SetVisible(true);
  // The box leaves the pages before they hide, so that it keeps the focus.
  grid_.PlaceSearchBox(false);
  grid_.ShowPages(false);
  grid_.lpi().SetVisible(false);
}

void SearchPanel::BuildEntry(std::size_t index, scene::Node& entry) {
  // An index past the current results leaves the entry as it is.
  if (index >= results_.size()) return;
  // A recycled entry keeps its icon and caption nodes; a new one gets them.
  if (entry.Children().size() != 2) {
    entry.ClearChildren();
    auto& icon = entry.Add<scene::ImageNode>();
    icon.SetName(L"imgItemIcon");
    icon.SetMode(scene::ImageMode::Stretch);
    // Set once: the entry's tag names the result it shows now.
    icon.on.pointer_down = [this](scene::Node& self, scene::PointerEvent&) {
      list_->SetItemIndex(self.Parent()->Tag());
    };
    icon.on.pointer_up = [this](scene::Node& self, scene::PointerEvent& e) {
      imgItemIconMouseUp(static_cast<std::size_t>(self.Parent()->Tag()), e);
    };
    auto& caption = entry.Add<scene::TextNode>();
    caption.SetName(L"txtItemCap");
    caption.SetHitTest(false);
  }
  auto& icon = static_cast<scene::ImageNode&>(*entry.Children()[0]);
  auto& caption = static_cast<scene::TextNode&>(*entry.Children()[1]);
  StyleCaption(icon, caption);  // unchanged settings change nothing
  const std::shared_ptr<const TscItemData> item = results_[index].item.lock();
  entry.SetVisible(item != nullptr);  // freed under the results: the next search drops it
  if (!item) return;
  const GridMetrics& m = grid_.Metrics();
  const float s = static_cast<float>(m.icon_size);
  // Half the vertical space goes above the icon. With a space of 20 and an icon of 48 the icon
  // starts at 10 and the caption at 10 + 48 + 3 = 61, with room for two caption heights.
  const float icon_top = static_cast<float>(m.vert_space) / 2;
  icon.SetBounds((entry.Width() - s) / 2, icon_top, s, s);
  const ItemScene* objects = SceneOf(*item);
  // An item without scene objects or icon gets an empty bitmap, which also clears the picture a
  // recycled entry had from its former result.
  icon.SetBitmap(objects && objects->IconImage ? objects->IconImage->Bitmap() : raster::SharedBitmap{});
  caption.SetBounds(0, icon_top + s + kCaptionGapPx, entry.Width(), 2.0f * static_cast<float>(m.caption_height));
  caption.SetText(item->text);
}

void SearchPanel::StyleCaption(scene::ImageNode& icon, scene::Node& caption_node) const {
  auto& caption = static_cast<scene::TextNode&>(caption_node);
  ItemScene styled;  // borrows the two nodes for the shared caption look
  styled.IconImage = &icon;
  styled.CaptionText = &caption;
  nimbril::ApplyCaptionStyle(styled, settings_);
  // Set after the shared style, so results are centred and wrapped whatever that style chose.
  caption.SetHAlign(scene::TextAlign::Center);
  caption.SetWordWrap(true);
  icon.SetCursor(scene::Cursor::Hand);
}

void SearchPanel::ApplyCaptionStyle() {
  for (std::size_t i = 0; i < results_.size(); ++i) {
    scene::Node* entry = list_->EntryNode(i);
    // Results without a built entry are skipped, since BuildEntry styles them when they are
    // needed.
    if (!entry || entry->Children().size() < 2) continue;
    StyleCaption(static_cast<scene::ImageNode&>(*entry->Children()[0]), *entry->Children()[1]);
  }
}

scene::ImageNode* SearchPanel::ResultIcon(std::size_t index) const {
  scene::Node* entry = list_->EntryNode(index);
  if (!entry || entry->Children().empty()) return nullptr;
  return static_cast<scene::ImageNode*>(entry->Children()[0].get());
}

void SearchPanel::ItemPictureChanged(std::uint64_t item_id, const raster::SharedBitmap& picture) {
  // The loop does not stop at the first match, so an id listed twice is updated in both places. A
  // result without an entry is passed over.
  for (std::size_t i = 0; i < results_.size(); ++i) {
    if (results_[i].id != item_id) continue;
    if (scene::ImageNode* icon = ResultIcon(i)) icon->SetBitmap(picture);
  }
}

void SearchPanel::LaunchSearchResult(std::size_t index, bool ctrl) {
  if (index >= results_.size()) return;
  // The id is looked up at the moment of use, so an item deleted or reloaded since the search is
  // never started through an old pointer.
  TscItemData* item = FindItemById(items_, results_[index].id);
  if (!item) {
    SearchAgain();  // the items changed under the results
    return;
  }
  parts_.click_effect.ClearPressedIcon();
  if (settings_.EnabledClickScaleAni) {
    if (scene::ImageNode* icon = ResultIcon(index)) parts_.click_effect.PlayResultClickEffect(*icon);
  }
  parts_.start.StartSearchResult(*item, ctrl);
}

void SearchPanel::FocusList(int select) {
  scene_.SetFocus(list_);
  list_->SetItemIndex(select);
}

void SearchPanel::FocusBox() { scene_.SetFocus(&grid_.Search().txtSBox()); }

void SearchPanel::txtSBoxKeyDown(scene::KeyEvent& e) {
  host::TkxEdit& box = grid_.Search().txtSBox();
  const bool have_results = !results_.empty() && grid_.pnlSearch().Visible();
  // The selection outlives the move of focus to the box, so Enter and Down return to the result
  // chosen before, or to the first if there is none.
  const int selected = list_->ItemIndex();
  switch (e.key) {
    case host::keys::kReturn:
      if (!IsBlank(box.Text()) && have_results) {
        FocusList(selected == scene::kNoSelection ? 0 : selected);
      }
      e.handled = true;  // Enter starts nothing from the box itself
      break;
    case scene::list_keys::kRight:
      // Right leaves the box only with the caret at the end and nothing selected; otherwise it is
      // left unhandled for editing. Each such press moves one result on and wraps: with 5 results,
      // index 4 is followed by (4 + 1) % 5 = 0.
      if (have_results && box.Caret() == box.Text().size() && box.SelectionStart() == box.SelectionEnd()) {
        const int next = selected == scene::kNoSelection ? 0 : (selected + 1) % static_cast<int>(results_.size());
        FocusList(next);
        e.handled = true;
      }
      break;
    case scene::list_keys::kDown:
      if (have_results) {
        FocusList(selected == scene::kNoSelection ? 0 : selected);
        e.handled = true;
      }
      break;
    default:
      break;
  }
}

void SearchPanel::lboxSearchKeyDown(scene::KeyEvent& e) {
  const int selected = list_->ItemIndex();
  switch (e.key) {
    case host::keys::kReturn:
      if (selected != scene::kNoSelection) LaunchSearchResult(static_cast<std::size_t>(selected), e.modifiers.ctrl);
      e.handled = true;
      break;
    case scene::list_keys::kLeft:
      // Left goes back to the box only from the first result or without a selection; elsewhere the
      // key stays unhandled.
      if (selected <= 0) {
        FocusBox();
        e.handled = true;
      }
      break;
    case scene::list_keys::kUp:
      // An index below the column count lies in the top row: with 5 columns, Up from index 4
      // returns to the box and from index 5 does not.
      if (selected < list_->Columns()) {
        FocusBox();
        e.handled = true;
      }
      break;
    default:
      break;
  }
}

void SearchPanel::imgItemIconMouseUp(std::size_t index, scene::PointerEvent& e) {
  if (e.button == scene::PointerButton::Right) {
    // Cleared before the bounds check, so the press is forgotten even when the result no longer
    // exists.
    parts_.click_effect.ClearPressedIcon();
    if (index < results_.size()) {
      if (TscItemData* item = FindItemById(items_, results_[index].id)) parts_.menus.OpenIconMenu(*item, e.scene);
    }
    return;
  }
  LaunchSearchResult(index, e.modifiers.ctrl);
}

void SearchPanel::lboxSearchMouseUp(scene::PointerEvent& e) {
  if (e.button == scene::PointerButton::Right) parts_.menus.OpenMainMenu(e.scene);
}

void SearchPanel::RootSearchPnlMouseUp(scene::PointerEvent& e) {
  if (e.button == scene::PointerButton::Right) {
    parts_.menus.OpenMainMenu(e.scene);
  } else if (!settings_.IsDeskMode) {
    parts_.launcher.HideLauncher();
  }
}

// Typing on the pages starts a search with the typed character (a surrogate
// half included: its other half follows into the box, which has the focus then).
void SearchPanel::PagesCharacter(scene::KeyEvent& e) {
  host::TkxEdit& box = grid_.Search().txtSBox();
  // Control characters and DEL are refused. Ctrl or Alt alone marks a shortcut, but both together
  // pass, because AltGr arrives as Ctrl+Alt and produces ordinary characters on many keyboards.
  if (e.character < 0x20 || e.character == 0x7F || e.modifiers.ctrl != e.modifiers.alt) return;
  if (!box.IsShowing() || !box.Enabled() || !box.CanFocus()) return;
  scene_.SetFocus(&box);
  const std::size_t end = box.Text().size();
  // The caret is put at the end first, so the character extends the query and does not replace
  // selected text: "ab" and a typed c give "abc".
  box.Select(end, end);
  box.InsertText(std::wstring(1, e.character));
  e.handled = true;
}

}  // namespace nimbril
