#include "app/app_data_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace tq5 {

QString userDataBase() {
#ifdef Q_OS_WIN
    // The roaming application data folder; Qt only names it with organisation/application parts.
    return qEnvironmentVariable("APPDATA");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

QString appDataFolder(const QString& identifier) { return QDir(userDataBase()).filePath(identifier); }

}  // namespace tq5
