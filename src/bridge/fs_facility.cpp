/*
 * Implements the page's file operations as worker-pool operations over absolute paths. Each one is
 * built by pathOperation. It adds the `path` argument, refuses relative paths, cleans the path and
 * wraps a body whose answer is either a JSON value or an error text, and it prefixes that text
 * with the operation's own failure wording. Reads share readThen. Writes share writeAll, which
 * either appends in place or replaces the whole file through a save file. Bytes cross the bridge
 * as base64 text.
 */
#include "bridge/fs_facility.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <filesystem>
#include <functional>
#include <system_error>
#include <variant>

namespace tq5 {
namespace {

// A file operation's result, or the description of what went wrong.
using FsAnswer = std::variant<Json, QString>;
using FsBody = std::function<FsAnswer(const QString& path, const Json& args)>;


std::variant<QByteArray, QString> readAll(const QString& path) {
    QFile file(path);
    // On failure to open, answers "<path>: <reason>" instead of the bytes.
    if (!file.open(QIODevice::ReadOnly)) return path + ": " + file.errorString();
    return file.readAll();
}

// Reads the file and answers convert(bytes).
FsAnswer readThen(const QString& path, const std::function<Json(const QByteArray&)>& convert) {
    auto bytes = readAll(path);
    if (const auto* error = std::get_if<QString>(&bytes)) return *error;
    return convert(std::get<QByteArray>(bytes));
}

// Takes a view, so a large text is written straight from the argument it arrived in.
FsAnswer writeAll(const QString& path, QByteArrayView bytes, bool append) {
    if (append) {
        QFile file(path);
        // Append opens the file in place, creating it when absent, so unlike a whole-file write it
        // is not atomic; a short write counts as failure.
        const bool written = file.open(QIODevice::WriteOnly | QIODevice::Append) &&
                             file.write(bytes.data(), bytes.size()) == bytes.size();
        if (!written) return path + ": " + file.errorString();
        return Json();
    }
    // Written beside the target and renamed over it, so a failure never leaves half a file.
    QSaveFile file(path);
    // commit does the rename; if open or write fails first, the uncommitted QSaveFile discards its
    // temporary file when destroyed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit())
        return path + ": " + file.errorString();
    return Json();
}

Json splitLines(const QString& text) {
    Json lines = Json::array();
    QStringList parts = text.split('\n');
    // Example: "a\r\nb\n" splits into "a\r", "b", ""; the empty last part is dropped and the "\r"
    // chopped below, giving ["a","b"]. An empty file splits into one empty part, which is dropped,
    // so it answers [].
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();  // the final line break ends a line
    for (QString& line : parts) {
        if (line.endsWith('\r')) line.chop(1);
        lines.push_back(line.toStdString());
    }
    return lines;
}

FsAnswer listFolder(const QString& path) {
    // A missing path and a plain file both answer "not a folder".
    if (!QFileInfo(path).isDir()) return path + ": not a folder";
    Json entries = Json::array();
    // Hidden and system entries are listed too, "." and ".." are left out, and entries are sorted
    // by name.
    const auto infos = QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                QDir::Name);
    for (const QFileInfo& info : infos) {
        Json entry = Json::object();
        entry["name"] = info.fileName().toStdString();
        entry["isDirectory"] = info.isDir();
        entry["isFile"] = info.isFile();
        // A link reports isSymlink, and through its target it may also report isDirectory or
        // isFile.
        entry["isSymlink"] = info.isSymLink();
        entries.push_back(std::move(entry));
    }
    return entries;
}

FsAnswer removePath(const QString& path, bool recursive) {
    const QFileInfo info(path);
    // A dangling symbolic link fails QFileInfo's exists test but can still be removed, so it
    // passes this check.
    if (!info.exists() && !info.isSymLink()) return path + ": no such file or folder";
    // A link to a folder falls through to QFile::remove below, which removes the link and leaves
    // the folder it points to.
    if (info.isDir() && !info.isSymLink()) {
        QDir folder(path);
        // rmdir succeeds only on an empty folder; removeRecursively deletes the contents first.
        if (recursive ? folder.removeRecursively() : folder.rmdir(path)) return Json();
        return path + (recursive ? ": the folder cannot be removed" : ": the folder is not empty or cannot be removed");
    }
    QFile file(path);
    if (!file.remove()) return path + ": " + file.errorString();
    return Json();
}

// Moves `path` to `newPath` in one step, replacing a file already there (on one volume the
// replacement is atomic: readers see the old file or the new one, never a mix).
FsAnswer renamePath(const QString& path, const QString& newPath) {
    // Only the new path is checked here, because pathOperation has already checked and cleaned the
    // old one.
    if (!QDir::isAbsolutePath(newPath)) return QString("the new path is not absolute: " + newPath);
    std::error_code error;
    // The error-code overload reports failure through `error` instead of throwing.
    std::filesystem::rename(path.toStdU16String(), QDir::cleanPath(newPath).toStdU16String(), error);
    if (error) return path + ": " + QString::fromStdString(error.message());
    return Json();
}

// An operation on one absolute `path`; failures read "<errorText>: <description>".
Operation pathOperation(std::string name, std::string errorText, std::vector<ArgSpec> extraArgs, FsBody body) {
    // `path` always comes first, ahead of the operation's extra arguments.
    std::vector<ArgSpec> args{{"path", ArgType::Path}};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    auto run = [errorText = std::move(errorText), body = std::move(body)](const Json& args) {
        const QString path = QString::fromStdString(args["path"].get<std::string>());
        // Example: "/tmp/a/../b.txt" reaches the body as "/tmp/b.txt", while "b.txt" fails with
        // "<errorText>: the path is not absolute: b.txt".
        const FsAnswer answer = QDir::isAbsolutePath(path) ? body(QDir::cleanPath(path), args)
                                                          : FsAnswer(QString("the path is not absolute: " + path));
        if (const auto* error = std::get_if<QString>(&answer))
            return CommandOutcome::failure(errorText + ": " + error->toStdString());
        return CommandOutcome::success(std::get<Json>(answer));
    };
    return {std::move(name), std::move(args), RunsOn::WorkerPool, answersAtOnce(std::move(run))};
}

}  // namespace

