#pragma once

#include "app/app_config.h"
#include "bridge/operation.h"

#include <vector>

namespace tq5 {

// app.getVersion / getName / getIdentifier / getBundleType / getShellVersion.
std::vector<Operation> appOperations(const AppConfig& config);

}  // namespace tq5
