#include "bridge/opener_scope.h"

#include <QUrl>

namespace tq5 {

const QStringList& openerUrlScope() {
    static const QStringList scope = {"mailto:*", "tel:*", "http://*", "https://*"};
    return scope;
}

bool isInOpenerScope(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (url.isEmpty() || url.trimmed() != url || !parsed.isValid()) return false;
    // Web addresses must name a host; "http://" alone opens nothing sensible.
    const bool web = parsed.scheme() == "http" || parsed.scheme() == "https";
    if (web && parsed.host().isEmpty()) return false;
    const QString normalised = parsed.toString(QUrl::FullyEncoded);
    for (const QString& pattern : openerUrlScope()) {
        if (normalised.startsWith(pattern.chopped(1))) return true;  // every pattern is "<prefix>*"
    }
    return false;
}

}  // namespace tq5
