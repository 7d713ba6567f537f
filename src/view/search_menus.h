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

// Until the menus join the launcher a right click opens nothing; the menus part
// will implement SearchMenus.
class NoSearchMenus final : public SearchMenus {
 public:
  void OpenIconMenu(TscItemData&, scene::PointF) override {}
  void OpenMainMenu(scene::PointF) override {}
};

}  // namespace nimbril
