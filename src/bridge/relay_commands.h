#pragma once

#include "bridge/arg_spec.h"
#include "bridge/event_sink.h"
#include "bridge/operation.h"
#include "bridge/outcome.h"

#include <string>
#include <vector>

namespace tq5 {

// One argument of a relay command and the payload field it is copied into.
struct RelayField {
    std::string argument;  // camelCase, as the page passes it
    ArgType type;
    std::string payloadField;  // snake_case, as the event carries it
};

// A command that broadcasts its arguments back as one event and answers null.
struct RelayCommand {
    std::string name;
    std::string event;
    std::vector<RelayField> fields;  // in payload order
    std::string errorText;           // followed by one space and the emitter's error
    bool bareTimestamp = false;      // the payload is the timestamp number itself
};

const std::vector<RelayCommand>& relayCommands();

// The event payload for checked arguments: a record in field order, or the bare timestamp.
Json buildRelayPayload(const RelayCommand& relay, const Json& args);

// Emits the relay's event; answers null, or the relay's error text and the emitter's error.
CommandOutcome runRelay(const RelayCommand& relay, const Json& args, EventSink& events);

// The relay table as invocable operations emitting through `events`.
std::vector<Operation> relayOperations(EventSink& events);

}  // namespace tq5
