#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace tq5 {

// A song file as the page reaches it: tq5://app/song/<token>/<name>.
struct SongAddress {
    QString url;
    QString name;
    std::int64_t size = 0;
};

// Songs served to the page under addresses of the application's own scheme, so a chosen song
// never travels through the bridge as text. Only files the user picked in the native open
// dialog can be served, each under an unguessable token valid for this run.
class SongAddresses {
public:
    // The open dialog reports every file the user chose.
    void allowChosenFile(const QString& path);

    // The address of a chosen file, or the error text.
    std::variant<SongAddress, std::string> serve(const QString& path);

    // The file behind a song address's path ("/song/<token>/<name>"), if it was served and its
    // path still resolves to that same file (no link on the way).
    std::optional<QString> fileFor(const QString& urlPath) const;

    static bool isSongPath(const QString& urlPath);

private:
    mutable std::mutex mutex_;
    std::set<QString> chosen_;
    std::map<QString, QString> servedByToken_;
};

inline constexpr char kSongPathPrefix[] = "/song/";

}  // namespace tq5
