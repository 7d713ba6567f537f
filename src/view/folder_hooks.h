#pragma once
// What the pointer part asks of the folder panel: a click on a folder toggles it,
// a press on the open folder's own icon or on the background closes it, edit mode
// and deletions reach the open folder's children.
namespace nimbril {

class TscItemData;

class FolderHooks {
 public:
  virtual ~FolderHooks() = default;
  // The folder whose panel is open, or null.
  virtual TscItemData* OpenFolder() = 0;
  virtual void ToggleFolder(TscItemData& folder) = 0;
  virtual void CloseFolder() = 0;
  // Lays the open folder's children out again after one of them went.
  virtual void ReflowOpenFolder() = 0;
  // The folder is about to be deleted: its panel, when open, closes at once.
  virtual void ForgetFolder(TscItemData& folder) = 0;

 protected:
  FolderHooks() = default;
  FolderHooks(const FolderHooks&) = default;
  FolderHooks& operator=(const FolderHooks&) = default;
};

// Until the folder panel joins the launcher no folder opens; the folder part will
// implement FolderHooks.
class NoFolderHooks final : public FolderHooks {
 public:
  TscItemData* OpenFolder() override { return nullptr; }
  void ToggleFolder(TscItemData&) override {}
  void CloseFolder() override {}
  void ReflowOpenFolder() override {}
  void ForgetFolder(TscItemData&) override {}
};

}  // namespace nimbril
