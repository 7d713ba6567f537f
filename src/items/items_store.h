#pragma once
// The items file on disk and the document in memory. A change is never lost: the
// document stays marked until a save succeeds, a file that cannot be read is moved
// aside before anything is written in its place, nothing is written over a file
// that could not be read at all, and the first-run content never replaces a file
// that appeared after the start looked for it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "base/save_names.h"
#include "items/items_document.h"

namespace nimbril {

// The file operations the store needs; the Windows side does them for real.
class ItemsFileAccess {
 public:
  struct ReadResult {
    std::optional<std::string> bytes;  // nullopt when the file could not be read
    bool too_large = false;            // larger than the XML reader accepts
  };
  virtual ~ItemsFileAccess() = default;
  virtual bool FileExists(const std::wstring& path) = 0;
  // Present, missing, or unknown (the folder cannot be reached): only a file known to
  // be missing gets the first-run content.
  virtual FileState Probe(const std::wstring& path) {
    return FileExists(path) ? FileState::kPresent : FileState::kMissing;
  }
  virtual ReadResult ReadFile(const std::wstring& path) = 0;
  [[nodiscard]] virtual bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) = 0;
  // Makes the file only when it is not there; false, changing nothing, when it is.
  [[nodiscard]] virtual bool CreateFileAtomic(const std::wstring& path, std::string_view bytes) {
    return !FileExists(path) && WriteFileAtomic(path, bytes);
  }
  // Moves the file to a free name beside it, never replacing anything; the new path,
  // or empty when it stayed where it was.
  [[nodiscard]] virtual std::wstring MoveAside(const std::wstring& path) = 0;
  // Takes a complete temporary copy left by an interrupted save as the missing file,
  // and removes stale temporary copies.
  virtual void RecoverInterruptedSave(const std::wstring& path,
                                      const std::function<bool(std::string_view)>& is_complete) {}
};

enum class ItemsOpenResult {
  kLoaded,          // the file was read
  kCreatedDefault,  // there was no file: the first-run content was made
  kKeptAside,       // the file was not well-formed: moved aside, a fresh one started
  kUnreadable,      // the file could not be read or moved: it is left alone and never saved over
};

class ItemsStore {
 public:
  ItemsStore(ItemsFileAccess& files, std::wstring items_file);

  ItemsDocument& document() { return document_; }
  const std::wstring& items_file() const { return items_file_; }

  // Steps 2 to 5 of loading: reads the file into the document, or makes the
  // first-run content with fill_default when there is no file, or keeps an
  // unreadable file aside and starts empty. Saves whatever it created.
  [[nodiscard]] ItemsOpenResult Open(const std::function<void(ItemsDocument&)>& fill_default);

  // Writes the document when it is marked; the mark stays when the write fails (or
  // when called off the document's thread, or while saving is blocked) so that the
  // next save retries. True when the file holds the document afterwards.
  [[nodiscard]] bool SaveItemsIfModified();

  // True while the file is there (or may be) but has not been read: nothing is saved
  // then, and the owner opens the store again once UnreadFileCanBeReadNow.
  bool saving_blocked() const { return saving_blocked_; }
  // While saving is blocked: true when opening again would get past the blocker (the
  // file reads now, or is gone).
  bool UnreadFileCanBeReadNow();
  // Where the last unreadable file went; empty when none was moved.
  const std::wstring& kept_aside_path() const { return kept_aside_path_; }
  // How the last Open went.
  ItemsOpenResult open_result() const { return open_result_; }

  // A restore is about to replace the file: from now on no save writes it (opening
  // again included) until AllowSavesAgain, so the old document never lands on the
  // restored file. Background saves are refused anyway.
  void StopSavesForRestore() { saves_stopped_ = true; }
  void AllowSavesAgain() { saves_stopped_ = false; }
  bool saves_stopped() const { return saves_stopped_; }

 private:
  ItemsOpenResult OpenFile(const std::function<void(ItemsDocument&)>& fill_default);
  ItemsOpenResult StartFresh();

  ItemsOpenResult OpenExisting(FileState state);

  ItemsFileAccess& files_;
  std::wstring items_file_;
  ItemsDocument document_;
  bool saving_blocked_ = false;
  bool saves_stopped_ = false;
  ItemsOpenResult open_result_ = ItemsOpenResult::kLoaded;
  // The file was missing at open: until a save made it, saves only create it.
  bool create_new_ = false;
  std::wstring kept_aside_path_;
};

// True when the bytes are a whole items file: a temporary copy cut short by a crash
// does not parse.
bool IsCompleteItemsFile(std::string_view bytes);

}  // namespace nimbril
