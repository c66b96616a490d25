// File access through the fs operations, in a temporary folder.
#include "app/song_addresses.h"
#include "bridge/command_table.h"
#include "bridge/dialog_facility.h"
#include "bridge/fs_facility.h"
#include "bridge/opener_facility.h"
#include "bridge/permission_table.h"
#include "bridge/song_facility.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tq5 {
namespace {

// Stands in for the main window of the dialog operations; a call refused before it runs never
// reaches it.
class UnusedWindow : public ShellWindow {
public:
    // The dialog operations are given this window. The NUL test expects every refusal before any
    // window access, and the two accessors abort the program if reached.
    std::string label() const override { return "main"; }
    QWidget& nativeWindow() override { std::abort(); }
    QWidget& webViewWidget() override { std::abort(); }
    void toggleDeveloperTools() override {}
};

class FsFacilityTest : public ::testing::Test {
protected:
    // Each test starts with only the fs operations registered; add answers falsy on success.
    FsFacilityTest() { EXPECT_FALSE(commands.add(fsOperations())); }

    // Builds absolute paths inside the temporary folder, since the operations refuse relative
    // ones.
    std::string path(const QString& name) const { return QDir(folder.path()).filePath(name).toStdString(); }

    CommandOutcome call(const std::string& name, Json args) {
        return testing::dispatchAndWait(dispatcher, name, args.dump());
    }

    QByteArray diskBytes(const QString& name) const {
        QFile file(QDir(folder.path()).filePath(name));
        // Returns a marker instead of empty bytes, so a missing file never matches an expected
        // empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir folder;
    CommandTable commands;
    PermissionTable permissions = PermissionTable::forMainWindow();
    QObject guiContext;
    Dispatcher dispatcher{commands, permissions, guiContext};
};

TEST_F(FsFacilityTest, TextWrittenIsReadBackWholeAndByLine) {
    const std::string show = path("Song Ä.fountain");
    // The contents mix CRLF and LF line ends, and both the file name and the text hold non-ASCII
    // characters.
    ASSERT_TRUE(call("fs.writeTextFile", {{"path", show}, {"contents", "{\r\n  \"a\": \"ü\"\n}\n"}}).ok());
    // A whole-file read returns the text unchanged, CR included.
    EXPECT_EQ(call("fs.readTextFile", {{"path", show}}).value(), "{\r\n  \"a\": \"ü\"\n}\n");
    // Lines split at both "\r\n" and "\n", and the final line break gives no empty last line.
    EXPECT_EQ(call("fs.readTextFileLines", {{"path", show}}).value(), Json::array({"{", "  \"a\": \"ü\"", "}"}));
    EXPECT_EQ(call("fs.exists", {{"path", show}}).value(), true);

    // append adds "tail" after the existing final newline, so it becomes a fourth line.
    ASSERT_TRUE(call("fs.writeTextFile", {{"path", show}, {"contents", "tail"}, {"append", true}}).ok());
    EXPECT_EQ(call("fs.readTextFileLines", {{"path", show}}).value(), Json::array({"{", "  \"a\": \"ü\"", "}", "tail"}));
    // Without append the file is replaced, as the bytes on disk show.
    ASSERT_TRUE(call("fs.writeTextFile", {{"path", show}, {"contents", "new"}}).ok());
    EXPECT_EQ(diskBytes("Song Ä.fountain"), QByteArray("new"));
}

TEST_F(FsFacilityTest, BytesTravelAsBase64BothWays) {
    // The length 10 is needed because the data holds a NUL byte that would otherwise end the
    // literal.
    const QByteArray bytes("\x00\x01\xff\xfeRIFF\n\r", 10);
    const std::string file = path("clip.wav");
    ASSERT_TRUE(call("fs.writeFile", {{"path", file}, {"data", bytes.toBase64().toStdString()}}).ok());
    EXPECT_EQ(diskBytes("clip.wav"), bytes);
    EXPECT_EQ(call("fs.readFile", {{"path", file}}).value(), bytes.toBase64().toStdString());
    // The appended base64 lands after the earlier bytes, which the assertion shows as the three
    // bytes ABC.
    ASSERT_TRUE(call("fs.writeFile", {{"path", file}, {"data", "QUJD"}, {"append", true}}).ok());
    EXPECT_EQ(diskBytes("clip.wav"), bytes + "ABC");
}

TEST_F(FsFacilityTest, AFailedWriteLeavesTheExistingFileAlone) {
    const std::string file = path("keep.ctl");
    ASSERT_TRUE(call("fs.writeTextFile", {{"path", file}, {"contents", "001-019"}}).ok());
    // Bad base64 is refused before the file is touched, so the earlier contents survive.
    const CommandOutcome bad = call("fs.writeFile", {{"path", file}, {"data", "not base64!"}});
    EXPECT_EQ(bad.error(), "Failed to write file: `data` is not base64 text");
    EXPECT_EQ(diskBytes("keep.ctl"), QByteArray("001-019"));
}

TEST_F(FsFacilityTest, RenameMovesAFileAndReplacesTheTarget) {
    ASSERT_TRUE(call("fs.writeTextFile", {{"path", path("song.fountain")}, {"contents", "old"}}).ok());
    ASSERT_TRUE(call("fs.writeTextFile", {{"path", path("song.fountain.saving")}, {"contents", "new"}}).ok());
    // rename replaces an existing target: song.fountain takes the new text, and the source name
    // disappears.
    ASSERT_TRUE(call("fs.rename", {{"path", path("song.fountain.saving")}, {"newPath", path("song.fountain")}}).ok());
    EXPECT_EQ(diskBytes("song.fountain"), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("song.fountain.saving"))));

