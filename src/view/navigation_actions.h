#pragma once
// Carries out what the keyboard and wheel table decided; the launcher view does.
#include "view/navigation_keys.h"

namespace nimbril {

class NavigationActions {
 public:
  virtual ~NavigationActions() = default;
  virtual void Run(const NavCommand& command) = 0;

 protected:
  NavigationActions() = default;
  NavigationActions(const NavigationActions&) = default;
  NavigationActions& operator=(const NavigationActions&) = default;
};

}  // namespace nimbril
