#pragma once

#include <QString>
#include <QStringList>

namespace tq5 {

// Addresses the opener may hand to the system's default handler.
const QStringList& openerUrlScope();

// Whether `url` is a well-formed address inside the opener's URL scope.
bool isInOpenerScope(const QString& url);

}  // namespace tq5
