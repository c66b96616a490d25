/*
 * Turns a table of relay commands into operations that broadcast their checked arguments back as
 * events. Each operation's argument specs come from the relay's fields. When it is called,
 * buildRelayPayload renames the arguments to their payload fields or passes the timestamp alone,
 * and runRelay emits the result through the event sink. Every relay operation runs on the ordered
 * worker and captures its table entry and the sink by reference.
 */
#include "bridge/relay_commands.h"

namespace tq5 {
namespace {

// Every relay takes a U64 `timestamp` argument, copied under the same name.
RelayField timestampField() { return {"timestamp", ArgType::U64, "timestamp"}; }

}  // namespace

const std::vector<RelayCommand>& relayCommands() {
    // Example: update_playback_state with {"isPlaying":true,"timestamp":7} emits "playback-state"
    // with {"is_playing":true,"timestamp":7}. The three entries flagged true send the bare
    // timestamp, so send_audio_ended emits just 7.
    static const std::vector<RelayCommand> table = {
        {"send_water_sync", "water-sync",
         {{"syncData", ArgType::AnyJson, "sync_data"}, timestampField()}, "Failed to emit water sync:"},
        {"send_ctl_commands", "ctl-commands",
         {{"column", ArgType::U32, "column"}, {"commands", ArgType::TextList, "commands"}, timestampField()},
         "Failed to emit CTL commands:"},
        {"send_wave_animation", "wave-animation",
         {{"waveData", ArgType::AnyJson, "wave_data"}, timestampField()}, "Failed to emit wave animation:"},
        {"send_water_cell_update", "water-cell-update",
         {{"cellData", ArgType::AnyJson, "cell_data"}, timestampField()}, "Failed to emit water cell update:"},
        {"update_playback_state", "playback-state",
         {{"isPlaying", ArgType::Boolean, "is_playing"}, timestampField()}, "Failed to emit playback state:"},
        {"send_performance_mode", "performance-mode",
         {{"mode", ArgType::Text, "mode"}, timestampField()}, "Failed to emit performance mode:"},
        {"send_status_update", "status-update",
         {{"message", ArgType::Text, "message"}, timestampField()}, "Failed to emit status update:"},
        {"send_fps_hover", "fps-hover",
         {{"hovering", ArgType::Boolean, "hovering"}, timestampField()}, "Failed to emit FPS hover:"},
        {"send_audio_ended", "audio-ended", {timestampField()}, "Failed to emit audio ended:", true},
        {"send_stop_playback", "stop-playback", {timestampField()}, "Failed to emit stop playback:", true},
        {"send_reset_animation", "reset-animation", {timestampField()}, "Failed to emit reset animation:", true},
    };
    return table;
}

Json buildRelayPayload(const RelayCommand& relay, const Json& args) {
    // at throws on a missing argument, so this relies on the arguments having passed the field
    // checks.
    if (relay.bareTimestamp) return args.at("timestamp");
    Json payload = Json::object();
    // Json keeps insertion order, so the payload fields follow the table's order.
    for (const RelayField& field : relay.fields) payload[field.payloadField] = args.at(field.argument);
    return payload;
}

CommandOutcome runRelay(const RelayCommand& relay, const Json& args, EventSink& events) {
    if (const auto error = events.emitEvent(relay.event, buildRelayPayload(relay, args)))
        return CommandOutcome::failure(relay.errorText + " " + *error);
    return CommandOutcome::success();
}

std::vector<Operation> relayOperations(EventSink& events) {
    std::vector<Operation> operations;
    for (const RelayCommand& relay : relayCommands()) {
        std::vector<ArgSpec> args;
        // Only the name and type go into the spec; the payload field name stays in the table.
        for (const RelayField& field : relay.fields) args.push_back({field.argument, field.type});
        // Relayed events reach their listeners in the order the page invoked them.
        operations.push_back({relay.name, std::move(args), RunsOn::OrderedWorker,
                              answersAtOnce([&relay, &events](const Json& checked) {
                                  return runRelay(relay, checked, events);
                              })});
    }
    return operations;
}

}  // namespace tq5
