#pragma once
// TfrmCloseAni: the base of the launcher's scene dialogs. A borderless pop-up whose
// client area is a scene; it sees its keys before the scene's controls and, when
// its frame's close button is clicked, collapses into that button while it fades
// (PlayCloseAnimation), then closes.
//
// Deriving: override FormClassName (the window class carries the form's name),
// build the scene in FormCreate, and extend FormShow, FormClose and FormDestroy as
// needed; a frame's close button calls WindowFrame1CloseClick.
#include <windows.h>

#include <memory>
#include <string>

#include "dialogs/hud_frame.h"
#include "toolkit/host/presenter_win.h"
#include "toolkit/host/scene_window_win.h"
#include "toolkit/raster/bitmap.h"

namespace nimbril::dialogs {

inline constexpr wchar_t kCloseAniClass[] = L"TfrmCloseAni";
inline constexpr int kCloseIconLeft = 16;
inline constexpr int kCloseIconTop = 15;
inline constexpr float kCloseDurationS = 0.2f;

// What closing does with the form: hide it, or free it (window and object).
enum class CloseAction { Hide, Free };

// How a modal run ended.
enum class ModalResult { None, Ok, Cancel };

class TfrmCloseAni {
 public:
  TfrmCloseAni();
  virtual ~TfrmCloseAni();
  TfrmCloseAni(const TfrmCloseAni&) = delete;
  TfrmCloseAni& operator=(const TfrmCloseAni&) = delete;

  // Makes the hidden window with this client size and runs FormCreate; false when
  // the system refused.
  [[nodiscard]] bool Create(int client_width, int client_height, const std::wstring& caption);
  HWND hwnd() const { return window_.hwnd(); }
  host::WindowSceneHost& KestrixMain1() { return window_.Host(); }
  scene::Scene& GetScene() { return window_.GetScene(); }

  // FormShow, then the window shows (when FormShow did not show it).
  void Show();
  // FormClose decides: hidden, or freed (the window goes at once, the object from
  // the message loop when a dialog keeper holds it). Ignored while the close
  // animation runs: the animation closes the form itself.
  void Close();
  // Destroys the window now, running FormDestroy.
  void Destroy();
  bool Animating() const { return animating_; }

  // Shows the form and runs the messages until it closes (hidden or gone), with the
  // thread's other windows disabled meanwhile. Keys sent to the form's system
  // controls reach FormKeyDown first, and Tab moves between them. The result is
  // the one EndModal gave, Cancel when the form closed any other way.
  ModalResult ShowModal();
  // Ends the modal run with the result: the form closes at once.
  void EndModal(ModalResult result);
  bool InModalLoop() const { return modal_running_; }

  // Collapses the form's picture into the icon, fading when `fade`, over `duration_s`
  // seconds, then 150 ms of fading out; then hides and closes the form. Messages run
  // between frames; a second call meanwhile does nothing and returns false. The
  // loop ends early when the window is destroyed. True when it closed the form
  // (also after a failure on the way).
  [[nodiscard]] bool PlayCloseAnimation(const raster::Bitmap& form_image, const raster::Bitmap* icon_image,
                                        int icon_left, int icon_top, bool fade, bool stay_on_top,
                                        float duration_s);

  // The close button's handler shared by the dialogs: snapshot of the frame's
  // "close" part and of the scene, painting stopped, the animation, and a close
  // even when the animation failed. The sender is the frame or one of its parts.
  void WindowFrame1CloseClick(scene::Node& sender);

 protected:
  virtual const wchar_t* FormClassName() const { return kCloseAniClass; }
  // The window's styles: a pop-up tool window without owner, so no task-bar button.
  virtual host::SceneWindowOptions CreateParams(int client_width, int client_height,
                                                const std::wstring& caption) const;
  virtual void FormCreate() {}
  virtual void FormShow() {}
  virtual void FormClose(CloseAction& /*action*/) {}
  // Runs when the window goes while the form is whole (a close that frees it, or
  // Destroy); releases the animation's pictures.
  virtual void FormDestroy();
  // Key preview: the form's keys before the scene's controls; true takes the key.
  virtual bool FormKeyDown(int /*key*/) { return false; }
  // The form's other messages (its system controls' notifications, sizing); true
  // with *result set answers one.
  virtual bool FormMessage(UINT /*msg*/, WPARAM /*wp*/, LPARAM /*lp*/, LRESULT* /*result*/) { return false; }
  // A press at this client point moves the window (a frame's surface).
  virtual bool DragsWindowAt(scene::PointF /*client_point*/) const { return false; }
  // The closing dialog stays above the others (not in desk mode, by default).
  virtual bool CloseStaysOnTop() const;
  // Whether the close click repaints the scene before taking its picture; the
  // snapshot must show the dialog as it is now.
  virtual bool RepaintBeforeClose(const scene::Node& /*sender*/) const { return true; }
  // The picture the collapse starts from, client size: the scene's pixels with the
  // system controls printed over them; the controls are hidden from then on, since
  // the animation shows the picture.
  raster::Bitmap CloseFormImage();

 private:
  bool HandleMessageBeforeScene(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
  // Runs queued messages; false when the animation must stop (the window or the
  // form went, or the program is quitting).
  [[nodiscard]] bool PumpAnimationMessages(const std::shared_ptr<bool>& alive);
  [[nodiscard]] bool PresentCanvas(int opacity_percent, const POINT* position);
  void CloseNow();
  void RestoreAfterAnimation(const RECT& window_rect);

  host::SceneWindow window_;
  host::Presenter presenter_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool animating_ = false;
  bool destroying_ = false;
  bool modal_running_ = false;
  bool modal_closed_ = false;
  ModalResult modal_result_ = ModalResult::None;
  // The animation's working pictures.
  raster::Bitmap source_;
  raster::Bitmap canvas_;
  raster::Bitmap icon_;
};

// A picture of the node alone as it draws now (a transparent 1 x 1 for an empty one).
raster::Bitmap SnapshotNode(const scene::Node& node);

}  // namespace nimbril::dialogs
