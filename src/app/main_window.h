#pragma once

#include "app/app_config.h"
#include "app/app_page.h"
#include "app/asset_table.h"
#include "bridge/shell_window.h"

#include <QWidget>

class QSplitter;
class QWebEngineProfile;
class QWebEngineView;

namespace tq5 {

// The one native window: the page's web view, and the developer tools beside it on demand
// (F12 or webview.toggleDevtools). Closing asks the page first (its unsaved-changes prompt);
// the page's own window.close() closes the window too.
class MainWindow : public QWidget, public ShellWindow {
    Q_OBJECT
public:
    MainWindow(const AppConfig& config, QWebEngineProfile& profile, const AssetTable& assets);

    AppPage& page() { return *page_; }

    std::string label() const override { return label_; }
    QWidget& nativeWindow() override { return *this; }
    QWidget& webViewWidget() override;
    void toggleDeveloperTools() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void closeApprovedByPage();

    bool closeApproved_ = false;
    std::string label_;
    QSplitter* splitter_;
    QWebEngineView* view_;
    AppPage* page_;
    QWebEngineView* devTools_ = nullptr;  // created on first use
};

}  // namespace tq5
