#pragma once

#include <QString>

namespace tq5 {

// The per-user application data folder named by the identifier:
// Windows %APPDATA%\<identifier>, macOS ~/Library/Application Support/<identifier>,
// elsewhere $XDG_DATA_HOME/<identifier> (~/.local/share/<identifier>).
QString appDataFolder(const QString& identifier);

}  // namespace tq5
