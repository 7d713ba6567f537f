#pragma once
// What the launcher form offers its parts: showing and hiding the launcher, laying
// it out again, a new background, and the way out.
namespace nimbril {

class LauncherControl {
 public:
  virtual ~LauncherControl() = default;

  // Shows the launcher with its appear effect (no full-screen check).
  virtual void ShowLauncher() = 0;
  // Runs at the start of every show, before the window appears: files that could
  // not be read at start are read again.
  virtual void BeforeShow() = 0;
  // Hides the launcher with its disappear effect.
  virtual void HideLauncher() = 0;
  // Shows when hidden, hides when shown: what every gesture and trigger calls.
  virtual void ToggleLauncher() = 0;
  // A display change settled: the geometry of the current mode again.
  virtual void Relayout() = 0;
  // Builds the blurred background again.
  virtual void RefreshBackground() = 0;
  // Ends the program the common way.
  [[noreturn]] virtual void Exit() = 0;

 protected:
  LauncherControl() = default;
  LauncherControl(const LauncherControl&) = default;
  LauncherControl& operator=(const LauncherControl&) = default;
};

}  // namespace nimbril
