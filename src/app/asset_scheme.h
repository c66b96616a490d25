#pragma once

#include "app/asset_table.h"

#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace tq5 {

// The application's own origin, tq5://app, serving the embedded page files.
inline constexpr char kAssetScheme[] = "tq5";
inline constexpr char kAssetHost[] = "app";

// Registers the scheme as secure, local and CORS-enabled; must run before the QApplication.
void registerAssetScheme();

QUrl applicationUrl(const QString& pagePath);
bool isApplicationOrigin(const QUrl& url);

// Answers the web view's requests for tq5://app/... from the asset table.
class AssetSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    AssetSchemeHandler(const AssetTable& assets, QObject* parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    const AssetTable& assets_;
};

}  // namespace tq5
