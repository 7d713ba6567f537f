#pragma once
// TkxEdit: the one-line text box of the scene. A background rectangle and a frame
// from its properties, the text with a caret and a selection, editing by keys and
// mouse. Every change of the text raises on_change; every key goes to the owner's
// on_key_down first (Enter included), which may take it by setting handled.
// The clipboard keys are carried out by the window host through TextInputClient.
#include <functional>
#include <string>

#include "toolkit/host/edit_buffer.h"
#include "toolkit/host/text_input_client.h"
#include "toolkit/raster/bitmap.h"
#include "toolkit/scene/node.h"
#include "toolkit/timer.h"

namespace nimbril::host {

class EditClearButton;

// Virtual-key codes the box acts on (the values Windows gives them).
namespace keys {
inline constexpr int kBack = 0x08;
inline constexpr int kReturn = 0x0D;
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kRight = 0x27;
inline constexpr int kDelete = 0x2E;
inline constexpr int kA = 0x41;
}  // namespace keys

struct EditFrame {
  raster::Argb color = 0xFFC1C1C1u;
  float thickness = 1;
  friend bool operator==(const EditFrame&, const EditFrame&) = default;
};

class TkxEdit : public scene::Node, public TextInputClient {
 public:
  TkxEdit();

  const std::wstring& Text() const { return buffer_.Text(); }
  // Replaces the text, caret at the end; raises on_change when it differs.
  void SetText(const std::wstring& text);
  bool Password() const { return password_; }
  void SetPassword(bool on);
  raster::Argb Background() const { return background_; }
  void SetBackground(raster::Argb color);
  const EditFrame& Frame() const { return frame_; }
  void SetFrame(const EditFrame& frame);
  const scene::FontSpec& Font() const { return font_; }
  void SetFont(const scene::FontSpec& font);
  void SetMaxLength(std::size_t max) { buffer_.SetMaxLength(max); }
  void SetReadOnly(bool on) { read_only_ = on; }
  // Half a blink period of the caret (the system's caret blink time); 0 keeps it on.
  void SetCaretBlinkMs(std::uint32_t ms);
  // The "×" at the right end that empties the box, shown while it holds text.
  void SetClearButtonEnabled(bool on);
  EditClearButton* ClearButton() const { return clear_button_; }
  bool CaretShown() const { return caret_on_; }

  std::size_t Caret() const { return buffer_.Caret(); }
  std::size_t SelectionStart() const { return buffer_.SelectionStart(); }
  std::size_t SelectionEnd() const { return buffer_.SelectionEnd(); }
  void Select(std::size_t anchor, std::size_t caret);
  void SelectAll();

  std::function<void(TkxEdit&)> on_change;
  std::function<void(TkxEdit&, scene::KeyEvent&)> on_key_down;

  // TextInputClient
  scene::RectF CaretRect() const override;
  scene::FontSpec InputFont() const override { return font_; }
  std::wstring SelectedText() const override { return buffer_.SelectedText(); }
  void InsertText(const std::wstring& text) override;
  void DeleteSelection() override;
  bool ReadOnly() const override { return read_only_; }
  bool CanCopy() const override { return !password_; }

  void Draw(scene::DrawContext& dc) const override;
  void OnPointerDown(scene::PointerEvent& e) override;
  void OnPointerMove(scene::PointerEvent& e) override;
  void OnPointerUp(scene::PointerEvent& e) override;
  void OnDoubleClick(scene::PointerEvent& e) override;
  void OnKeyDown(scene::KeyEvent& e) override;
  void OnCharacter(scene::KeyEvent& e) override;
  void OnGotFocus() override;
  void OnLostFocus() override;

  // The caret stop nearest to the x coordinate in own pixels.
  std::size_t PositionAt(float local_x) const;

 protected:
  void OnResized() override;

 private:
  std::wstring Shown() const;
  float PrefixWidth(std::size_t length) const;
  float LineHeight() const;
  float TextTop() const;
  void AfterEdit(bool text_changed);
  void ScrollToCaret();
  bool HandleEditKey(const scene::KeyEvent& e);
  // Shows the caret and starts its blinking over (after every edit and move).
  void RestartBlink();
  void UpdateClearButton();

  EditBuffer buffer_;
  bool password_ = false;
  bool read_only_ = false;
  raster::Argb background_ = 0xFFFFFFFFu;
  EditFrame frame_;
  scene::FontSpec font_;
  raster::Argb selection_color_ = 0xFF3399FFu;
  float scroll_ = 0;  // pixels of text hidden on the left
  bool selecting_ = false;
  bool caret_on_ = true;
  std::uint32_t blink_ms_ = 530;
  TXTimer blink_;
  EditClearButton* clear_button_ = nullptr;

  // The shown text's coverage, rebuilt when text or font change.
  mutable bool mask_valid_ = false;
  mutable raster::Mask mask_;
};

}  // namespace nimbril::host
