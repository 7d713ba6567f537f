#pragma once
// Composites a recorded frame into the back buffer, splitting the rows between the
// calling thread and one persistent helper thread (no thread per frame).
#include <condition_variable>
#include <mutex>
#include <thread>

#include "toolkit/raster/draw_list.h"

namespace nimbril::raster {

class FrameCompositor {
 public:
  // parallel false draws everything on the calling thread.
  explicit FrameCompositor(bool parallel = true);
  ~FrameCompositor();
  FrameCompositor(const FrameCompositor&) = delete;
  FrameCompositor& operator=(const FrameCompositor&) = delete;

  // Replays list into target limited to area (the damaged rectangle, or the whole
  // target). Returns when every band is done.
  void Render(const BitmapView& target, const IntRect& area, const DrawList& list);

 private:
  void HelperLoop();

  bool parallel_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const DrawList* job_list_ = nullptr;
  BitmapView job_target_;
  IntRect job_band_;
  bool job_pending_ = false;
  bool stop_ = false;
  std::thread helper_;
};

}  // namespace nimbril::raster
