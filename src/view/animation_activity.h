#pragma once
// Whether the launcher is moving: the memory trim waits while a page slides or
// shortly after an effect. The page grid answers.
namespace nimbril {

class AnimationActivity {
 public:
  virtual ~AnimationActivity() = default;
  virtual bool PageSlideRunning() const = 0;
  // tmaj's tag: an effect or a slide ran a moment ago.
  virtual bool AnimationGuardOn() const = 0;

 protected:
  AnimationActivity() = default;
  AnimationActivity(const AnimationActivity&) = default;
  AnimationActivity& operator=(const AnimationActivity&) = default;
};

}  // namespace nimbril