std::vector<Operation> fsOperations() {
    // One spec serves both write operations.
    const ArgSpec append{"append", ArgType::Boolean, false};
    return {
        pathOperation("fs.exists", "Failed to check path", {},
                      [](const QString& path, const Json&) { return Json(QFileInfo::exists(path)); }),
        pathOperation("fs.readTextFile", "Failed to read text file", {},
                      [](const QString& path, const Json&) {
                          // QString::fromUtf8 replaces bytes that are not valid UTF-8 instead of
                          // failing, so any readable file answers text.
                          return readThen(path, [](const QByteArray& bytes) { return Json(QString::fromUtf8(bytes).toStdString()); });
                      }),
        pathOperation("fs.readTextFileLines", "Failed to read text file lines", {},
                      [](const QString& path, const Json&) {
                          return readThen(path, [](const QByteArray& bytes) { return splitLines(QString::fromUtf8(bytes)); });
                      }),
        pathOperation("fs.readFile", "Failed to read file", {},
                      [](const QString& path, const Json&) {
                          // Arbitrary bytes travel as base64 text inside the JSON answer.
                          return readThen(path, [](const QByteArray& bytes) { return Json(bytes.toBase64().toStdString()); });
                      }),
        pathOperation("fs.readDir", "Failed to read directory", {},
                      [](const QString& path, const Json&) { return listFolder(path); }),
        pathOperation("fs.writeTextFile", "Failed to write text file", {{"contents", ArgType::Text}, append},
                      [](const QString& path, const Json& args) {
                          return writeAll(path, QByteArrayView(args["contents"].get_ref<const std::string&>()),
                                          flagArgument(args, "append"));
                      }),
        pathOperation("fs.writeFile", "Failed to write file", {{"data", ArgType::Text}, append},
                      [](const QString& path, const Json& args) -> FsAnswer {
                          // With AbortOnBase64DecodingErrors, malformed input yields a failed
                          // result instead of partly decoded bytes, and the next line turns that
                          // into an error.
                          const auto decoded = QByteArray::fromBase64Encoding(
                              QByteArray::fromStdString(args["data"].get<std::string>()),
                              QByteArray::AbortOnBase64DecodingErrors);
                          if (!decoded) return QString("`data` is not base64 text");
                          return writeAll(path, *decoded, flagArgument(args, "append"));
                      }),
        pathOperation("fs.rename", "Failed to rename", {{"newPath", ArgType::Path}},
                      [](const QString& path, const Json& args) {
                          return renamePath(path, QString::fromStdString(args["newPath"].get<std::string>()));
                      }),
        pathOperation("fs.remove", "Failed to remove", {{"recursive", ArgType::Boolean, false}},
                      [](const QString& path, const Json& args) { return removePath(path, flagArgument(args, "recursive")); }),
    };
}

}  // namespace tq5
