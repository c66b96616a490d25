#pragma once

#include "bridge/arg_spec.h"
#include "bridge/outcome.h"

#include <functional>
#include <string>
#include <vector>

namespace tq5 {

// Receives an operation's outcome exactly once; may be called from any thread.
using Completion = std::function<void(CommandOutcome)>;

// Where an operation runs: worker threads for file work, one ordered worker for work whose
// effects must follow the order of the calls (relayed events), the GUI thread for anything that
// touches windows, dialogs or the desktop.
enum class RunsOn { WorkerPool, OrderedWorker, GuiThread };

// One named command or facility operation the page can invoke.
struct Operation {
    std::string name;
    std::vector<ArgSpec> args;
    RunsOn runsOn = RunsOn::WorkerPool;
    // Runs with arguments already checked against `args`; answers through the completion.
    std::function<void(const Json& args, const Completion& done)> run;
};

// Wraps an operation body that answers at once.
template <typename Body>
auto answersAtOnce(Body body) {
    return [body = std::move(body)](const Json& args, const Completion& done) { done(body(args)); };
}

}  // namespace tq5
