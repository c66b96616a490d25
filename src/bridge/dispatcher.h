#pragma once

#include "bridge/command_table.h"
#include "bridge/operation.h"
#include "bridge/permission_table.h"

#include <QObject>
#include <QThreadPool>

#include <optional>
#include <string>

namespace tq5 {

// Checks one call (permission, name, arguments) and runs it where its operation belongs.
// Refusals answer before anything runs.
class Dispatcher {
public:
    Dispatcher(const CommandTable& commands, const PermissionTable& permissions, QObject& guiContext);
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // `argsText` is the JSON text of the argument record. `done` is called exactly once,
    // possibly on a worker thread.
    void dispatch(const std::string& name, const std::string& argsText, const Completion& done);

    // Blocks until every worker task has finished (used at shutdown and by tests).
    void waitForWorkers();

private:
    std::optional<std::string> refuseName(const std::string& name) const;

    const CommandTable& commands_;
    const PermissionTable& permissions_;
    QObject& guiContext_;
    QThreadPool workers_;
    // One thread: its tasks run one after another in the order they were dispatched.
    QThreadPool orderedWorker_;
};

}  // namespace tq5
