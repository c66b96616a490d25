#pragma once

#include "bridge/event_hub.h"
#include "bridge/operation.h"

#include <vector>

namespace tq5 {

// event.listen / unlisten / emit / emitTo: the page's own use of the native event system.
std::vector<Operation> eventOperations(EventHub& hub, const std::string& mainLabel);

}  // namespace tq5
