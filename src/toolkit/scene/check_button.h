#pragma once
// An image button with a checked and an unchecked picture (from two files, or
// both from one combined file), brighter while the pointer is over it and
// darker while it is pressed; a press toggles it.
#include <functional>
#include <string>

#include "toolkit/raster/bitmap.h"
#include "toolkit/scene/node.h"

namespace nimbril::scene {

inline constexpr float kCheckButtonDefaultSizePx = 28;

class TkxCheckButton : public Node {
 public:
  TkxCheckButton();

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  const std::wstring& SrcChecked() const { return src_checked_; }
  const std::wstring& SrcUnChecked() const { return src_unchecked_; }
  const std::wstring& SrcComb() const { return src_comb_; }
  void SetSrcChecked(const std::wstring& path);
  void SetSrcUnChecked(const std::wstring& path);
  void SetSrcComb(const std::wstring& path);

  int MouseHotBrightness() const { return hot_brightness_; }
  int MouseDownBrightness() const { return down_brightness_; }
  void SetMouseHotBrightness(int v);
  void SetMouseDownBrightness(int v);

  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on);

  // Raised after Checked changes.
  std::function<void(TkxCheckButton&)> on_change;

  const raster::SharedBitmap& CurrentPicture() const { return checked_ ? checked_picture_ : unchecked_picture_; }
  // The brightness added when drawing now: pressed (and still over it) wins over hover.
  int CurrentBrightness() const;

  void Draw(DrawContext& dc) const override;
  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;
  void OnPointerEnter() override;
  void OnPointerLeave() override;

 protected:
  void OnAttached() override;

 private:
  void LoadSingle(bool checked_picture);
  void LoadComb();
  void ShowCurrent();
  raster::SharedBitmap Load(const std::wstring& path) const;

  bool checked_ = false;
  bool auto_size_ = true;
  std::wstring src_checked_, src_unchecked_, src_comb_;
  int hot_brightness_ = 10;
  int down_brightness_ = -10;
  raster::SharedBitmap checked_picture_, unchecked_picture_;
  // The adjusted picture of the last draw, kept while nothing changes.
  mutable raster::SharedBitmap adjusted_;
  mutable std::uint64_t adjusted_source_ = 0;
  mutable int adjusted_brightness_ = 0;
};

}  // namespace nimbril::scene
