#pragma once
// Dialogs that free themselves when they close live here from their opening until
// then. A dialog that closes is deleted a moment later from the message loop,
// never inside one of its own handlers (the close click runs in one).
#include <cstddef>
#include <memory>

namespace nimbril::dialogs {

class TfrmCloseAni;

// Takes the dialog; it stays until it is released.
TfrmCloseAni& KeepDialog(std::unique_ptr<TfrmCloseAni> dialog);
// Deletes the dialog soon when it is kept here; does nothing otherwise.
void ReleaseDialog(TfrmCloseAni& dialog) noexcept;
bool IsDialogKept(const TfrmCloseAni* dialog) noexcept;
// Dialogs kept and not yet released.
std::size_t OpenDialogCount() noexcept;

}  // namespace nimbril::dialogs
