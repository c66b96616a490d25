#pragma once

#include "bridge/json.h"

#include <string>
#include <string_view>
#include <variant>

namespace tq5 {

// The answer of an update check for a manifest body: null when it offers no later release than
// `currentVersion`, else {version, rawJson} with the manifest as read. A body that is not a JSON
// record with a readable `version` answers the reason instead.
std::variant<Json, std::string> updateAnswer(std::string_view manifestBody, std::string_view currentVersion);

}  // namespace tq5
