#pragma once
// Starting the online update check from the menus.
namespace nimbril {

class UpdateCheckEntry {
 public:
  virtual ~UpdateCheckEntry() = default;
  virtual bool Available() const = 0;
  // Update1Click: checks for a new version now.
  virtual void Update1Click() = 0;

 protected:
  UpdateCheckEntry() = default;
  UpdateCheckEntry(const UpdateCheckEntry&) = default;
  UpdateCheckEntry& operator=(const UpdateCheckEntry&) = default;
};

// Until the update check joins the launcher its rows stay disabled; the update part will implement UpdateCheckEntry.
class NoUpdateCheckEntry final : public UpdateCheckEntry {
 public:
  bool Available() const override { return false; }
  void Update1Click() override {}
};

}  // namespace nimbril
