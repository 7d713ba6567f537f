#pragma once
// TfrmShowSettingBase: a ready-made setting page on the close-animation base: a
// 259 x 187 scene with the HUD frame WindowFrame1 (title "Setting", draggable,
// its close button closing with the collapse), shown centred on the launcher's
// monitor and above other windows unless the launcher sits in desk mode. Closing
// frees it.
//
// Deriving: put the controls inside WindowFrame1() in FormCreate (after calling
// this one), set the captions in TranslateCaptions, and pass the form's own class
// name through FormClassName.
#include "dialogs/close_ani_form_win.h"
#include "dialogs/hud_frame.h"

namespace nimbril::dialogs {

inline constexpr wchar_t kShowSettingBaseClass[] = L"TfrmShowSettingBase";
inline constexpr int kShowSettingBaseWidth = 259;
inline constexpr int kShowSettingBaseHeight = 187;
inline constexpr wchar_t kShowSettingBaseCaption[] = L"Setting";

class TfrmShowSettingBase : public TfrmCloseAni {
 public:
  TfrmShowSettingBase() = default;
  ~TfrmShowSettingBase() override;

  // Makes the hidden page at its design size.
  [[nodiscard]] bool Create() {
    return TfrmCloseAni::Create(kShowSettingBaseWidth, kShowSettingBaseHeight, kShowSettingBaseCaption);
  }

  scene::Node& Root1() { return *root_; }
  TkxHudFrame& WindowFrame1() { return *frame_; }

  // Sets the captions from the language table; runs at creation and again when
  // the user picks another language. The base has none besides its title.
  virtual void TranslateCaptions() {}

 protected:
  const wchar_t* FormClassName() const override { return kShowSettingBaseClass; }
  // Keeps the normal form styles (a task-bar button of its own) and only drops the owner.
  host::SceneWindowOptions CreateParams(int client_width, int client_height,
                                        const std::wstring& caption) const override;
  void FormCreate() override;
  void FormShow() override;
  void FormClose(CloseAction& action) override { action = CloseAction::Free; }
  void FormDestroy() override;
  bool DragsWindowAt(scene::PointF client_point) const override;

 private:
  scene::Node* root_ = nullptr;
  TkxHudFrame* frame_ = nullptr;
  int language_handler_ = 0;
};

}  // namespace nimbril::dialogs
