#pragma once
// Property animations. An animation belongs to the node it animates and writes
// one named property on every frame while it runs. Durations are multiplied by
// the scene's duration scale, so the "reduce animations" preference (scale 0)
// makes a one-shot animation jump to its end at once.
#include <functional>
#include <string>
#include <vector>

#include "toolkit/scene/easing.h"

namespace nimbril::scene {

class Node;
class Scene;

class Animation {
 public:
  explicit Animation(std::wstring property_name) : property_name_(std::move(property_name)) {}
  virtual ~Animation();
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  const std::wstring& PropertyName() const { return property_name_; }
  Node* Target() const { return target_; }

  double duration = 0.2;  // seconds, one pass
  double delay = 0;       // seconds before the first pass
  bool loop = false;
  bool auto_reverse = false;  // each pass runs forward then back
  bool enabled = true;        // a disabled animation does not start
  // Raised when a one-shot animation reaches its end or StopAtEnd is called.
  std::function<void(Animation&)> on_finish;

  bool IsRunning() const { return running_; }
  // Starts (or restarts) at the scene's current time.
  void Start();
  // Halts where it is; no finish event.
  void Stop();
  // Jumps to the final value and raises the finish event.
  void StopAtEnd();

  // Called by the scene with the frame time; false once it has finished.
  bool Tick(double now);

 protected:
  // Applies the animation at progress `t` (0..1 within one pass, already
  // reversed for the backward half); first_frame is true once per start.
  virtual void Apply(double t) = 0;
  virtual void OnBegin() {}
  bool WriteProperty(float value);
  float ReadProperty(float fallback) const;

 private:
  friend class Node;
  void Finish();
  std::wstring property_name_;
  Node* target_ = nullptr;
  bool running_ = false;
  bool begun_ = false;
  double start_time_ = 0;
  double scale_ = 1;
  bool temporary_ = false;  // fire-and-forget: discarded when finished
};

class FloatAnimation final : public Animation {
 public:
  using Animation::Animation;

  float start_value = 0;
  float stop_value = 0;
  bool start_from_current = false;  // take the start value when the pass begins
  // Moves in whole steps towards stop_value: a layer that only moves stays sharp
  // and its pictures keep their samples instead of being resampled every frame.
  bool whole_steps = false;
  AnimationType type = AnimationType::In;
  Interpolation interpolation = Interpolation::Linear;

 protected:
  void Apply(double t) override;
  void OnBegin() override;

 private:
  float from_ = 0;
};

// Values at key times (fractions of the duration), linear in between.
class FloatKeyAnimation final : public Animation {
 public:
  struct Key {
    double time;  // 0..1
    float value;
  };
  using Animation::Animation;

  std::vector<Key> keys;  // in time order

 protected:
  void Apply(double t) override;
};

}  // namespace nimbril::scene
