#pragma once
// The items file on disk and the document in memory. A change is never lost: the
// document stays marked until a save succeeds, a file that cannot be read is moved
// aside before anything is written in its place, and nothing is written over a file
// that could not be read at all.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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
  virtual ReadResult ReadFile(const std::wstring& path) = 0;
  virtual bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) = 0;
  // Moves the file to a free name beside it, never replacing anything; the new path,
  // or empty when it stayed where it was.
  virtual std::wstring MoveAside(const std::wstring& path) = 0;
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
  ItemsOpenResult Open(const std::function<void(ItemsDocument&)>& fill_default);

  // Writes the document when it is marked; the mark stays when the write fails (or
  // when called off the document's thread, or while saving is blocked) so that the
  // next save retries. True when the file holds the document afterwards.
  bool SaveItemsIfModified();

  bool saving_blocked() const { return saving_blocked_; }
  // Where the last unreadable file went; empty when none was moved.
  const std::wstring& kept_aside_path() const { return kept_aside_path_; }

 private:
  ItemsOpenResult StartFresh();

  ItemsFileAccess& files_;
  std::wstring items_file_;
  ItemsDocument document_;
  bool saving_blocked_ = false;
  std::wstring kept_aside_path_;
};

// Name for an unreadable items file kept beside it, as
// "items.xml.unreadable-2026-03-01_14-05-09", with "-2", "-3" … appended for the
// second and later attempts.
struct LocalTimeParts {
  int year, month, day, hour, minute, second;
};
std::wstring UnreadableItemsFileName(const std::wstring& items_file, const LocalTimeParts& time,
                                     int attempt);

}  // namespace nimbril
