#pragma once
// The machine facts of a start plan, read from this process and system.
#include <string>

#include "launch/start_plan.h"

namespace nimbril {

// The process paths, the system and Windows folders, the language and the file,
// environment, browser and shortcut look-ups.
MachineFacts CurrentMachineFacts();

// The program of the default browser: the system's association for http first, the
// "open" command of HKCR\http as a fallback. Empty when neither is known.
std::wstring DefaultBrowser();

// The target path of a shell link file; empty when it cannot be read.
std::wstring ReadShortcutTarget(const std::wstring& link_file);

}  // namespace nimbril
