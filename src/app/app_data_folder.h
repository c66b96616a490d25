#pragma once

#include <QString>

namespace tq5 {

// The platform's base folder for per-user application data (Windows %APPDATA%, macOS
// ~/Library/Application Support, elsewhere $XDG_DATA_HOME or ~/.local/share); empty when the
// platform names none.
QString userDataBase();

// The per-user application data folder named by the identifier: <userDataBase()>/<identifier>.
QString appDataFolder(const QString& identifier);

}  // namespace tq5
