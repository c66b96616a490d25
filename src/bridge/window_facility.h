#pragma once

#include "bridge/operation.h"
#include "bridge/shell_window.h"

#include <vector>

namespace tq5 {

// window.* (queries, toggleMaximize, setSize) and webview.* on the main window. Sizes and
// positions are in logical pixels; window.scaleFactor gives the device pixel ratio.
std::vector<Operation> windowOperations(ShellWindow& window);
std::vector<Operation> webviewOperations(ShellWindow& window);

}  // namespace tq5
