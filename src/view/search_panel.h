#pragma once
// The search result panel: every item and folder child whose name matches the
// search box, in the grid's spacing, best match first, started with a click or
// the keyboard like an icon. Typing on the pages starts a search; emptying the
// box brings the pages back. Results hold item ids, never pointers: a result is
// looked up when it is used, and the items' reload searches again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "search/search_index.h"
#include "search/search_query.h"
#include "view/item_picture_observer.h"

namespace nimbril {

class ItemList;
class LauncherControl;
class LauncherGrid;
class SearchClickEffect;
class SearchMenus;
class ItemStart;
class TscItemData;
struct LauncherSettings;

namespace scene {
class ImageNode;
class ListBox;
class Node;
class Scene;
struct KeyEvent;
struct PointerEvent;
}  // namespace scene

// A pasted page of text must not stall a keystroke.
inline constexpr std::size_t kSearchBoxMaxLength = 260;

struct SearchPanelParts {
  ItemStart& start;  // StartSearchResult
  SearchClickEffect& click_effect;
  SearchMenus& menus;
  LauncherControl& launcher;
};

class SearchPanel final : public ItemPictureObserver {
 public:
  SearchPanel(scene::Scene& scene, LauncherGrid& grid, const LauncherSettings& settings,
              const ItemList& items, SearchPanelParts parts);
  ~SearchPanel() override;
  SearchPanel(const SearchPanel&) = delete;
  SearchPanel& operator=(const SearchPanel&) = delete;

  // Lets go of the grid's box and pages before the grid goes (the window closes).
  void Detach();

  // The box text, trimmed; force searches even when the query is unchanged.
  void Search(const std::wstring& text, bool force);
  // The same query over the items as they are now (after a reload or a deletion).
  void SearchAgain();
  // Starts result `index` as a click on an icon would.
  void LaunchSearchResult(std::size_t index, bool ctrl);
  // The captions of the results follow the caption settings.
  void ApplyCaptionStyle();

  void ItemPictureChanged(std::uint64_t item_id, const raster::SharedBitmap& picture) override;

  scene::Node& RootSearchPnl() { return *root_; }
  scene::ListBox& lboxSearch() { return *list_; }
  const std::u16string& LastQuery() const { return query_.Last(); }
  std::size_t ResultCount() const { return results_.size(); }
  std::uint64_t ResultId(std::size_t index) const { return results_[index].id; }
  // The result's icon while its entry exists (in view or near it).
  scene::ImageNode* ResultIcon(std::size_t index) const;

 private:
  struct Result {
    std::uint64_t id;
    std::weak_ptr<const TscItemData> item;
  };

  void ShowPages();
  void ShowResults(const std::u16string& query);
  void LayoutList();
  void BuildEntry(std::size_t index, scene::Node& entry);
  void StyleCaption(scene::ImageNode& icon, scene::Node& caption) const;
  void txtSBoxKeyDown(scene::KeyEvent& e);
  void lboxSearchKeyDown(scene::KeyEvent& e);
  void imgItemIconMouseUp(std::size_t index, scene::PointerEvent& e);
  void lboxSearchMouseUp(scene::PointerEvent& e);
  void RootSearchPnlMouseUp(scene::PointerEvent& e);
  void PagesCharacter(scene::KeyEvent& e);
  void FocusList(int select);
  void FocusBox();

  scene::Scene& scene_;
  LauncherGrid& grid_;
  const LauncherSettings& settings_;
  const ItemList& items_;
  SearchPanelParts parts_;
  scene::Node* root_ = nullptr;
  scene::ListBox* list_ = nullptr;
  search::SearchQuery query_;
  search::SearchIndex index_;
  std::vector<Result> results_;
  bool attached_ = true;
};

}  // namespace nimbril
