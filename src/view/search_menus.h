#pragma once
// The context menus a right click on the result panel opens: the icon menu for a
// result's item, the launcher's main menu for the panel and the list.
#include <cstdint>

#include "toolkit/scene/geometry.h"

namespace nimbril {

class TscItemData;

class SearchMenus {
 public:
  virtual ~SearchMenus() = default;
  // At the pointer (client pixels); the menu acts on the result's item.
  virtual void OpenIconMenu(TscItemData& item, scene::PointF at) = 0;
  // The main menu; the background press is forgotten.
  virtual void OpenMainMenu(scene::PointF at) = 0;

 protected:
  SearchMenus() = default;
  SearchMenus(const SearchMenus&) = default;
  SearchMenus& operator=(const SearchMenus&) = default;
};

// A right click opens nothing: for parts built without the menus.
class NoSearchMenus final : public SearchMenus {
 public:
  void OpenIconMenu(TscItemData&, scene::PointF) override {}
  void OpenMainMenu(scene::PointF) override {}
};

// The result panel is made before the menus it opens: it is handed this relay,
// which the menus join once they exist (until then a right click opens nothing).
class SearchMenusRelay final : public SearchMenus {
 public:
  void Connect(SearchMenus* menus) { menus_ = menus; }
  void OpenIconMenu(TscItemData& item, scene::PointF at) override {
    if (menus_) menus_->OpenIconMenu(item, at);
  }
  void OpenMainMenu(scene::PointF at) override {
    if (menus_) menus_->OpenMainMenu(at);
  }

 private:
  SearchMenus* menus_ = nullptr;
};

}  // namespace nimbril
