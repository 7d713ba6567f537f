#pragma once
// Opening one item's settings dialog ("&Shortcut Settings", "&Folder Settings", and
// the web address the main menu adds).
namespace nimbril {

class TscItemData;

class ItemSettingsEntry {
 public:
  virtual ~ItemSettingsEntry() = default;
  virtual bool Available() const = 0;
  // OpenItemSettings: runs the dialog for the item (modal) and applies its result;
  // the item may be gone when it returns.
  virtual void OpenItemSettings(TscItemData& item) = 0;

 protected:
  ItemSettingsEntry() = default;
  ItemSettingsEntry(const ItemSettingsEntry&) = default;
  ItemSettingsEntry& operator=(const ItemSettingsEntry&) = default;
};

// Until the item settings dialog joins the launcher its rows stay disabled; the
// item-settings part will implement ItemSettingsEntry.
class NoItemSettingsEntry final : public ItemSettingsEntry {
 public:
  bool Available() const override { return false; }
  void OpenItemSettings(TscItemData&) override {}
};

}  // namespace nimbril
