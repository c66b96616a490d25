#include "app/asset_scheme.h"

#include "app/mime_types.h"
#include "app/song_addresses.h"

#include <QBuffer>
#include <QFile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace tq5 {

void registerAssetScheme() {
    QWebEngineUrlScheme scheme(kAssetScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                    QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl applicationUrl(const QString& pagePath) {
    QUrl url;
    url.setScheme(kAssetScheme);
    url.setHost(kAssetHost);
    url.setPath("/" + pagePath);
    return url;
}

bool isApplicationOrigin(const QUrl& url) {
    return url.scheme() == kAssetScheme && url.host() == kAssetHost && url.port() == -1 && url.userInfo().isEmpty();
}

QString applicationOrigin() { return QString(kAssetScheme) + "://" + kAssetHost; }

AssetSchemeHandler::AssetSchemeHandler(const AssetTable& assets, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), assets_(assets) {}

AssetSchemeHandler::AssetSchemeHandler(const AssetTable& assets, SongResolver songs, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), assets_(assets), songs_(std::move(songs)) {}

// A song is streamed from its file; the web view reads the ranges it needs from the seekable
// device, so the player can seek without the whole file being loaded.
void AssetSchemeHandler::serveSong(QWebEngineUrlRequestJob* job, const QString& urlPath) {
    // Without a resolver, or when it knows the path, the request fails with UrlNotFound.
    const auto file = songs_ ? songs_(urlPath) : std::nullopt;
    if (!file) return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    auto* body = new QFile(*file, job);  // the job owns the body it streams
    if (!body->open(QIODevice::ReadOnly)) return job->fail(QWebEngineUrlRequestJob::RequestFailed);
    job->reply(mimeTypeForPath(*file), body);
}

void AssetSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    // Only GET requests from the exact origin are served; any other request is answered with
    // RequestDenied.
    if (job->requestMethod() != "GET" || !isApplicationOrigin(url)) return job->fail(QWebEngineUrlRequestJob::RequestDenied);
    // Song paths are tested first, so they never reach the asset table.
    if (SongAddresses::isSongPath(url.path())) return serveSong(job, url.path(QUrl::FullyEncoded));
    const auto found = assets_.lookup(url.path(QUrl::FullyEncoded));
    if (const auto* miss = std::get_if<AssetTable::Miss>(&found)) {
        // A path the table refused as malformed answers RequestDenied, while a well-formed but
        // unknown path answers UrlNotFound.
        return job->fail(*miss == AssetTable::Miss::NotFound ? QWebEngineUrlRequestJob::UrlNotFound
                                                             : QWebEngineUrlRequestJob::RequestDenied);
    }
    const auto& asset = std::get<AssetTable::Asset>(found);
    // Unlike songs, an embedded file is read whole into a buffer before the reply.
    QFile file(asset.resourcePath);
    if (!file.open(QIODevice::ReadOnly)) return job->fail(QWebEngineUrlRequestJob::RequestFailed);
    auto* body = new QBuffer(job);  // the job owns the body it streams
    body->setData(file.readAll());
    job->reply(asset.mimeType, body);
}

}  // namespace tq5
