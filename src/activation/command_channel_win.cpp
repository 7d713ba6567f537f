#include "activation/command_channel_win.h"

#include "app/command_text.h"
#include "view/launcher_form_win.h"

namespace nimbril {

void ReceiveCommandText(TfrmVeltrane& form, std::string_view bytes) {
  const Command command = ClassifyCommand(DecodeCommandText(bytes));
  switch (command.kind) {
    case CommandKind::kShow:
    case CommandKind::kShowWithTray:
      if (!form.showing()) form.FormShow();
      break;
    case CommandKind::kExit:
      // The sender waits for our answer; end once it has it.
      PostMessageW(form.hwnd(), kMsgCloseLauncher, 0, 0);
      break;
    case CommandKind::kOptions:
    case CommandKind::kBlurOver:
    case CommandKind::kAddPath:
      // Carried out once the options dialog, the background and the items exist.
      break;
  }
}

}  // namespace nimbril
