#include "logs/log_commands.h"

#include "app/app_data_folder.h"

#include <QByteArrayView>
#include <QDir>
#include <QSaveFile>
#include <QThreadPool>

#include <filesystem>
#include <system_error>

namespace tq5 {
namespace {

// One log file: the command writing it, its name and the text its write failures begin with.
struct LogFile {
    std::string command;
    QString fileName;
    std::string writeError;
};

const std::vector<LogFile>& logFiles() {
    static const std::vector<LogFile> table = {
        {"write_crash_log", "crash_log.txt", "Failed to write crash log: "},
        {"write_drift_log", "drift.txt", "Failed to write drift log: "},
    };
    return table;
}

}  // namespace

class LogWriter {
public:
    explicit LogWriter(LogFolderResolver folder) : folder_(std::move(folder)) { queue_.setMaxThreadCount(1); }

    // Queues the write; `done` hears its outcome on the writing thread.
    void enqueue(const LogFile& file, std::string content, const Completion& done) {
        queue_.start([this, &file, content = std::move(content), done] { done(write(file, content)); });
    }

    void waitForWrites() { queue_.waitForDone(); }

private:
    CommandOutcome write(const LogFile& file, const std::string& content) const {
        const auto resolved = folder_();
        if (const auto* error = std::get_if<std::string>(&resolved))
            return CommandOutcome::failure("Failed to get app data dir: " + *error);
        const QString& folder = std::get<QString>(resolved);

        std::error_code created;
        std::filesystem::create_directories(folder.toStdU16String(), created);
        if (created) return CommandOutcome::failure("Failed to create app data dir: " + created.message());

        // Written beside the log and renamed over it, so a reader never sees half a write.
        QSaveFile saved(QDir(folder).filePath(file.fileName));
        const QByteArrayView bytes(content);
        if (!saved.open(QIODevice::WriteOnly) || saved.write(bytes.data(), bytes.size()) != bytes.size() ||
            !saved.commit())
            return CommandOutcome::failure(file.writeError + saved.errorString().toStdString());
        return CommandOutcome::success();
    }

    const LogFolderResolver folder_;
    // One thread: writes run one after another, in the order they were queued.
    QThreadPool queue_;
};

LogFolderResolver appDataLogFolder(const QString& identifier) {
    return [identifier]() -> std::variant<QString, std::string> {
        if (userDataBase().isEmpty()) return std::string("the system names no per-user application data folder");
        return appDataFolder(identifier);
    };
}

LogCommands::LogCommands(LogFolderResolver folder) : writer_(std::make_unique<LogWriter>(std::move(folder))) {}

LogCommands::~LogCommands() { waitForWrites(); }

void LogCommands::waitForWrites() { writer_->waitForWrites(); }

std::vector<Operation> LogCommands::operations() {
    std::vector<Operation> operations;
    for (const LogFile& file : logFiles()) {
        // Dispatched on the GUI thread in the order of the calls, which only queues the write,
        // so the writes keep that order.
        operations.push_back({file.command, {{"content", ArgType::Text}}, RunsOn::GuiThread,
                              [writer = writer_.get(), &file](const Json& args, const Completion& done) {
                                  writer->enqueue(file, args["content"].get<std::string>(), done);
                              }});
    }
    return operations;
}

}  // namespace tq5
