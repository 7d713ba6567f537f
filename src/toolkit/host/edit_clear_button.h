#pragma once
// The small "×" at the right end of a text box that empties it. It shows only
// while the box holds text; a click empties the box and leaves the focus in it.
#include <functional>

#include "toolkit/raster/bitmap.h"
#include "toolkit/scene/node.h"

namespace nimbril::host {

class EditClearButton final : public scene::Node {
 public:
  static constexpr float kSizePx = 16;

  EditClearButton();
  void SetColor(raster::Argb color);

  std::function<void()> on_click;

  void Draw(scene::DrawContext& dc) const override;
  void OnPointerUp(scene::PointerEvent& e) override;
  void OnPointerEnter() override;
  void OnPointerLeave() override;

 private:
  raster::Argb color_ = 0xFFFFFFFFu;
};

}  // namespace nimbril::host