    const std::string missing = path("missing.fountain");
    // None of these cases may change song.fountain. A missing source reports the system's reason,
    // a relative new path is refused, and a missing newPath is caught by argument reading.
    const std::vector<std::tuple<Json, std::string>> failures = {
        {{{"path", missing}, {"newPath", path("x.fountain")}}, "Failed to rename: " + missing + ": No such file or directory"},
        {{{"path", path("song.fountain")}, {"newPath", "relative.fountain"}},
         "Failed to rename: the new path is not absolute: relative.fountain"},
        {{{"path", path("song.fountain")}}, "Missing argument `newPath` for command fs.rename"},
    };
    for (const auto& [args, error] : failures) {
        SCOPED_TRACE(args.dump());
        EXPECT_EQ(call("fs.rename", args).error(), error);
    }
    EXPECT_EQ(diskBytes("song.fountain"), QByteArray("new"));
}

TEST_F(FsFacilityTest, FoldersAreListedAndRemoved) {
    // mkpath creates both shows and shows/old in one step.
    ASSERT_TRUE(QDir(folder.path()).mkpath("shows/old"));
    ASSERT_TRUE(call("fs.writeTextFile", {{"path", path("shows/b.fountain")}, {"contents", "b"}}).ok());
    ASSERT_TRUE(call("fs.writeTextFile", {{"path", path("shows/.a")}, {"contents", "a"}}).ok());

    const Json listed = call("fs.readDir", {{"path", path("shows")}}).value();
    // Hidden entries are listed, and the comparison depends on order: the dot name, then the file,
    // then the folder.
    const Json expected = Json::array({
        {{"name", ".a"}, {"isDirectory", false}, {"isFile", true}, {"isSymlink", false}},
        {{"name", "b.fountain"}, {"isDirectory", false}, {"isFile", true}, {"isSymlink", false}},
        {{"name", "old"}, {"isDirectory", true}, {"isFile", false}, {"isSymlink", false}},
    });
    EXPECT_EQ(listed, expected);

    // A folder with contents is removed only when recursive is set.
    EXPECT_EQ(call("fs.remove", {{"path", path("shows")}}).error(),
              "Failed to remove: " + path("shows") + ": the folder is not empty or cannot be removed");
    ASSERT_TRUE(call("fs.remove", {{"path", path("shows/b.fountain")}}).ok());
    EXPECT_EQ(call("fs.exists", {{"path", path("shows/b.fountain")}}).value(), false);
    // The recursive remove takes the folder together with the remaining .a file and the old
    // subfolder.
    ASSERT_TRUE(call("fs.remove", {{"path", path("shows")}, {"recursive", true}}).ok());
    EXPECT_FALSE(QDir(folder.path()).exists("shows"));
}

