/*
 * Builds the single application window: a horizontal splitter holding the web view, whose page is
 * an AppPage sized and titled from the configuration. F12 adds the developer tools view beside it
 * on first use and only shows or hides it after that. Closing is two-step. closeEvent refuses the
 * first close and asks the page, and the page's windowCloseRequested, or the end of its render
 * process, sets closeApproved_ so that the next close is accepted.
 */
#include "app/main_window.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace tq5 {

MainWindow::MainWindow(const AppConfig& config, QWebEngineProfile& profile, const AssetTable& assets)
    : label_(config.mainWindowLabel),
      splitter_(new QSplitter(Qt::Horizontal, this)),
      view_(new QWebEngineView(splitter_)),
      page_(new AppPage(profile, assets, view_)) {
    setWindowTitle(QString::fromStdString(config.mainWindowTitle));
    resize(config.mainWindowWidth, config.mainWindowHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
    splitter_->addWidget(view_);

    QWebEngineSettings* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    // The settings are set on the page before it is attached to the view and before any load.
    view_->setPage(page_);

    auto* devToolsKey = new QShortcut(QKeySequence(Qt::Key_F12), this);
    devToolsKey->setContext(Qt::WindowShortcut);
    connect(devToolsKey, &QShortcut::activated, this, &MainWindow::toggleDeveloperTools);

    connect(page_, &QWebEnginePage::windowCloseRequested, this, &MainWindow::closeApprovedByPage);
    // A page that is gone cannot answer the close request.
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, [this] { closeApproved_ = true; });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closeApproved_) return event->accept();
    // The page may still object (unsaved changes); it answers with windowCloseRequested.
    event->ignore();
    // The page decides; if it approves, closeApprovedByPage closes the window again.
    page_->triggerAction(QWebEnginePage::RequestClose);
}

void MainWindow::closeApprovedByPage() {
    // The flag is set before close(), so this second closeEvent accepts at once instead of asking
    // the page again.
    closeApproved_ = true;
    close();
}

QWidget& MainWindow::webViewWidget() { return *view_; }

void MainWindow::toggleDeveloperTools() {
    if (!devTools_) {
        devTools_ = new QWebEngineView(splitter_);
        splitter_->addWidget(devTools_);
        page_->setDevToolsPage(devTools_->page());
        // Gives two thirds of the width to the page and one third to the tools; a 1600-pixel
        // window splits 1066 and 533.
        splitter_->setSizes({width() * 2 / 3, width() / 3});
        return;
    }
    devTools_->setVisible(!devTools_->isVisible());
}

}  // namespace tq5
