/*
 * Takes each page call through name and permission checks, argument parsing and argument checking,
 * and then sends the operation to one of three places: the shared worker pool, a single-thread
 * pool that keeps order, or the GUI thread through a queued call. Each refusal answers through
 * done at once, and an exception from an operation is turned into a failure answer.
 */
#include "bridge/dispatcher.h"

#include <QMetaObject>

#include <exception>

namespace tq5 {
namespace {

// Only std::exception is caught; the operation's name and the exception's text become the failure
// message.
void runGuarded(const Operation& operation, const Json& args, const Completion& done) {
    try {
        operation.run(args, done);
    } catch (const std::exception& error) {
        done(CommandOutcome::failure("Internal error in " + operation.name + ": " + error.what()));
    }
}

}  // namespace

Dispatcher::Dispatcher(const CommandTable& commands, const PermissionTable& permissions, QObject& guiContext)
    : commands_(commands), permissions_(permissions), guiContext_(guiContext) {
    // With a single thread, OrderedWorker tasks run in the order they were dispatched.
    orderedWorker_.setMaxThreadCount(1);
}

// Tasks hold references to operations in commands_, so the workers are drained before the
// dispatcher is destroyed.
Dispatcher::~Dispatcher() { waitForWorkers(); }

void Dispatcher::waitForWorkers() {
    workers_.waitForDone();
    orderedWorker_.waitForDone();
}

// Example: "x.y" that is not registered and not allowed gets the permission refusal, while the
// plain "foo" gets "Unknown command".
std::optional<std::string> Dispatcher::refuseName(const std::string& name) const {
    const bool registered = commands_.find(name) != nullptr;
    const bool facilityName = name.find('.') != std::string::npos;
    if (!permissions_.allows(name) && (registered || facilityName)) return PermissionTable::refusal(name);
    if (!registered) return "Unknown command: " + name;
    return std::nullopt;
}

void Dispatcher::dispatch(const std::string& name, const std::string& argsText, const Completion& done) {
    if (const auto refusal = refuseName(name)) return done(CommandOutcome::failure(*refusal));
    // refuseName returned nothing, so the name is registered and find returns a non-null pointer.
    const Operation& operation = *commands_.find(name);

    auto parsed = parseArguments(name, argsText);
    if (const auto* rejection = std::get_if<std::string>(&parsed)) return done(CommandOutcome::failure(*rejection));
    Json args = std::get<Json>(std::move(parsed));
    if (const auto rejection = checkArguments(name, operation.args, args)) return done(CommandOutcome::failure(*rejection));

    // The task keeps a reference into commands_, which must outlive the task; args are moved in,
    // so each task has its own copy.
    auto task = [&operation, args = std::move(args), done] { runGuarded(operation, args, done); };
    switch (operation.runsOn) {
        case RunsOn::WorkerPool:
            workers_.start(std::move(task));
            break;
        case RunsOn::OrderedWorker:
            orderedWorker_.start(std::move(task));
            break;
        case RunsOn::GuiThread:
            // A queued call runs later on guiContext_'s thread, even when dispatch itself is
            // called from the GUI thread.
            QMetaObject::invokeMethod(&guiContext_, std::move(task), Qt::QueuedConnection);
            break;
    }
}

}  // namespace tq5
