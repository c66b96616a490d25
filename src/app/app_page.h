#pragma once

#include "app/asset_table.h"

#include <QWebEnginePage>

namespace tq5 {

// The main window's page. It never leaves the application's own pages: outside links in the
// opener's scope go to the system's default handler, every other navigation is refused,
// and no second window is ever opened.
class AppPage : public QWebEnginePage {
    Q_OBJECT
public:
    AppPage(QWebEngineProfile& profile, const AssetTable& assets, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    void openNewWindowRequest(QWebEngineNewWindowRequest& request);

    const AssetTable& assets_;
};

// Whether the page may navigate (a frame of) itself to `url`: the main frame only to one of the
// embedded pages, and never by submitting a form.
bool isNavigationAllowed(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame,
                         const AssetTable& assets);

}  // namespace tq5
