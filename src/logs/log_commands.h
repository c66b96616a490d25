#pragma once

#include "bridge/operation.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tq5 {

// The folder the log files go into, or why it cannot be named.
using LogFolderResolver = std::function<std::variant<QString, std::string>()>;

// The log folder of the application `identifier`: its per-user application data folder.
LogFolderResolver appDataLogFolder(const QString& identifier);

class LogWriter;

// write_crash_log and write_drift_log: each call replaces its file ("crash_log.txt",
// "drift.txt") with exactly the `content` given. Writes run one at a time in the order of the
// calls, and each replaces the file in one step, so the file always holds one whole call's
// content, the latest call's once all have run.
class LogCommands {
public:
    explicit LogCommands(LogFolderResolver folder);
    ~LogCommands();
    LogCommands(const LogCommands&) = delete;
    LogCommands& operator=(const LogCommands&) = delete;

    std::vector<Operation> operations();

    // Blocks until every queued write has run (used at shutdown and by tests).
    void waitForWrites();

private:
    std::unique_ptr<LogWriter> writer_;
};

}  // namespace tq5
