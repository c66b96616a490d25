#pragma once

#include "bridge/operation.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tq5 {

// Hands an address inside the opener's scope to the system's default handler (GUI thread).
// Returns the error description when it is refused or cannot be opened.
std::optional<std::string> openExternally(const QString& url);

// opener.openUrl and opener.revealItemInDir.
std::vector<Operation> openerOperations();

}  // namespace tq5
