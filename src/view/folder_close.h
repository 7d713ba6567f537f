#pragma once
// Closing the open folder panel, which a started item asks for when the user
// chose AutoCloseUpFolderAfterClick.
namespace nimbril {

class FolderClose {
 public:
  virtual ~FolderClose() = default;
  virtual void CloseOpenFolder() = 0;

 protected:
  FolderClose() = default;
  FolderClose(const FolderClose&) = default;
  FolderClose& operator=(const FolderClose&) = default;
};

// Until the folder panel joins the launcher no folder is ever open; the folder
// part will implement FolderClose.
class NoFolderClose final : public FolderClose {
 public:
  void CloseOpenFolder() override {}
};

}  // namespace nimbril
