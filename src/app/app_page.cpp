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

bool isNavigationAllowed(const QUrl& url, bool isMainFrame) {
    if (isApplicationOrigin(url)) return true;
    // Empty frames created by the page itself inherit its origin.
    return !isMainFrame && (url == QUrl("about:blank") || url == QUrl("about:srcdoc"));
}

AppPage::AppPage(QWebEngineProfile& profile, QObject* parent) : QWebEnginePage(&profile, parent) {
    connect(this, &QWebEnginePage::newWindowRequested, this, &AppPage::openNewWindowRequest);
}

bool AppPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (isNavigationAllowed(url, isMainFrame)) return true;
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
