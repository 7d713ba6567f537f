#pragma once
// The launcher's search box (pnlSbox: a translucent rounded frame, the
// magnifier and the text box) and the hidden result panel (pnlSearch). The box
// rides on the current page while it rests and moves off the pages while they
// slide, so that it stays put on screen.
#include "toolkit/raster/bitmap.h"

namespace nimbril {

namespace host {
class TkxEdit;
}
namespace scene {
class Node;
class ShapeNode;
class ImageNode;
}  // namespace scene

struct SearchBoxSize {
  static constexpr float kPanelWidth = 400;
  static constexpr float kPanelHeight = 50;
  static constexpr float kFrameWidth = 268;
  static constexpr float kFrameHeight = 26;
  static constexpr float kMagnifierWidth = 20;
  static constexpr float kFontSizePx = 12;
};

class SearchBox {
 public:
  // Builds both panels under the scene's root.
  explicit SearchBox(scene::Node& root);
  SearchBox(const SearchBox&) = delete;
  SearchBox& operator=(const SearchBox&) = delete;

  scene::Node& pnlSbox() { return *pnl_sbox_; }
  scene::Node& pnlSearch() { return *pnl_search_; }
  scene::ShapeNode& rctSearchbox() { return *frame_; }
  scene::ImageNode& Image1() { return *magnifier_; }
  host::TkxEdit& txtSBox() { return *text_; }

  void SetMagnifier(raster::SharedBitmap picture);
  // The caption font's family for the typed text.
  void SetFontFamily(const std::wstring& family);

  // On a page: under page_layer, centred, offset_y below its top. Off the
  // pages: under pnlSearch when it shows, else under the root at (0, offset_y).
  // The box keeps the keyboard focus across the move.
  void Place(scene::Node* page_layer, bool on_page, float page_width, float offset_y);

 private:
  void MoveUnder(scene::Node& parent);

  scene::Node& root_;
  scene::Node* pnl_sbox_ = nullptr;
  scene::Node* pnl_search_ = nullptr;
  scene::ShapeNode* frame_ = nullptr;
  scene::ImageNode* magnifier_ = nullptr;
  host::TkxEdit* text_ = nullptr;
};

}  // namespace nimbril
