#pragma once
// Time source of the scene. The scene never reads a clock itself: the host
// passes the time in, and tests step a fake one.

namespace nimbril::scene {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double NowSeconds() const = 0;
};

class ManualClock final : public Clock {
 public:
  double NowSeconds() const override { return now_; }
  void Set(double seconds) { now_ = seconds; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

}  // namespace nimbril::scene
