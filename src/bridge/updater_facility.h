#pragma once

#include "bridge/operation.h"

#include <chrono>
#include <string>
#include <vector>

namespace tq5 {

// updater.check reads the release manifest (from `endpoint` when the call names one, else from
// `defaultEndpoint`) and answers null or {version, rawJson} against `currentVersion`. Nothing is
// ever downloaded or installed: the other updater operations answer with an error.
std::vector<Operation> updaterOperations(std::string defaultEndpoint, std::string currentVersion,
                                         std::chrono::milliseconds timeout);

}  // namespace tq5
