#pragma once

#include "bridge/operation.h"
#include "bridge/shell_window.h"

#include <vector>

namespace tq5 {

// dialog.message / ask / confirm (message boxes) and dialog.open / save (file dialogs), shown
// window-modal over the main window. Each answers when the user closes the dialog, so the
// page is never blocked while it waits.
std::vector<Operation> dialogOperations(ShellWindow& window, const std::string& defaultTitle);

}  // namespace tq5
