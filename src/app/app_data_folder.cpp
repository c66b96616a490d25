#include "app/app_data_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace tq5 {

QString appDataFolder(const QString& identifier) {
#ifdef Q_OS_WIN
    // The roaming application data folder; Qt only names it with organisation/application parts.
    const QString base = qEnvironmentVariable("APPDATA");
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    return QDir(base).filePath(identifier);
}

}  // namespace tq5
