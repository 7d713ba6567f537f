/*
 * Builds a new font from the message font in the system's non-client metrics; the returned handle
 * owns it.
 */
#include "dialogs/dialog_font_win.h"

namespace nimbril::dialogs {

UniqueFont SystemDialogFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    return UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));
  }
  return UniqueFont();
}

}  // namespace nimbril::dialogs
