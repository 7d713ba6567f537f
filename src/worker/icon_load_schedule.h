#pragma once
// Staggered icon loading after the items are laid out: the current page at once,
// then the pages from 0 upwards on the timer tmLoadIcons, the first after 3 s and
// the others every 500 ms (page 0 is skipped only when it was the current page).
#include <cstdint>
#include <functional>
#include <optional>

#include "toolkit/timer.h"

namespace nimbril {

inline constexpr std::uint32_t kFirstPageDelayMs = 3000;
inline constexpr std::uint32_t kNextPageDelayMs = 500;

// The tick rule on its own: given the timer's Tag (next page) and the page count,
// the page to load now, or none (the timer stops).
std::optional<int> NextScheduledPage(std::intptr_t& tag, int page_count);
// Tag after the current page was loaded at once.
std::intptr_t FirstScheduledTag(int current_page);

class StaggeredIconLoader {
 public:
  using StartPageLoad = std::function<void(int page)>;
  // start_page_load starts the task "loadAllIconFile" for a page.
  StaggeredIconLoader(TimerHost* host, StartPageLoad start_page_load);

  // Loads current_page now and arms tmLoadIcons for the others.
  void Begin(int current_page, int page_count);
  // Stops the remaining pages (closing, or a reload starting over).
  void Stop() { tmLoadIcons.SetEnabled(false); }
  bool Pending() const { return tmLoadIcons.Enabled(); }

  TXTimer tmLoadIcons;

 private:
  void tmLoadIconsTimer(TXTimer& sender);

  StartPageLoad start_page_load_;
  int page_count_ = 1;
};

}  // namespace nimbril
