#pragma once
// What the pointer parts undo around a hide: before the disappear effect, edit
// mode ends and the drag icon window goes; once hidden, the pointer states and
// their timers reset and a drag in progress finishes as a drop.
namespace nimbril {

class HideResets {
 public:
  virtual ~HideResets() = default;
  virtual void BeforeHide() = 0;
  virtual void AfterHide() = 0;

 protected:
  HideResets() = default;
  HideResets(const HideResets&) = default;
  HideResets& operator=(const HideResets&) = default;
};

// Until edit mode and icon dragging join the launcher there is nothing to undo;
// the pointer and drag parts will implement HideResets.
class NoHideResets final : public HideResets {
 public:
  void BeforeHide() override {}
  void AfterHide() override {}
};

}  // namespace nimbril
