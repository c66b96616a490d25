/*
 * Checks an update endpoint address and fetches its manifest with three limits: a one-shot
 * deadline timer, a byte cap enforced from download progress, and a redirect policy that never
 * leaves HTTPS. The timer and the byte cap both abort the reply, so a shared timedOut flag lets
 * the finished handler tell a timeout from an oversized body. Once the request is sent, done is
 * called only from that handler, which also schedules the reply and its child timer for deletion.
 */
#include "updater/manifest_request.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace tq5 {
namespace {

constexpr qint64 kMaxManifestBytes = 1024 * 1024;

bool isLoopbackHost(const QString& host) {
    const QHostAddress address(host);
    return host == "localhost" || (!address.isNull() && address.isLoopback());
}

}  // namespace

std::optional<std::string> refusedEndpoint(const QUrl& endpoint) {
    const bool secure = endpoint.scheme() == "https";
    const bool local = endpoint.scheme() == "http" && isLoopbackHost(endpoint.host());
    if (!endpoint.isValid() || endpoint.host().isEmpty() || !(secure || local))
        return "the update endpoint \"" + endpoint.toString().toStdString() + "\" is not an HTTPS address";
    if (!endpoint.path().endsWith("/update/latest.json"))
        return "the update endpoint \"" + endpoint.toString().toStdString() + "\" does not end in /update/latest.json";
    return std::nullopt;
}

void requestManifest(QNetworkAccessManager& network, const QUrl& endpoint, std::chrono::milliseconds timeout,
                     std::function<void(std::variant<QByteArray, std::string>)> done) {
    // A refused address answers synchronously, before requestManifest returns, so done may run
    // inside the caller's own frame.
    if (const auto refused = refusedEndpoint(endpoint)) {
        done(*refused);
        return;
    }
    QNetworkRequest request(endpoint);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = network.get(request);  // owned by `network` until deleteLater below

    // The reply answers once: on finishing, or when the deadline aborts it first.
    auto timedOut = std::make_shared<bool>(false);
    auto* deadline = new QTimer(reply);  // owned by the reply
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    deadline->start(timeout);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxManifestBytes) reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, timedOut, timeout, done = std::move(done)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Checked before the error code, because a deadline abort and a size abort both end as
        // OperationCanceledError. A timeout of 15000 ms reads "within 15 s".
        if (*timedOut) {
            done("the update server did not answer within " +
                 QString::number(static_cast<double>(timeout.count()) / 1000.0).toStdString() + " s");
        } else if (reply->error() == QNetworkReply::OperationCanceledError) {
            done(std::string("the update manifest is larger than 1 MiB"));
        } else if (status != 0 && status != 200) {
            // The HTTP status is tested before the generic error branch, so a failing status is
            // reported by its code rather than by Qt's error text. A status of 0 means no HTTP
            // status arrived.
            done("the update server answered HTTP " + std::to_string(status));
        } else if (reply->error() != QNetworkReply::NoError) {
            done("the update server cannot be reached: " + reply->errorString().toStdString());
        } else {
            done(reply->readAll());
        }
    });
}

}  // namespace tq5
