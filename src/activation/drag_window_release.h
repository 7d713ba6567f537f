#pragma once
// The drag icon window, freed on the way out.
namespace nimbril {

class DragWindowRelease {
 public:
  virtual ~DragWindowRelease() = default;
  // Frees the drag icon window when it exists.
  virtual void FreeDragWindow() = 0;

 protected:
  DragWindowRelease() = default;
  DragWindowRelease(const DragWindowRelease&) = default;
  DragWindowRelease& operator=(const DragWindowRelease&) = default;
};

// Until the drag icon window joins the launcher there is none to free; the dialogs part will implement DragWindowRelease.
class NoDragWindowRelease final : public DragWindowRelease {
 public:
  void FreeDragWindow() override {}
};

}  // namespace nimbril
