/*
 * Turns scene time into values written to one property of a target node. Start stamps the time and
 * registers with the scene, Tick converts elapsed time to progress 0..1, and the subclass's Apply
 * maps that progress to a value. OnBegin runs once per start, ahead of the first Apply, so a start
 * value can be read from the node. Starting needs a target that is in a scene.
 */
#include "toolkit/scene/animation.h"

#include <algorithm>
#include <cmath>

#include "toolkit/scene/node.h"
#include "toolkit/scene/scene.h"

namespace nimbril::scene {

Animation::~Animation() {
  if (target_ && target_->GetScene()) target_->GetScene()->ForgetAnimation(*this);
}

void Animation::Start() {
  if (!enabled || !target_ || !target_->GetScene()) return;
  Scene& scene = *target_->GetScene();
  // The scale is sampled once per start, so a change to the scene's setting during a run takes
  // effect at the next Start.
  scale_ = std::max(0.0, scene.AnimationDurationScale());
  start_time_ = scene.Now();
  begun_ = false;
  if (duration * scale_ <= 0) {
    // No time to run: a one-shot lands on its end; a looping one would only
    // flicker, so it leaves the property alone.
    if (running_) {
      running_ = false;
      scene.UnregisterRunning(*this);
    }
    if (!loop) {
      OnBegin();
      Apply(auto_reverse ? 0.0 : 1.0);
      Finish();
    }
    return;
  }
  // A restart while running keeps the existing registration and simply counts from the new start
  // time.
  if (!running_) {
    running_ = true;
    scene.RegisterRunning(*this);
  }
}

void Animation::Stop() {
  if (!running_) return;
  running_ = false;
  if (target_ && target_->GetScene()) target_->GetScene()->UnregisterRunning(*this);
}

void Animation::StopAtEnd() {
  if (!running_) return;
  Stop();
  if (!begun_) {
    begun_ = true;
    OnBegin();
  }
  Apply(auto_reverse ? 0.0 : 1.0);
  Finish();
}

void Animation::Finish() {
  // The handler may destroy this animation (or its node): schedule and copy first.
  if (temporary_ && target_ && target_->GetScene()) target_->GetScene()->DiscardLater(*this);
  if (!on_finish) return;
  auto handler = on_finish;
  handler(*this);
}

bool Animation::Tick(double now) {
  if (!running_) return false;
  const double d = duration * scale_;
  const double elapsed = now - start_time_ - delay * scale_;
  if (elapsed < 0) return true;
  // Reached once the delay has passed, so start_from_current reads the value the property has
  // then, not the one it had at Start.
  if (!begun_) {
    begun_ = true;
    OnBegin();
  }
  const double pass = auto_reverse ? 2 * d : d;
  if (!loop && elapsed >= pass) {
    // Running state is cleared before Finish because the handler may restart or destroy this
    // animation; no member is touched after that call.
    running_ = false;
    if (target_ && target_->GetScene()) target_->GetScene()->UnregisterRunning(*this);
    Apply(auto_reverse ? 0.0 : 1.0);
    Finish();
    return false;
  }
  double in_pass = std::fmod(elapsed, pass);
  // With duration 0.2, scale 1 and auto_reverse, 0.3 s elapsed gives a pass of 0.4 and t = 1.5,
  // which folds back to 0.5.
  double t = in_pass / d;
  if (t > 1) t = 2 - t;  // the backward half of an auto-reversing pass
  Apply(std::clamp(t, 0.0, 1.0));
  return true;
}

bool Animation::WriteProperty(float value) {
  return target_ && target_->SetProperty(property_name_, value);
}

float Animation::ReadProperty(float fallback) const {
  if (!target_) return fallback;
  return target_->GetProperty(property_name_).value_or(fallback);
}

void FloatAnimation::OnBegin() { from_ = start_from_current ? ReadProperty(start_value) : start_value; }

void FloatAnimation::Apply(double t) {
  const double eased = Ease(interpolation, type, t);
  double value = from_ + (stop_value - from_) * eased;
  // Offsets from the target are rounded, so an aligned target keeps every step aligned.
  if (whole_steps) value = stop_value + std::round(value - stop_value);
  WriteProperty(static_cast<float>(value));
}

void FloatKeyAnimation::Apply(double t) {
  if (keys.empty()) return;
  if (t <= keys.front().time) {
    WriteProperty(keys.front().value);
    return;
  }
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // Two keys sharing a time make a jump: at exactly that time the earlier key's value is
    // written, and just after it the blend starts from the later one.
    if (t <= b.time) {
      const double span = b.time - a.time;
      const double u = span > 0 ? (t - a.time) / span : 1.0;
      WriteProperty(static_cast<float>(a.value + (b.value - a.value) * u));
      return;
    }
  }
  WriteProperty(keys.back().value);
}

}  // namespace nimbril::scene
