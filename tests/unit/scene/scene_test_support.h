#pragma once
// A recording host and a ready scene for the scene tests.
#include <functional>
#include <vector>

#include "toolkit/scene/scene.h"

namespace nimbril::scene::testing {

class RecordingHost final : public SceneHost {
 public:
  void RequestFrame() override { ++frame_requests; }
  void SetPointerCapture(bool captured) override { capture = captured; }
  void SetCursor(Cursor c) override { cursor = c; }
  void RunMessagesUntil(const std::function<bool()>& done) override {
    // Stands in for the message loop: time passes in frame steps.
    for (int i = 0; i < 10000 && !done(); ++i) {
      clock->Advance(1.0 / 60);
      scene->Advance(clock->NowSeconds());
    }
  }

  int frame_requests = 0;
  bool capture = false;
  Cursor cursor = Cursor::Default;
  ManualClock* clock = nullptr;
  Scene* scene = nullptr;
};

struct SceneFixture {
  SceneFixture(int w = 800, int h = 600) : scene(clock, &host) {
    host.clock = &clock;
    host.scene = &scene;
    scene.SetSize(w, h);
    scene.Advance(0);
  }
  FrameDamage Step(double seconds) {
    clock.Advance(seconds);
    return scene.Advance(clock.NowSeconds());
  }

  ManualClock clock;
  RecordingHost host;
  Scene scene;
};

}  // namespace nimbril::scene::testing
