#pragma once
// Edit mode as other parts see it: whether it is on, switching it, and giving one
// item the edit-mode look (jiggle and close box) or taking it away. The pointer
// part owns edit mode; the folder panel treats the open folder's children with it.
namespace nimbril {

class TscItemData;

class EditModeAccess {
 public:
  virtual ~EditModeAccess() = default;
  virtual bool EditMode() const = 0;
  virtual void SetEditMode(bool on) = 0;
  // On: jiggles and shows the close box; off: stops, hides it and turns level.
  virtual void ApplyItemEditMode(TscItemData& item, bool on) = 0;

 protected:
  EditModeAccess() = default;
  EditModeAccess(const EditModeAccess&) = default;
  EditModeAccess& operator=(const EditModeAccess&) = default;
};

// Hands the calls on to the part that owns edit mode once it exists (it is made
// after the parts that need it); off and inert before.
class EditModeRelay final : public EditModeAccess {
 public:
  void Connect(EditModeAccess* target) { target_ = target; }
  bool EditMode() const override { return target_ && target_->EditMode(); }
  void SetEditMode(bool on) override {
    if (target_) target_->SetEditMode(on);
  }
  void ApplyItemEditMode(TscItemData& item, bool on) override {
    if (target_) target_->ApplyItemEditMode(item, on);
  }

 private:
  EditModeAccess* target_ = nullptr;
};

}  // namespace nimbril
