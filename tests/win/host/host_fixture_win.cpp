/*
 * Gives each test a shown, topmost popup window with a scene, tears it down afterwards, and lets a
 * test force a frame and pump messages before it reads the screen.
 */
#include "host_fixture_win.h"

#include <chrono>

#include "input_driver_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {

void SceneWindowTest::SetUp() {
  host::SceneWindowOptions options;
  options.title = L"scene under test";
  options.style = WS_POPUP;
  options.ex_style = WS_EX_TOPMOST;
  options.left = kLeft;
  options.top = kTop;
  options.width = kWidth;
  options.height = kHeight;
  // Opaque black is also what the opacity test expects to see once its box has faded out.
  options.fill = 0xFF000000u;
  options.accept_drops = true;
  ASSERT_TRUE(window_.Create(options));
  ShowWindow(hwnd(), SW_SHOW);
  UpdateWindow(hwnd());
  ASSERT_EQ(scene().Width(), kWidth);
}

void SceneWindowTest::TearDown() {
  window_.Destroy();
  PumpFor(std::chrono::milliseconds(20));
}

void SceneWindowTest::Settle() {
  window_.Host().RenderNow();
  PumpFor(std::chrono::milliseconds(60));
}

}  // namespace nimbril::testing
