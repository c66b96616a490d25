/*
 * Builds the updater operations. updater.check fetches the release manifest on the GUI thread
 * through one QNetworkAccessManager shared by all calls of that operation, then hands the body to
 * updateAnswer for comparison with the running version. Network failures and manifest errors both
 * reach the page as failures under the same prefix. The download and install names are registered
 * only so that calling them gets an explicit refusal.
 */
#include "bridge/updater_facility.h"

#include "updater/manifest_request.h"
#include "updater/release_manifest.h"

#include <QNetworkAccessManager>

#include <memory>

namespace tq5 {
namespace {

Operation checkOperation(std::string defaultEndpoint, std::string currentVersion, std::chrono::milliseconds timeout) {
    // Held by shared_ptr so the manager lives as long as the copies of the operation's lambda.
    // There is one manager per operation, not one per call.
    auto network = std::make_shared<QNetworkAccessManager>();  // lives on the GUI thread, where the check runs
    return {"updater.check", {{"endpoint", ArgType::Text, false}}, RunsOn::GuiThread,
            [=](const Json& args, const Completion& done) {
                // An endpoint given in the call replaces defaultEndpoint for that call only. When
                // it is absent, the default is used.
                const std::string endpoint =
                    hasArgument(args, "endpoint") ? args["endpoint"].get<std::string>() : defaultEndpoint;
                // StrictMode parses the endpoint text without QUrl's tolerant repairs.
                requestManifest(*network, QUrl(QString::fromStdString(endpoint), QUrl::StrictMode), timeout,
                                [done, currentVersion](std::variant<QByteArray, std::string> body) {
                                    if (const auto* error = std::get_if<std::string>(&body)) {
                                        done(CommandOutcome::failure("Failed to check for updates: " + *error));
                                        return;
                                    }
                                    const QByteArray& bytes = std::get<QByteArray>(body);
                                    auto answer = updateAnswer(std::string_view(bytes.constData(), bytes.size()),
                                                               currentVersion);
                                    // A manifest that updateAnswer rejects fails with the same
                                    // prefix as a network error. Otherwise its JSON, null or
                                    // {version, rawJson}, is the answer.
                                    if (const auto* error = std::get_if<std::string>(&answer))
                                        done(CommandOutcome::failure("Failed to check for updates: " + *error));
                                    else
                                        done(CommandOutcome::success(std::get<Json>(std::move(answer))));
                                });
            }};
}

}  // namespace

std::vector<Operation> updaterOperations(std::string defaultEndpoint, std::string currentVersion,
                                         std::chrono::milliseconds timeout) {
    std::vector<Operation> operations{checkOperation(std::move(defaultEndpoint), std::move(currentVersion), timeout)};
    // Each refused name gets its own argument-less operation. The name is copied into its lambda,
    // so the message names the operation asked for, for example "updater.install is refused: ...".
    for (const char* name : {"updater.download", "updater.install", "updater.downloadAndInstall"}) {
        const std::string operation = name;
        operations.push_back({operation, {}, RunsOn::WorkerPool,
                              answersAtOnce([operation](const Json&) {
                                  return CommandOutcome::failure(operation +
                                                                 " is refused: this application never downloads or "
                                                                 "installs updates itself");
                              })});
    }
    return operations;
}

}  // namespace tq5
