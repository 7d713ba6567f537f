#pragma once
// The text of a system control, whole.
#include <windows.h>

#include <string>

namespace nimbril::dialogs {

std::wstring WindowText(HWND window);

}  // namespace nimbril::dialogs
