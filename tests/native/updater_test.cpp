// The update check: version order, reading the release manifest, and the check against a
// stand-in update server on loopback (answers, HTTP errors, a server that never answers).
#include "bridge/updater_facility.h"
#include "test_support.h"
#include "updater/manifest_request.h"
#include "updater/release_manifest.h"
#include "updater/version_order.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tq5 {
namespace {

TEST(VersionOrder, ComparesVersionsNumberByNumber) {
    // The third value is true when the offered version is later, false when it is not, and empty
    // when either side is not a plain dotted number. Components compare as numbers (100 beats 9),
    // a leading "v" is accepted, a missing trailing component does not make "0.80" later, and an
    // extra ".1" does.
    const std::vector<std::tuple<std::string, std::string, std::optional<bool>>> cases = {
        {"0.100.0", "0.9.0", true},  {"0.9.0", "0.100.0", false}, {"0.80.1", "0.80.0", true},
        {"1.0.0", "0.80.0", true},   {"0.80.0", "0.80.0", false}, {"0.79.9", "0.80.0", false},
        {"v0.81.0", "0.80.0", true}, {"0.80", "0.80.0", false},   {"0.80.0.1", "0.80.0", true},
        {"", "0.80.0", std::nullopt}, {"0.8x.0", "0.80.0", std::nullopt}, {"0..1", "0.80.0", std::nullopt},
        {"1.0.0-beta", "0.80.0", std::nullopt},
    };
    for (const auto& [offered, current, later] : cases)
        EXPECT_EQ(isLaterVersion(offered, current), later) << offered << " vs " << current;
}

TEST(ReleaseManifest, AnswersTheLaterReleaseOrNull) {
    const std::string newer = R"({"version":"0.81.0","platforms":{"windows-x86_64":{"url":"https://x.test/a.msi"}}})";
    // A later manifest answers its version together with the whole manifest as rawJson.
    const auto answer = updateAnswer(newer, "0.80.0");
    ASSERT_TRUE(std::holds_alternative<Json>(answer));
    EXPECT_EQ(std::get<Json>(answer).dump(), R"({"version":"0.81.0","rawJson":)" + newer + "}");

    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"version":"0.80.0","platforms":{}})", "null"},                          // same
        {R"({"version":"0.9.0","platforms":{}})", "null"},                           // older
        {R"({"version":"0.100.0"})", R"({"version":"0.100.0","rawJson":{"version":"0.100.0"}})"},  // no platforms
        {R"({"version":"0.81.0","platforms":{"darwin-aarch64":{"url":"https://x.test/b.dmg"}}})",
         R"({"version":"0.81.0","rawJson":{"version":"0.81.0","platforms":{"darwin-aarch64":{"url":"https://x.test/b.dmg"}}}})"},
        {"{not json", "the update manifest is not a JSON record"},
        {R"(["0.81.0"])", "the update manifest is not a JSON record"},
        {R"({"platforms":{}})", "the update manifest names no version"},
        {R"({"version":81})", "the update manifest names no version"},
        {R"({"version":"latest"})", "the update manifest's version \"latest\" is not a version number"},
    };
    for (const auto& [body, expected] : cases) {
        const auto result = updateAnswer(body, "0.80.0");
        // Both outcomes are turned into one string so each case compares a single expected text.
        const std::string seen = std::holds_alternative<Json>(result) ? std::get<Json>(result).dump()
                                                                      : std::get<std::string>(result);
        EXPECT_EQ(seen, expected) << body;
    }
}

TEST(ManifestRequest, ReadsOnlyHttpsOrLoopbackManifestAddresses) {
    const std::vector<std::pair<QString, bool>> cases = {
        {"https://updates.example.com/tq5/update/latest.json", true},
        {"http://127.0.0.1:8080/update/latest.json", true},
        {"http://localhost:8080/update/latest.json", true},
        {"http://updates.example.com/update/latest.json", false},
        {"http://10.0.0.1/update/latest.json", false},
        {"file:///tmp/update/latest.json", false},
        {"https://updates.example.com/latest.json", false},
    };
    for (const auto& [address, accepted] : cases)
        EXPECT_EQ(!refusedEndpoint(QUrl(address)).has_value(), accepted) << address.toStdString();
}

