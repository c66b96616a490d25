// The log commands through the real dispatcher: exact bytes, each call replacing the file, the
// folder made with its parents, the error texts, and writes kept in the order of the calls.
#include "bridge/command_table.h"
#include "bridge/dispatcher.h"
#include "bridge/permission_table.h"
#include "logs/log_commands.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tq5 {
namespace {

using testing::dispatchAndWait;

// Wraps the content in a one-field JSON record under "content", the argument shape both log
// commands read. Json escapes the quotes and the CR/LF in the first case, so the content arrives
// unchanged.
std::string contentArgs(const std::string& content) { return Json{{"content", content}}.dump(); }

class LogCommandsTest : public ::testing::Test {
protected:
    // A non-empty result from add would report a registration problem, and the fixture expects
    // none.
    LogCommandsTest() { EXPECT_FALSE(commands.add(logs.operations())); }

    CommandOutcome call(const std::string& name, const std::string& content) {
        return dispatchAndWait(dispatcher, name, contentArgs(content));
    }

    // A file that cannot be opened reads as the text <missing>. That text never equals any
    // expected content, so a missing file fails the check instead of passing the empty-content
    // case.
    QByteArray fileBytes(const QString& name) {
        QFile file(QDir(folder).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir scratch;
    // A nested path under the temporary directory that does not exist yet, so the first write must
    // create the folder and its parents.
    QString folder = QDir(scratch.path()).filePath("data/com.zarn.tq5desktop");
    // A QString is the log folder. A std::string is the reason no folder was found, as the failure
    // test uses it. Tests may reassign this between calls.
    std::variant<QString, std::string> resolved = folder;
    // The lambda returns the current value of resolved each time LogCommands asks, so a
    // reassignment takes effect on the next call.
    LogCommands logs{[this] { return resolved; }};
    CommandTable commands;
    PermissionTable permissions = PermissionTable::forMainWindow();
    QObject guiContext;
    // Declared last, so it is constructed after, and destroyed before, the members it is built
    // from.
    Dispatcher dispatcher{commands, permissions, guiContext};
};

TEST_F(LogCommandsTest, EachCallReplacesItsFileWithExactlyTheContent) {
    struct Case {
        std::string command;
        QString file;
        std::string content;
    };
    // The second case writes empty content over the first, and the fourth writes over the third,
    // so each pair shows that a call replaces the file rather than appending to it.
    const std::vector<Case> cases = {
        {"write_crash_log", "crash_log.txt", "2026-01-01T00:00:00.000Z [APP] Started | {\"a\":1}\r\nsecond ✅"},
        {"write_crash_log", "crash_log.txt", ""},
        {"write_drift_log", "drift.txt", "a"},
        {"write_drift_log", "drift.txt", "b"},
    };
    for (const Case& write : cases) {
        SCOPED_TRACE(write.command + " " + write.content);
        const CommandOutcome outcome = call(write.command, write.content);
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        EXPECT_TRUE(outcome.value().is_null());
        // The comparison is byte for byte, so the CRLF and the emoji in the first case must be
        // written exactly as sent.
        EXPECT_EQ(fileBytes(write.file).toStdString(), write.content);
    }
    // Only the two log files may remain. Any other file left in the folder would show up in this
    // list.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), QStringList({"crash_log.txt", "drift.txt"}));
}

TEST_F(LogCommandsTest, FailuresNameTheStepThatFailed) {
    // An ordinary file used as a path component, so creating a folder beneath it must fail.
    QFile blocker(QDir(scratch.path()).filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    struct Case {
        std::variant<QString, std::string> folder;
        std::string command;
        std::string errorStart;
    };
    // The std::string case stands for a resolver that found no base folder. The second case puts
    // the log folder under a file, so making the folder fails.
    const std::vector<Case> cases = {
        {std::string("no base folder"), "write_crash_log", "Failed to get app data dir: "},
        {QDir(blocker.fileName()).filePath("logs"), "write_drift_log", "Failed to create app data dir: "},
        // The log's own name taken by a folder: only the write itself can fail.
        {scratch.path() + "/taken", "write_crash_log", "Failed to write crash log: "},
        {scratch.path() + "/taken", "write_drift_log", "Failed to write drift log: "},
    };
    // Folders that carry the log files' names let the folder step succeed but make opening the log
    // for writing fail.
    ASSERT_TRUE(QDir(scratch.path()).mkpath("taken/crash_log.txt"));
    ASSERT_TRUE(QDir(scratch.path()).mkpath("taken/drift.txt"));
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.command + " " + failing.errorStart);
        resolved = failing.folder;
        const CommandOutcome outcome = call(failing.command, "text");
        ASSERT_FALSE(outcome.ok());
        // rfind from position 0 finds the text only at the start, so this checks that the error
        // begins with the step's text.
        EXPECT_EQ(outcome.error().rfind(failing.errorStart, 0), 0U) << outcome.error();
        // The step's text must be followed by a non-empty reason.
        EXPECT_GT(outcome.error().size(), failing.errorStart.size()) << "the reason follows the text";
    }
}

TEST_F(LogCommandsTest, ABurstOfWritesLeavesTheLastCallsContentAndNoTemporaryFile) {
    constexpr int kCalls = 50;
    std::atomic<int> answered = 0;
    for (int call = 1; call <= kCalls; ++call) {
        // Each call carries the whole history so far, as the crash logger sends it.
        std::string history;
        for (int entry = 1; entry <= call; ++entry) history += "entry " + std::to_string(entry) + "\n";
        // dispatch returns at once. The lambda holds answered by reference, which stays valid
        // because the test waits below for all kCalls answers.
        dispatcher.dispatch("write_crash_log", contentArgs(history), [&answered](const CommandOutcome& outcome) {
            EXPECT_TRUE(outcome.ok()) << outcome.error();
            ++answered;
        });
    }
    // Pumps events until all 50 completions have run. A false result means the wait gave up.
    ASSERT_TRUE(testing::processEventsUntil([&] { return answered == kCalls; }));
    // Call n's history ends with "entry n\n", so only the 50th call's content ends with "entry
    // 50\n". This passes only if that call's write landed last.
    EXPECT_TRUE(fileBytes("crash_log.txt").endsWith("entry 50\n"));
    // No temporary file is left beside the log after the burst.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"crash_log.txt"}));
}

}  // namespace
}  // namespace tq5
