#pragma once
// The icon area of the item settings dialog, drawn by its scene: the group box
// "Icon" with the preview, the dashed "Drop Here" placeholder that bobs while
// something is dragged over the dialog, and "Clear" under it.
#include <functional>
#include <string>

#include "toolkit/raster/bitmap.h"
#include "toolkit/raster/path.h"
#include "toolkit/scene/animation.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/node.h"
#include "toolkit/scene/text_node.h"

namespace nimbril::dialogs {

// Layout1's place in the dialog, and its parts' sizes.
inline constexpr float kIconAreaLeft = 16;
inline constexpr float kIconAreaTop = 38;
inline constexpr float kIconAreaWidth = 176;
inline constexpr float kIconAreaHeight = 211;
inline constexpr float kIconBoxWidth = 153;
inline constexpr float kIconBoxHeight = 160;
inline constexpr float kPreviewSize = 138;
inline constexpr float kDropSize = 130;
inline constexpr float kDropBob = 15;         // "Margins.Top" at the bob's half
inline constexpr double kDropBobDurationS = 0.5;

// The band of a dashed stroke around a rounded rectangle: one closed piece per dash.
raster::Path DashedRoundRectPath(const raster::RectF& box, double radius, double width, double dash, double gap);

class ShortcutIconArea {
 public:
  // Builds Layout1 and its parts under the parent (the dialog's frame).
  explicit ShortcutIconArea(scene::Node& parent);

  scene::Node& Layout1() const { return *layout_; }
  scene::Node& gbIcon() const { return *group_; }
  scene::ImageNode& Image1() const { return *image_; }
  scene::Node& rectDrop() const { return *drop_; }
  scene::TextNode& lbDrop() const { return *drop_label_; }
  scene::TextNode& lbClear() const { return *clear_; }
  scene::FloatKeyAnimation& FloatKeyAnimation1() const { return *bob_; }

  void SetTexts(const std::wstring& icon_caption, const std::wstring& drop_here, const std::wstring& clear);

  // A picture in the preview, shown instead of the placeholder; an empty or tiny
  // one counts as none.
  void ShowPicture(raster::SharedBitmap picture);
  // "Clear": the preview emptied and hidden, the placeholder shown.
  void ClearPicture();
  // More than 2 x 2 pixels.
  bool HasPicture() const;

  // A drag the dialog would take is over it: the placeholder shows and bobs.
  void BeginDragOver();
  // The drag left or was dropped: the bob stops, the preview is back when it
  // holds a picture.
  void EndDragOver();
  bool DragOverShown() const { return dragging_; }

  // Clicks on the group box (the preview is part of it) and on "Clear".
  std::function<void()> on_icon_click;
  std::function<void()> on_clear_click;

 private:
  void ShowPlaceholder(bool on);

  scene::Node* layout_ = nullptr;
  scene::Node* group_ = nullptr;
  scene::TextNode* group_caption_ = nullptr;
  scene::ImageNode* image_ = nullptr;
  scene::Node* drop_slot_ = nullptr;
  scene::Node* drop_ = nullptr;
  scene::TextNode* drop_label_ = nullptr;
  scene::TextNode* clear_ = nullptr;
  scene::FloatKeyAnimation* bob_ = nullptr;
  bool dragging_ = false;
};

}  // namespace nimbril::dialogs
