/*
 * Draws a frame by replaying one DrawList through a Painter per band: the lower half of the rows
 * on the helper thread, the upper half on the caller's. The job_ fields are a single slot guarded
 * by mutex_, filled by Render and freed by HelperLoop, so calls to Render must not overlap.
 */
#include "toolkit/raster/frame_compositor.h"

#include "toolkit/raster/painter.h"

namespace nimbril::raster {
namespace {

// An exception leaving the helper thread would end the program, so none gets out.
void RenderBand(const BitmapView& target, const IntRect& band, const DrawList& list) noexcept {
  try {
    Painter painter(target, band);
    list.Replay(painter);
  } catch (...) {
    // Out of memory for scratch rows: the band keeps its old pixels for this frame.
  }
}

}  // namespace

FrameCompositor::FrameCompositor(bool parallel) : parallel_(parallel) {
  if (parallel_ && std::thread::hardware_concurrency() > 1) {
    try {
      helper_ = std::thread([this] { HelperLoop(); });
    } catch (...) {
      parallel_ = false;  // no thread to be had: draw everything here
    }
  } else {
    parallel_ = false;
  }
}

FrameCompositor::~FrameCompositor() {
  if (helper_.joinable()) {
    {
      // Without the mutex the helper could test the flag, miss the notify and sleep on, and join
      // would hang.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    helper_.join();
  }
}

void FrameCompositor::HelperLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || job_pending_; });
    if (stop_) return;
    const BitmapView target = job_target_;
    const IntRect band = job_band_;
    const DrawList* list = job_list_;
    lock.unlock();
    RenderBand(target, band, *list);
    lock.lock();
    job_pending_ = false;
    done_.notify_one();
  }
}

void FrameCompositor::Render(const BitmapView& target, const IntRect& area, const DrawList& list) {
  const IntRect r = Intersect(area, target.Bounds());
  if (r.Empty() || target.Empty()) return;
  // Small areas are not worth waking the helper.
  if (!parallel_ || r.Height() < 64) {
    RenderBand(target, r, list);
    return;
  }
  // 65 rows from 0 split at 32: the caller draws 0 to 31, the helper 32 to 64.
  const int split = r.top + r.Height() / 2;
  {
    std::lock_guard lock(mutex_);
    job_target_ = target;
    job_band_ = {r.left, split, r.right, r.bottom};
    job_list_ = &list;
    job_pending_ = true;
  }
  wake_.notify_one();
  RenderBand(target, {r.left, r.top, r.right, split}, list);
  std::unique_lock lock(mutex_);
  // The helper reads the caller's list through a pointer, so Render may not return before it is
  // done.
  done_.wait(lock, [this] { return !job_pending_; });
}

}  // namespace nimbril::raster
