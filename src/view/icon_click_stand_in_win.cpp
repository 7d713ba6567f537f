/*
 * Turns a short, still left click on an icon into a start of its item. The handlers of all icons
 * share one press record, which the matching release clears before it judges time and movement.
 */
#include "view/icon_click_stand_in_win.h"

#include <windows.h>

#include <cmath>

#include "base/callback_guard.h"
#include "items/item_data.h"
#include "toolkit/scene/image_node.h"
#include "view/item_scene.h"
#include "view/item_start.h"

namespace nimbril {
namespace {
constexpr LONG kClickMaxMs = 400;
constexpr float kClickMaxMovePx = 6;
}  // namespace

void IconClickStandIn::AttachToIcons() {
  for (const auto& entry : items_) {
    ItemScene* objects = entry.item ? SceneOf(*entry.item) : nullptr;
    if (!objects || !objects->IconImage) continue;
    // The handlers keep the id, not the item, and look it up on release, so an item removed in
    // between is simply not found.
    const std::uint64_t id = entry.item->id;
    objects->IconImage->on.pointer_down = [this, id](scene::Node&, scene::PointerEvent& e) {
      if (e.button != scene::PointerButton::Left) return;
      pressed_id_ = id;
      press_time_ = GetMessageTime();
      press_point_ = e.scene;
    };
    objects->IconImage->on.pointer_up = [this, id](scene::Node&, scene::PointerEvent& e) {
      if (e.button != scene::PointerButton::Left || pressed_id_ != id) return;
      pressed_id_ = 0;
      const LONG held = GetMessageTime() - press_time_;  // wraps like the tick count
      // Each axis is measured alone and both limits are exclusive: 5 pixels right and 5 down still
      // count, 6 on one axis does not.
      const bool still = std::fabs(e.scene.x - press_point_.x) < kClickMaxMovePx &&
                         std::fabs(e.scene.y - press_point_.y) < kClickMaxMovePx;
      if (held < 0 || held >= kClickMaxMs || !still) return;
      GuardCallback([&] {
        TscItemData* item = FindItemById(items_, id);
        if (item && !item->isFolder) start_.StartItem(*item, e.modifiers.ctrl);
      });
    };
  }
}

}  // namespace nimbril
