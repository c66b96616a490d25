/*
 * Builds the four event operations the page uses on the native event system, each run on the
 * worker pool and answering at once. Listening and unlistening go straight to the hub's listener
 * table. Both emit forms go through one helper that hands the payload to the hub and turns the
 * hub's error into a failure outcome. Every operation captures the hub by reference, so the hub
 * must outlive the returned list.
 */
#include "bridge/event_facility.h"

namespace tq5 {
namespace {

CommandOutcome emitFromPage(EventHub& hub, const Json& args) {
    // A missing `payload` becomes a JSON null, so the hub always has a value to serialise.
    const Json payload = args.contains("payload") ? args["payload"] : Json();
    if (const auto error = hub.emitEvent(args["event"].get<std::string>(), payload))
        return CommandOutcome::failure("Failed to emit event: " + *error);
    return CommandOutcome::success();
}

}  // namespace

std::vector<Operation> eventOperations(EventHub& hub, const std::string& mainLabel) {
    return {
        {"event.listen", {{"event", ArgType::Text}}, RunsOn::WorkerPool,
         answersAtOnce([&hub](const Json& args) {
             const auto event = args["event"].get<std::string>();
             if (!EventHub::isValidEventName(event))
                 return CommandOutcome::failure("Failed to listen: invalid event name `" + event + "`");
             // Answers the new listener id, which the page passes back as `eventId` to
             // event.unlisten.
             return CommandOutcome::success(hub.addListener(event));
         })},
        {"event.unlisten", {{"event", ArgType::Text}, {"eventId", ArgType::U64}}, RunsOn::WorkerPool,
         answersAtOnce([&hub](const Json& args) {
             // Removing a listener that is already gone is harmless, as on the page's side.
             hub.removeListener(args["event"].get<std::string>(), args["eventId"].get<std::uint64_t>());
             // The boolean from removeListener is discarded, so an unknown id or event name still
             // answers null.
             return CommandOutcome::success();
         })},
        {"event.emit", {{"event", ArgType::Text}, {"payload", ArgType::AnyJson, false}}, RunsOn::WorkerPool,
         answersAtOnce([&hub](const Json& args) { return emitFromPage(hub, args); })},
        {"event.emitTo",
         {{"target", ArgType::Text}, {"event", ArgType::Text}, {"payload", ArgType::AnyJson, false}},
         RunsOn::WorkerPool,
         answersAtOnce([&hub, mainLabel](const Json& args) {
             // The main window is the only target there is; any other label has no listeners.
             if (args["target"].get<std::string>() != mainLabel) return CommandOutcome::success();
             // mainLabel was captured by copy, so the lambda does not depend on the caller's
             // string; a matching target behaves exactly like event.emit.
             return emitFromPage(hub, args);
         })},
    };
}

}  // namespace tq5
