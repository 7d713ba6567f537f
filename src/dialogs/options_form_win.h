#pragma once
// TfrmOptions: the launcher's options dialog. Six tabs of system controls inside
// the HUD frame; every change is written to the settings file at once and shown by
// the launcher at once. Modeless, one at a time, closed with the collapse of its
// base; typed numbers and picture paths count only when committed whole.
#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/handles_win.h"
#include "dialogs/close_ani_form_win.h"
#include "dialogs/font_dialog_rules.h"
#include "dialogs/hud_frame.h"
#include "dialogs/options_launcher.h"
#include "dialogs/options_pages_win.h"
#include "toolkit/timer.h"

namespace nimbril::dialogs {

inline constexpr wchar_t kOptionsClass[] = L"TfrmOptions";
inline constexpr wchar_t kOptionsCaption[] = L"Nimbril Settings";
inline constexpr int kOptionsWidth = 600;  // client area
inline constexpr int kOptionsHeight = 500;
inline constexpr std::uint32_t kBlurDelayMs = 1000;  // tmblur
inline constexpr int kAboutTab = 5;

class TfrmOptions final : public TfrmCloseAni, private CaptionFontTarget {
 public:
  explicit TfrmOptions(OptionsLauncher& launcher) : launcher_(launcher) {}
  ~TfrmOptions() override;

  // Makes the hidden dialog (FormCreate) with `tab_index` selected.
  [[nodiscard]] bool Create(int tab_index);
  // Shown and in front; an open dialog keeps its tab.
  void BringToFront();

  // The control with that id (OptionsControl), or null.
  HWND Control(int id) const { return pages_.Control(id); }
  HWND TabControl() const { return pages_.Tab(); }
  int SelectedTab() const;
  void SelectTab(int index);
  bool Showing() const { return showing_; }
  TkxHudFrame& WindowFrame1() { return *frame_; }
  // Expires when the dialog object is gone.
  std::weak_ptr<const int> Lifetime() const { return lifetime_; }
  // Runs once when the dialog closes or its window goes.
  std::function<void()> on_gone;

  // Every caption from the language table; again after each language switch.
  void TranslateCaptions();

 protected:
  const wchar_t* FormClassName() const override { return kOptionsClass; }
  host::SceneWindowOptions CreateParams(int client_width, int client_height,
                                        const std::wstring& caption) const override;
  void FormCreate() override;
  void FormShow() override;
  void FormClose(CloseAction& action) override;
  void FormDestroy() override;
  bool FormMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
  bool DragsWindowAt(scene::PointF client_point) const override;

 private:
  // CaptionFontTarget: the font dialog's "Apply" and "OK".
  CaptionFontChoice CurrentCaptionFont() const override;
  [[nodiscard]] bool SaveCaptionFont(const CaptionFontChoice& choice) override;

  void FillControls();
  void FillMonitorList();
  void FillLanguageList();
  void ShowHotkey();
  void Forget();
  bool KeyFilter(const MSG& msg);

  void OnCommand(int id, int code);
  bool OnNotify(const NMHDR& header, LRESULT* result);
  void OnSliderScroll(HWND slider);
  void OnCheckBox(int id, bool checked);
  void OnRadio(int id);
  void OnSlider(int slider_id, int value);
  void CommitNumberBox(int box_id);
  void StepNumberBox(HWND updown, int delta);
  void ShowSliderValue(int slider_id, int value);
  void CommitFocused();
  void ApplyGridNumbers();
  void OnHotkeyChanged();
  void SelectCaptionFontClick();
  void OnCustomPicture(bool checked, bool choose_always);
  void CommitPicturePath();
  bool UsablePicture(const std::wstring& path) const;
  void OnShellEntry(int id);
  void OnLanguageChanged();
  void OnMonitorChanged();
  void OpenWebAddress();
  void EnableDependentControls();

  OptionsLauncher& launcher_;
  OptionsPages pages_;
  scene::Node* root_ = nullptr;
  TkxHudFrame* frame_ = nullptr;
  int initial_tab_ = 0;
  bool showing_ = false;   // the guard: only the user's changes write
  bool filling_ = false;   // the dialog sets its own controls
  bool picture_message_ = false;  // a refused path is being reported
  bool gone_reported_ = false;
  int language_handler_ = 0;
  TXTimer tmblur_;
  std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

}  // namespace nimbril::dialogs
