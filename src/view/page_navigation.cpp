/*
 * Works out page numbers and positions from plain values, without touching the grid or keeping any
 * state.
 */
#include "view/page_navigation.h"

#include <algorithm>
#include <cstdlib>

namespace nimbril {

int ClampPage(int page, int page_count) {
  // The inner max keeps the upper bound at 0 when there are no pages, since std::clamp needs low
  // <= high.
  return std::clamp(page, 0, std::max(0, page_count - 1));
}

bool IsPageVisible(int page, int current, int page_count, bool only_current) {
  if (only_current) return page == current;
  if (page_count > 3) return std::abs(page - current) <= 1;
  return true;
}

float PagesContainerLeft(int page, int page_width) {
  return -static_cast<float>(page) * static_cast<float>(page_width);
}

IndicatorMove PlanIndicatorMove(int target, int current, int page_count) {
  IndicatorMove plan;
  target = ClampPage(target, page_count);
  if (target == current) return plan;
  plan.move = true;
  plan.target = target;
  // From page 0 to page 4 of five, the plan jumps to 3 and slides on to 4.
  if (std::abs(target - current) > 1 && page_count > 3) {
    plan.jump = true;
    plan.jump_page = target > current ? target - 1 : target + 1;
  }
  return plan;
}

}  // namespace nimbril
