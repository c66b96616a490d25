/*
 * Hands the page addresses for song files the user picked, then maps those addresses back to files
 * when they are requested. allowChosenFile records each picked file in canonical form, serve mints
 * a random token for a recorded, readable file and builds an address from it, and fileFor turns a
 * requested path back into the file. Both sets are guarded by one mutex, and tokens stay valid as
 * long as this object lives.
 */
#include "app/song_addresses.h"

#include "app/asset_scheme.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace tq5 {
namespace {

// 24 random bytes, which become a token of 48 hex characters.
constexpr int kTokenBytes = 24;

QString randomToken() {
    QByteArray bytes(kTokenBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

// canonicalFilePath is empty for a path that does not exist, so the absolute path is used instead
// and the same file always compares equal.
QString canonical(const QString& path) {
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.absoluteFilePath() : resolved;
}

}  // namespace

void SongAddresses::allowChosenFile(const QString& path) {
    const std::lock_guard lock(mutex_);
    chosen_.insert(canonical(path));
}

std::variant<SongAddress, std::string> SongAddresses::serve(const QString& path) {
    const QString file = canonical(path);
    const QFileInfo info(file);
    const std::lock_guard lock(mutex_);
    // Only a file recorded by allowChosenFile is served, compared by its canonical path.
    if (chosen_.count(file) == 0) return std::string("Failed to serve song: the file was not chosen in the open dialog");
    if (!info.isFile() || !info.isReadable()) return std::string("Failed to serve song: the file cannot be read");
    // Each call makes a new token, so serving the same file twice gives two addresses that both
    // stay valid.
    const QString token = randomToken();
    servedByToken_[token] = file;
    QUrl url;
    url.setScheme(kAssetScheme);
    url.setHost(kAssetHost);
    url.setPath(QString(kSongPathPrefix) + token + "/" + info.fileName());
    return SongAddress{url.toString(QUrl::FullyEncoded), info.fileName(), info.size()};
}

bool SongAddresses::isSongPath(const QString& urlPath) { return urlPath.startsWith(kSongPathPrefix); }

std::optional<QString> SongAddresses::fileFor(const QString& urlPath) const {
    if (!isSongPath(urlPath)) return std::nullopt;
    // Example: "/song/ab12/My%20Song.mp3" leaves "ab12/My%20Song.mp3", which splits into the token
    // "ab12" and the decoded name "My Song.mp3".
    const QString rest = urlPath.mid(int(std::char_traits<char>::length(kSongPathPrefix)));
    const qsizetype slash = rest.indexOf('/');
    // slash is -1 when there is no name part and 0 when the token is empty; either is refused.
    if (slash <= 0) return std::nullopt;
    const QString token = rest.left(slash);
    const QString name = QUrl::fromPercentEncoding(rest.mid(slash + 1).toUtf8());
    const std::lock_guard lock(mutex_);
    const auto found = servedByToken_.find(token);
    // The name in the address must match the served file's own name, so one token cannot be reused
    // with another name.
    if (found == servedByToken_.end() || QFileInfo(found->second).fileName() != name) return std::nullopt;
    // Checked at every request, not only when the address was made: the file may since have
    // been swapped for a link (or a folder on its path for one), which would lead elsewhere.
    const QFileInfo file(found->second);
    // found->second was stored as a canonical path, so a difference now means a link appeared
    // somewhere on the way.
    if (file.isSymLink() || file.canonicalFilePath() != found->second) return std::nullopt;
    return found->second;
}

}  // namespace tq5
