#pragma once
// What the show and hide effects need of the page grid: the current page and its
// depth animation, the animation guard, the pages container, and the search box
// with its result panel. The grid offers it; the effects never touch its nodes.
#include <functional>

namespace nimbril {

namespace scene {
class Node;
}

class PageEffects {
 public:
  virtual ~PageEffects() = default;

  // The current page's layer (null while it has none).
  virtual scene::Node* CurrentPageLayer() = 0;
  // Runs the current page's "Position.Z" animation from `from` to `to`; `finished`
  // gets the stop value when the animation reaches it (not when it is stopped).
  // False when the page has no animation: the page is then put at `to` at once.
  virtual bool AnimateCurrentPageZ(float from, float to, double seconds,
                                   std::function<void(float stop_value)> finished) = 0;
  // tmaj: on while an effect runs, released a moment after it ended.
  virtual void SetEffectGuard(bool on) = 0;
  virtual void PlaceSearchBox(bool on_page) = 0;
  // The search result panel while it shows, else null.
  virtual scene::Node* VisibleSearchPanel() = 0;
  virtual void UpdatePageVisibility(bool only_current) = 0;
  virtual void ShowPages(bool visible) = 0;
  // The pages container takes the keyboard focus.
  virtual void FocusPages() = 0;

 protected:
  PageEffects() = default;
  PageEffects(const PageEffects&) = default;
  PageEffects& operator=(const PageEffects&) = default;
};

}  // namespace nimbril
