#pragma once
// "Select..." for the caption font: loads the font dialog with the current caption
// look, applies it live on "Apply", writes it on "OK", and puts the look from before
// back when the dialog is cancelled after "Apply".
#include <windows.h>

#include "dialogs/font_dialog_rules.h"
#include "toolkit/raster/bitmap.h"

namespace nimbril::dialogs {

// The steps of the choice: creates the dialog over `owner`, runs it and frees it.
// False when the dialog could not be made or a write failed.
[[nodiscard]] bool SelectCaptionFont(HWND owner, CaptionFontTarget& target, raster::SharedBitmap backdrop = {});

// Puts the ten caption values in force and writes them to the settings file (each
// with its default). False when the file could not be written.
[[nodiscard]] bool SaveCaptionFontSettings(const CaptionFontChoice& choice);

}  // namespace nimbril::dialogs
