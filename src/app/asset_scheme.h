#pragma once

#include "app/asset_table.h"

#include <functional>
#include <optional>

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
// The security origin of the application's documents as the web view writes it ("tq5://app").
QString applicationOrigin();

// Answers the web view's requests for tq5://app/... from the asset table.
class AssetSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    // Resolves the path of a song address to the file it stands for (none: no songs served).
    using SongResolver = std::function<std::optional<QString>(const QString& urlPath)>;

    AssetSchemeHandler(const AssetTable& assets, QObject* parent = nullptr);
    AssetSchemeHandler(const AssetTable& assets, SongResolver songs, QObject* parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    void serveSong(QWebEngineUrlRequestJob* job, const QString& urlPath);

    const AssetTable& assets_;
    SongResolver songs_;
};

}  // namespace tq5
