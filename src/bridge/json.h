#pragma once

#include <nlohmann/json.hpp>

namespace tq5 {

// JSON as the bridge carries it: records keep their field order, so payloads are written
// out in the order they were built and forwarded values keep the page's order.
using Json = nlohmann::ordered_json;

}  // namespace tq5
