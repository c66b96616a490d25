#pragma once

#include <QByteArray>
#include <QString>

namespace tq5 {

// The content type an embedded page file is served with, from its file name's extension.
QByteArray mimeTypeForPath(const QString& path);

}  // namespace tq5