TEST_F(FsFacilityTest, FailuresNameTheOperationAndTheReason) {
    const std::string missing = path("missing.fountain");
    // Errors read "Failed to <operation>: <path>: <reason>", where readDir and remove word their
    // own reasons. Argument errors use the dispatcher's form naming the argument and command. A
    // number where a path belongs gets the same text as a path holding a NUL.
    const std::vector<std::tuple<std::string, Json, std::string>> cases = {
        {"fs.readTextFile", {{"path", missing}}, "Failed to read text file: " + missing + ": No such file or directory"},
        {"fs.readFile", {{"path", missing}}, "Failed to read file: " + missing + ": No such file or directory"},
        {"fs.readTextFileLines", {{"path", missing}},
         "Failed to read text file lines: " + missing + ": No such file or directory"},
        {"fs.readDir", {{"path", missing}}, "Failed to read directory: " + missing + ": not a folder"},
        {"fs.remove", {{"path", missing}}, "Failed to remove: " + missing + ": no such file or folder"},
        {"fs.writeTextFile", {{"path", "relative/show.fountain"}, {"contents", "x"}},
         "Failed to write text file: the path is not absolute: relative/show.fountain"},
        {"fs.exists", {{"path", "show.fountain"}}, "Failed to check path: the path is not absolute: show.fountain"},
        {"fs.writeTextFile", {{"path", missing}}, "Missing argument `contents` for command fs.writeTextFile"},
        {"fs.readTextFile", {{"path", 7}},
         "Invalid argument `path` for command fs.readTextFile: expected a path without NUL characters"},
    };
    for (const auto& [name, args, error] : cases) {
        SCOPED_TRACE(name + " " + args.dump());
        const CommandOutcome outcome = call(name, args);
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error(), error);
    }
    // None of the failing calls created the missing file.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));
}

TEST_F(FsFacilityTest, APathWithANulCharacterIsRefusedByEveryOperationTakingOne) {
    // Song, opener and dialog operations join the same table, so one loop covers every operation
    // that takes a path.
    SongAddresses songs;
    UnusedWindow window;
    ASSERT_FALSE(commands.add(songOperations(songs)));
    ASSERT_FALSE(commands.add(openerOperations()));
    ASSERT_FALSE(commands.add(dialogOperations(window, "TQ5-Desktop")));
    // Cut short at the NUL, each path would name this file.
    const std::string cut = path("nul");
    // This file holds "kept", so any operation that cut the path at the NUL would change, move or
    // remove it.
    ASSERT_TRUE(call("fs.writeTextFile", {{"path", cut}, {"contents", "kept"}}).ok());
    // The explicit length 9 keeps the NUL inside the string; a plain literal would stop at it.
    const std::string withNul = cut + std::string("\0tail.txt", 9);

    const std::vector<std::tuple<std::string, Json, std::string>> cases = {
        {"fs.writeTextFile", {{"path", withNul}, {"contents", "lost"}}, "path"},
        {"fs.writeTextFile", {{"path", withNul}, {"contents", "lost"}, {"append", true}}, "path"},
        {"fs.writeFile", {{"path", withNul}, {"data", "bG9zdA=="}}, "path"},
        {"fs.readTextFile", {{"path", withNul}}, "path"},
        {"fs.readTextFileLines", {{"path", withNul}}, "path"},
        {"fs.readFile", {{"path", withNul}}, "path"},
        {"fs.readDir", {{"path", withNul}}, "path"},
        {"fs.exists", {{"path", withNul}}, "path"},
        {"fs.remove", {{"path", withNul}}, "path"},
        {"fs.rename", {{"path", withNul}, {"newPath", path("moved")}}, "path"},
        {"fs.rename", {{"path", cut}, {"newPath", withNul}}, "newPath"},
        {"song.serve", {{"path", withNul}}, "path"},
        {"opener.revealItemInDir", {{"path", withNul}}, "path"},
        {"dialog.open", {{"defaultPath", withNul}}, "defaultPath"},
        {"dialog.save", {{"defaultPath", withNul}}, "defaultPath"},
    };
    // Each refusal names the argument holding the NUL, which is newPath in the second rename case.
    for (const auto& [name, args, argument] : cases) {
        SCOPED_TRACE(name + " " + args.dump());
        EXPECT_EQ(call(name, args).error(),
                  "Invalid argument `" + argument + "` for command " + name + ": expected a path without NUL characters");
    }
    // The file at the cut-short path is untouched, and no rename target appeared.
    EXPECT_EQ(diskBytes("nul"), QByteArray("kept"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("moved"))));
}

}  // namespace
}  // namespace tq5
