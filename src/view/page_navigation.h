#pragma once
// Page arithmetic of the launcher: which pages are drawn, where the pages
// container sits, and how a click on an indicator dot turns into one-page slides.
namespace nimbril {


int ClampPage(int page, int page_count);

// Whether page i is drawn: only the current one, or with more than three pages
// the current one and its neighbours, else all.
bool IsPageVisible(int page, int current, int page_count, bool only_current);

// Left edge of the pages container that shows page.
float PagesContainerLeft(int page, int page_width);

// What a click on the dot of page target does.
struct IndicatorMove {
  bool move = false;       // false: the target is the current page
  bool jump = false;       // first jump (no animation) to jump_page
  int jump_page = 0;
  int target = 0;          // then slide here
};
IndicatorMove PlanIndicatorMove(int target, int current, int page_count);

}  // namespace nimbril
