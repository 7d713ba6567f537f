#pragma once
// What starting a search result does once the panel has played its part: the use
// is counted, the worker starts the item, the item's page is arranged by usage
// (without moving the item to the first page), and the launcher hides after the
// click effect unless Ctrl was held or desk mode is on. The search text stays.
namespace nimbril {

class TscItemData;

class SearchResultStart {
 public:
  virtual ~SearchResultStart() = default;
  // `ctrl` is the key press's or click's own Ctrl state.
  virtual void StartSearchResult(TscItemData& item, bool ctrl) = 0;

 protected:
  SearchResultStart() = default;
  SearchResultStart(const SearchResultStart&) = default;
  SearchResultStart& operator=(const SearchResultStart&) = default;
};

// Until usage counting joins the launcher a result starts nothing; the usage part
// will implement SearchResultStart.
class NoSearchResultStart final : public SearchResultStart {
 public:
  void StartSearchResult(TscItemData&, bool) override {}
};

}  // namespace nimbril
