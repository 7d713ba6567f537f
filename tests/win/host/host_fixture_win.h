#pragma once
// A shown scene window in the virtual desktop, for tests that drive it with real
// input and look at it on the screen.
#include <gtest/gtest.h>

#include "toolkit/host/scene_window_win.h"

namespace nimbril::testing {

class SceneWindowTest : public ::testing::Test {
 protected:
  static constexpr int kLeft = 200;
  static constexpr int kTop = 150;
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 320;

  void SetUp() override;
  void TearDown() override;
  // Draws now and waits until the screen shows it.
  void Settle();
  HWND hwnd() { return window_.hwnd(); }
  scene::Scene& scene() { return window_.GetScene(); }

  host::SceneWindow window_;
};

}  // namespace nimbril::testing