// A loopback HTTP server that answers every request with `response`, or never when it is empty.
class StandInServer {
public:
    // Sockets come from nextPendingConnection as children of server_, so they are deleted with it.
    // Using the socket as the lambda's context drops that connection when the socket goes.
    explicit StandInServer(QByteArray response) : response_(std::move(response)) {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The server answers only after a chunk containing the blank line that ends
                    // the headers. An empty response never answers, which the timeout test relies
                    // on.
                    if (!socket->readAll().contains("\r\n\r\n") || response_.isEmpty()) return;
                    socket->write(response_);
                    socket->disconnectFromHost();
                });
            }
        });
        // listen picks a free loopback port, which endpoint reads back through serverPort.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    }
    std::string endpoint() const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/update/latest.json";
    }

private:
    QByteArray response_;
    // Declared last so it is destroyed first, taking its sockets and their lambdas, which read
    // response_, down while response_ still exists.
    QTcpServer server_;
};

// The reason phrase is arbitrary; Content-Length and Connection: close let the client know where
// the body ends.
QByteArray httpResponse(int status, const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Runs updater.check against `endpoint` and answers the result text or the error text.
std::string check(const std::string& endpoint, std::chrono::milliseconds timeout = kUpdateCheckTimeout) {
    // The default endpoint uses the reserved .invalid domain and is overridden by the "endpoint"
    // argument. The first operation is the one run as the check.
    const auto operations = updaterOperations("https://updates.invalid/update/latest.json", "0.80.0", timeout);
    std::optional<CommandOutcome> outcome;
    operations.front().run(Json{{"endpoint", endpoint}}, [&outcome](CommandOutcome answer) { outcome = answer; });
    // The answer arrives through the event loop, so the loop is run for up to five seconds until
    // the callback fills outcome.
    EXPECT_TRUE(testing::processEventsUntil([&outcome] { return outcome.has_value(); }));
    if (!outcome) return "no answer";
    return outcome->ok() ? outcome->value().dump() : outcome->error();
}

TEST(UpdateCheck, AnswersFromTheStandInServer) {
    const std::vector<std::pair<QByteArray, std::string>> cases = {
        {httpResponse(200, R"({"version":"0.81.0","platforms":{}})"),
         R"({"version":"0.81.0","rawJson":{"version":"0.81.0","platforms":{}}})"},
        {httpResponse(200, R"({"version":"0.80.0","platforms":{}})"), "null"},
        {httpResponse(200, "<html>"), "Failed to check for updates: the update manifest is not a JSON record"},
        {httpResponse(500, "oops"), "Failed to check for updates: the update server answered HTTP 500"},
    };
    // Each case builds its own server on its own port, so one response cannot leak into the next.
    for (const auto& [response, expected] : cases) {
        const StandInServer server(response);
        EXPECT_EQ(check(server.endpoint()), expected) << response.toStdString();
    }
}

TEST(UpdateCheck, GivesUpOnASilentServerAndRefusesPlainHttp) {
    const StandInServer silent{QByteArray()};
    // A 200 ms timeout is reported in seconds as "0.2 s".
    EXPECT_EQ(check(silent.endpoint(), std::chrono::milliseconds(200)),
              "Failed to check for updates: the update server did not answer within 0.2 s");
    EXPECT_EQ(check("http://updates.example.com/update/latest.json"),
              "Failed to check for updates: the update endpoint \"http://updates.example.com/update/latest.json\" is "
              "not an HTTPS address");
}

TEST(UpdateCheck, NeverDownloadsOrInstalls) {
    for (const Operation& operation : updaterOperations("https://u.invalid/update/latest.json", "0.80.0",
                                                        kUpdateCheckTimeout)) {
        if (operation.name == "updater.check") continue;
        std::optional<CommandOutcome> outcome;
        // No event loop runs between run and the ASSERT, so every operation other than the check
        // must answer its failure before run returns.
        operation.run(Json::object(), [&outcome](CommandOutcome answer) { outcome = answer; });
        ASSERT_TRUE(outcome.has_value());
        EXPECT_FALSE(outcome->ok()) << operation.name;
    }
}

}  // namespace
}  // namespace tq5
