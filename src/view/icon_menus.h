#pragma once
// The context menus a right click opens at the pointer: the icon menu for the
// icon last pressed with the right button, the main menu elsewhere.
namespace nimbril {

class IconMenus {
 public:
  virtual ~IconMenus() = default;
  virtual void OpenIconMenu() = 0;
  virtual void OpenMainMenu() = 0;

 protected:
  IconMenus() = default;
  IconMenus(const IconMenus&) = default;
  IconMenus& operator=(const IconMenus&) = default;
};

// Until the menus join the launcher a right click opens nothing; the menus part
// will implement IconMenus.
class NoIconMenus final : public IconMenus {
 public:
  void OpenIconMenu() override {}
  void OpenMainMenu() override {}
};

}  // namespace nimbril
