#include "app/app_page.h"

#include "app/asset_scheme.h"
#include "bridge/opener_facility.h"

#include <QWebEngineNewWindowRequest>

#include <cstdio>

namespace tq5 {
namespace {

void report(const char* symbol, const QString& line) { std::printf("%s %s\n", symbol, qPrintable(line)); std::fflush(stdout); }

void openOutside(const QUrl& url) {
    if (const auto error = openExternally(url.toString(QUrl::FullyEncoded)))
        report("⚠️", "Navigation refused: " + QString::fromStdString(*error));
}

}  // namespace

bool isNavigationAllowed(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame,
                         const AssetTable& assets) {
    if (!isMainFrame) {
        // Empty frames created by the page itself inherit its origin.
        return isApplicationOrigin(url) || url == QUrl("about:blank") || url == QUrl("about:srcdoc");
    }
    // Anything else would leave an error page in the window, or the answer to a form the
    // scheme cannot give, in place of the page and its unsaved show.
    return type != QWebEnginePage::NavigationTypeFormSubmitted && isApplicationOrigin(url) &&
           assets.isPage(url.path(QUrl::FullyEncoded));
}

AppPage::AppPage(QWebEngineProfile& profile, const AssetTable& assets, QObject* parent)
    : QWebEnginePage(&profile, parent), assets_(assets) {
    connect(this, &QWebEnginePage::newWindowRequested, this, &AppPage::openNewWindowRequest);
}

bool AppPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (isNavigationAllowed(url, type, isMainFrame, assets_)) return true;
    if (isMainFrame && type == NavigationTypeLinkClicked) openOutside(url);
    else report("⚠️", "Navigation refused: " + url.toString());
    return false;
}

void AppPage::openNewWindowRequest(QWebEngineNewWindowRequest& request) {
    // Never opened in the application: the one window stays the only one.
    openOutside(request.requestedUrl());
}

void AppPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                       const QString& source) {
    if (level == ErrorMessageLevel) report("❌", "Page: " + message + " (" + source + ":" + QString::number(line) + ")");
}

}  // namespace tq5
