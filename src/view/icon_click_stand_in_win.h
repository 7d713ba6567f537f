#pragma once
// A plain click on an icon, until the launcher's full pointer handling (dragging,
// edit mode, the click effect) takes the icons over: a left press and release on
// the same icon within 400 ms and 6 pixels starts its shortcut, with the click's
// own Ctrl state.
#include <cstdint>

#include "toolkit/scene/geometry.h"

namespace nimbril {

class ItemList;
class ItemStart;

class IconClickStandIn {
 public:
  IconClickStandIn(const ItemList& items, ItemStart& start) : items_(items), start_(start) {}
  IconClickStandIn(const IconClickStandIn&) = delete;
  IconClickStandIn& operator=(const IconClickStandIn&) = delete;

  // Gives every top-level icon its press and release handler; again after the
  // items were loaded anew.
  void AttachToIcons();

 private:
  const ItemList& items_;
  ItemStart& start_;
  std::uint64_t pressed_id_ = 0;
  std::int32_t press_time_ = 0;
  scene::PointF press_point_;
};

}  // namespace nimbril
