#pragma once

#include "bridge/json.h"

#include <optional>
#include <string>

namespace tq5 {

// Broadcasts a native event to every listener. Returns the emitter's error description when
// the event cannot be emitted. Safe to call from any thread.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual std::optional<std::string> emitEvent(const std::string& event, const Json& payload) = 0;
};

}  // namespace tq5
