#pragma once
// Files that could not be read at start (held by a sync client or a scanner): the
// show path reads them again, and the user is told once that changes are not being
// saved while they stay unreadable.
namespace nimbril {

class LauncherView;

// Reads an unread settings file into the store and an unread items file into the
// view (which then shows those items); tells the user, once per file and run, when
// one still cannot be read (the box comes up once the show has run). Never throws.
void RetryUnreadFiles(LauncherView& view) noexcept;

}  // namespace nimbril
