#pragma once
// Moving top-level items between slots and pages: MoveItemTo gives one item a
// slot, ArrangePage closes a page up from slot 0 (in usage order when asked),
// PassOverflow hands the last item of an overfull page on to the next one. Every
// operation saves the items file once, at its end, however many items it moved.
#include <cstdint>
#include <vector>

namespace nimbril {

class ItemList;
class ItemsDocument;
class LauncherGrid;
class TscItemData;
class UsageRanking;
struct LauncherSettings;

// What arranging asks of the launcher around it.
class ArrangeHost {
 public:
  virtual ~ArrangeHost() = default;
  // Moves slide only while the launcher is on screen.
  virtual bool LauncherShowing() const = 0;
  virtual void SaveItemsIfModified() = 0;

 protected:
  ArrangeHost() = default;
  ArrangeHost(const ArrangeHost&) = default;
  ArrangeHost& operator=(const ArrangeHost&) = default;
};

class PageArranger {
 public:
  static constexpr double kMoveSeconds = 0.15;

  // All references must outlive the arranger; `ranking` is read at each use.
  PageArranger(LauncherGrid& grid, ItemList& items, ItemsDocument& document,
               const LauncherSettings& settings, const UsageRanking& ranking, ArrangeHost& host);
  PageArranger(const PageArranger&) = delete;
  PageArranger& operator=(const PageArranger&) = delete;

  // Gives a top-level item (page, index): writes what changed to its element,
  // hands its layer to the page, keeps the item list in order, and slides the
  // layer there (animated, launcher showing) or puts it there at once.
  void MoveItemTo(TscItemData& item, int page, bool animated, int index);
  // Renumbers the page's items 0, 1, 2 ... in index order, or with by_usage (and
  // AutoArrangeIconsByUsage on) in usage order.
  void ArrangePage(int page, bool animated, bool by_usage);
  // Takes the item out of its place and inserts it at slot in the page's order,
  // the items from there on moving one slot further (sliding) and the rest keeping
  // theirs; a slot past the end puts it last, one before the start first. The
  // item itself jumps (its layer is the one being dragged); a page it left closes up.
  void InsertIntoPage(TscItemData& item, int page, int slot);
  // With AutoArrangeIcons on and more items on the page than it has slots: its
  // last item goes to the end of the next page, or to the start of a new page when
  // that one is full; when no page can be added, to the end of the next page with
  // room after it (else from the first page on). Repeats while the page is
  // overfull and some page has room.
  void PassOverflow(int page);

  // After a click started a shortcut: one on the first page takes its place there
  // in usage order (sliding); one from a later page comes to the first page at its
  // usage position, both pages close up, an overfull first page passes its last
  // item on, and empty pages at the end go a moment later.
  void ArrangeAfterStart(TscItemData& item);
  // After a start from the search list: the item's own page in usage order; the
  // item stays on its page.
  void ArrangeAfterSearchStart(TscItemData& item);

 private:
  // Nested operations save once, when the outermost one ends.
  class SaveOnce {
   public:
    explicit SaveOnce(PageArranger& arranger) : arranger_(arranger) { ++arranger_.depth_; }
    ~SaveOnce();
    SaveOnce(const SaveOnce&) = delete;
    SaveOnce& operator=(const SaveOnce&) = delete;

   private:
    PageArranger& arranger_;
  };

  void PlaceLayer(TscItemData& item, bool animated);
  // Where the last item of an overfull page goes, or false when no page has room.
  bool OverflowTarget(int page, int* to_page, int* to_index);
  // The items of the page in index order, as ids: an item removed meanwhile is
  // skipped rather than touched.
  std::vector<std::uint64_t> PageItemIds(int page, bool by_usage) const;

  LauncherGrid& grid_;
  ItemList& items_;
  ItemsDocument& document_;
  const LauncherSettings& settings_;
  const UsageRanking& ranking_;
  ArrangeHost& host_;
  int depth_ = 0;
};

}  // namespace nimbril
