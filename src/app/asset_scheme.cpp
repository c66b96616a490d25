#include "app/asset_scheme.h"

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

AssetSchemeHandler::AssetSchemeHandler(const AssetTable& assets, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), assets_(assets) {}

void AssetSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    if (job->requestMethod() != "GET" || !isApplicationOrigin(url)) return job->fail(QWebEngineUrlRequestJob::RequestDenied);
    const auto found = assets_.lookup(url.path(QUrl::FullyEncoded));
    if (const auto* miss = std::get_if<AssetTable::Miss>(&found)) {
        return job->fail(*miss == AssetTable::Miss::NotFound ? QWebEngineUrlRequestJob::UrlNotFound
                                                             : QWebEngineUrlRequestJob::RequestDenied);
    }
    const auto& asset = std::get<AssetTable::Asset>(found);
    QFile file(asset.resourcePath);
    if (!file.open(QIODevice::ReadOnly)) return job->fail(QWebEngineUrlRequestJob::RequestFailed);
    auto* body = new QBuffer(job);  // the job owns the body it streams
    body->setData(file.readAll());
    job->reply(asset.mimeType, body);
}

}  // namespace tq5
