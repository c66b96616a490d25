#pragma once

namespace tq5 {

// Builds the fixed tables, assembles the shell and runs the event loop; the process exit code.
int runApplication(const char* programPath);

}  // namespace tq5
