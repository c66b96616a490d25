#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace tq5 {

// How long an update check may take in all before it gives up.
inline constexpr std::chrono::milliseconds kUpdateCheckTimeout{15000};

// Why an update endpoint address may not be read, or nothing when it may: it must be an HTTPS
// address whose path ends in "/update/latest.json". Plain HTTP is accepted only to this machine's
// loopback address, where nothing crosses a network.
std::optional<std::string> refusedEndpoint(const QUrl& endpoint);

// Reads the manifest at `endpoint` (GUI thread) and answers its body or the reason it could not
// be read, once: a refused address, a network failure, an HTTP status other than 200, a body
// over 1 MiB, or no complete answer within `timeout`. Redirects may not leave HTTPS.
void requestManifest(QNetworkAccessManager& network, const QUrl& endpoint, std::chrono::milliseconds timeout,
                     std::function<void(std::variant<QByteArray, std::string>)> done);

}  // namespace tq5
