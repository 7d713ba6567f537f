#pragma once
// TkxHudFrame: the dark heads-up-display window frame of the scene dialogs: a
// translucent panel with a bold title and a round close button at the top left.
// The frame's surface moves the window when AllowDrag is on; the dialog's
// controls go inside it (aligned children fill the area below the title).
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/scene/node.h"
#include "toolkit/scene/text_node.h"

namespace nimbril::dialogs {

inline constexpr float kHudCloseLeft = 16;
inline constexpr float kHudCloseTop = 15;
inline constexpr float kHudCloseSize = 14;
inline constexpr float kHudTitleHeight = 40;  // the band above the controls
inline constexpr wchar_t kHudClosePart[] = L"close";
inline constexpr wchar_t kHudTitlePart[] = L"title";

class TkxHudFrame : public scene::Node {
 public:
  TkxHudFrame();

  const std::wstring& Title() const;
  void SetTitle(const std::wstring& title);
  bool AllowDrag() const { return allow_drag_; }
  void SetAllowDrag(bool on) { allow_drag_ = on; }

  // The piece of the frame's drawing with that name ("close", "title"), or null.
  scene::Node* StylePart(std::wstring_view name) const;
  // A press at the scene point moves the window: the point is on the frame's own
  // surface (or its title), not on the close button or a control, and AllowDrag is on.
  bool DragsWindowAt(scene::PointF scene_point) const;

  // The close button was clicked; the sender is the button, whose parent is the frame.
  std::function<void(scene::Node& sender)> on_close_click;

  void Draw(scene::DrawContext& dc) const override;

 protected:
  void OnResized() override;

 private:
  void PlaceTitle();

  scene::TextNode* title_ = nullptr;
  scene::Node* close_ = nullptr;
  bool allow_drag_ = false;
};

}  // namespace nimbril::dialogs
