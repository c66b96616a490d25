// Song addresses: only files chosen in the open dialog are served, under unguessable per-run
// tokens, and an address resolves to its own file only.
#include "app/song_addresses.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tq5 {
namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions returning
// void; the QFile closes and flushes when it leaves scope, so the bytes are on disk once the path
// is returned.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The message after EXPECT_TRUE is only evaluated when the check fails, so reading the string
// alternative there happens only when serve refused.
SongAddress served(SongAddresses& songs, const QString& path) {
    auto result = songs.serve(path);
    EXPECT_TRUE(std::holds_alternative<SongAddress>(result)) << std::get<std::string>(result);
    return std::get<SongAddress>(result);
}

// FullyEncoded keeps percent escapes, so "My Song #1.ogg" appears as "My%20Song%20%231.ogg", the
// spelling the hand-built cases in AddressesResolveToTheirOwnFileOnly use.
QString urlPath(const SongAddress& song) { return QUrl(song.url).path(QUrl::FullyEncoded); }

// Each chosen path is allowed before any serve, and serving compares the requested file against
// those allowed files rather than against their folder, so a neighbour in the same folder is
// refused.
TEST(SongAddresses, ServesOnlyFilesChosenInTheOpenDialog) {
    QTemporaryDir dir;
    const QString chosen = writeFile(dir, "song.mp3", "ID3 bytes");
    const QString other = writeFile(dir, "other.mp3", "other bytes");
    SongAddresses songs;
    songs.allowChosenFile(chosen);

    const SongAddress song = served(songs, chosen);
    EXPECT_EQ(song.name, "song.mp3");
    // "ID3 bytes" is nine bytes, so size is the file's length on disk.
    EXPECT_EQ(song.size, 9);
    // The address is the app scheme, then a 48-character lowercase hex token, then the file's own
    // name.
    EXPECT_TRUE(QRegularExpression("^tq5://app/song/[0-9a-f]{48}/song\\.mp3$").match(song.url).hasMatch()) << song.url.toStdString();

    // The third case walks through a "sub" folder that does not exist and lands on the unchosen
    // file, so a path that merely normalizes is still judged by the file it reaches.
    const std::vector<std::pair<QString, std::string>> refused = {
        {other, "Failed to serve song: the file was not chosen in the open dialog"},
        {"/etc/passwd", "Failed to serve song: the file was not chosen in the open dialog"},
        {QDir(dir.path()).filePath("sub/../other.mp3"), "Failed to serve song: the file was not chosen in the open dialog"},
    };
    for (const auto& [path, error] : refused) {
        const auto result = songs.serve(path);
        // ASSERT ends this test before std::get below could read the wrong alternative.
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << path.toStdString();
        EXPECT_EQ(std::get<std::string>(result), error) << path.toStdString();
    }
    // The same file reached through another spelling of its path is the chosen one.
    EXPECT_TRUE(std::holds_alternative<SongAddress>(songs.serve(QDir(dir.path()).filePath("./song.mp3"))));
}

// The file was allowed and then deleted, so the refusal names the unreadable file rather than the
// open dialog.
TEST(SongAddresses, AChosenFileThatVanishedIsRefused) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "gone.wav", "RIFF");
    SongAddresses songs;
    songs.allowChosenFile(path);
    QFile::remove(path);
    const auto result = songs.serve(path);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), "Failed to serve song: the file cannot be read");
}

TEST(SongAddresses, AddressesResolveToTheirOwnFileOnly) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "My Song #1.ogg", "OggS");
    SongAddresses songs;
    songs.allowChosenFile(path);
    const SongAddress first = served(songs, path);
    const SongAddress second = served(songs, path);
    // Serving the same path twice must give two different tokens, and both must still resolve
    // below.
    EXPECT_NE(first.url, second.url) << "every serve gets a fresh token";

    const QString good = urlPath(first);
    // The path "/song/<token>/My%20Song%20%231.ogg" splits on '/' into "", "song", token and name,
    // so section 2 is the token.
    const QString token = good.section('/', 2, 2);
    // The refused cases cover a right token with another name, a missing or empty name, a
    // well-formed token that was never issued, an empty token, and a path outside /song.
    const std::vector<std::pair<QString, bool>> cases = {
        {good, true},
        {urlPath(second), true},
        {"/song/" + token + "/other.ogg", false},
        {"/song/" + token + "/", false},
        {"/song/" + token, false},
        {"/song/" + QString(48, '0') + "/My%20Song%20%231.ogg", false},
        {"/song//My%20Song%20%231.ogg", false},
        {"/index.html", false},
    };
    for (const auto& [candidate, resolves] : cases) {
        const auto file = songs.fileFor(candidate);
        EXPECT_EQ(file.has_value(), resolves) << candidate.toStdString();
        if (file) EXPECT_EQ(QFileInfo(*file).fileName(), "My Song #1.ogg");
    }
    // isSongPath only classifies the path shape: "/song/x/y" counts even though it resolves to
    // nothing, while "/songs/x" does not.
    EXPECT_TRUE(SongAddresses::isSongPath("/song/x/y"));
    EXPECT_FALSE(SongAddresses::isSongPath("/songs/x"));
}

TEST(SongAddresses, AnAddressStopsResolvingWhenItsFileIsSwappedForALink) {
    // Each swap replaces the served file, or the folder holding it, with a link to a secret of
    // the same name.
    struct Swap {
        std::string what;
        std::function<void(const QDir&)> apply;
        bool stillResolves;
    };
    const std::vector<Swap> swaps = {
        {"nothing swapped", [](const QDir&) {}, true},
        {"the file swapped for a link",
         [](const QDir& dir) {
             ASSERT_TRUE(QFile::remove(dir.filePath("songs/song.mp3")));
             ASSERT_TRUE(QFile::link(dir.filePath("secret/song.mp3"), dir.filePath("songs/song.mp3")));
         },
         false},
        {"its folder swapped for a link",
         [](const QDir& dir) {
             ASSERT_TRUE(QDir(dir.filePath("songs")).removeRecursively());
             ASSERT_TRUE(QFile::link(dir.filePath("secret"), dir.filePath("songs")));
         },
         false},
    };
    // Each swap gets a fresh temporary folder and SongAddresses, so one swap's links cannot affect
    // the next.
    for (const Swap& swap : swaps) {
        SCOPED_TRACE(swap.what);
        QTemporaryDir temporary;
        const QDir dir(temporary.path());
        ASSERT_TRUE(dir.mkpath("songs") && dir.mkpath("secret"));
        const QString song = writeFile(temporary, "songs/song.mp3", "ID3 bytes");
        writeFile(temporary, "secret/song.mp3", "secret bytes");
        SongAddresses songs;
        songs.allowChosenFile(song);
        const QString address = urlPath(served(songs, song));
        // Before the swap the address resolves to the file's canonical path.
        ASSERT_EQ(songs.fileFor(address), QFileInfo(song).canonicalFilePath());

        // After either link swap the same name now leads to secret/song.mp3, so fileFor must
        // notice that the file behind the path changed, not just that the name still exists.
        swap.apply(dir);
        EXPECT_EQ(songs.fileFor(address).has_value(), swap.stillResolves);
    }
}

}  // namespace
}  // namespace tq5
