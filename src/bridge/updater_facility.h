#pragma once

#include "bridge/operation.h"

#include <vector>

namespace tq5 {

// The updater's operations are permitted, but the update flow is not part of this build:
// each answers with an error instead of pretending to check.
std::vector<Operation> updaterOperations();

}  // namespace tq5
