#pragma once

#include "bridge/operation.h"
#include "bridge/shell_window.h"

#include <QString>

#include <functional>
#include <vector>

namespace tq5 {

// dialog.message / ask / confirm (message boxes) and dialog.open / save (file dialogs), shown
// window-modal over the main window. Each answers when the user closes the dialog, so the
// page is never blocked while it waits.
// `onFilesChosen` hears every file the user picks in dialog.open.
using ChosenFileListener = std::function<void(const QString& path)>;
std::vector<Operation> dialogOperations(ShellWindow& window, const std::string& defaultTitle,
                                        ChosenFileListener onFilesChosen = {});

}  // namespace tq5
