#pragma once

#include <QWebEnginePage>

namespace tq5 {

// The main window's page. It never leaves the application's origin: outside links in the
// opener's scope go to the system's default handler, every other navigation is refused,
// and no second window is ever opened.
class AppPage : public QWebEnginePage {
    Q_OBJECT
public:
    AppPage(QWebEngineProfile& profile, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    void openNewWindowRequest(QWebEngineNewWindowRequest& request);
};

// Whether the page may navigate (a frame of) itself to `url`.
bool isNavigationAllowed(const QUrl& url, bool isMainFrame);

}  // namespace tq5
