#pragma once

#include <QWebEngineScript>

#include <optional>

namespace tq5 {

// The script that installs window.tq5Shell, to run in the main frame's main world at
// document creation. Nothing when its embedded sources are missing.
std::optional<QWebEngineScript> makeBootScript();

}  // namespace tq5
