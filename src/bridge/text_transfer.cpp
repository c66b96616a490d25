/*
 * Carries out ticketed text transfers. prepare records the target under the page's ticket and
 * starts an arrival timer. takeDownload accepts only the matching blob download and points it at a
 * part file beside the target. downloadFinished renames that part file over the target and settles
 * the ticket. Each ticket's Transfer entry holds the shared state: of settle and finish, whichever
 * comes second answers the page and erases the entry, so the ticket can then be prepared again.
 */
#include "bridge/text_transfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineDownloadRequest>

#include <filesystem>
#include <system_error>

namespace tq5 {
namespace {

const std::string kFailure = "Failed to write text file: ";

// Every failure here carries one prefix. For example, "the transfer ticket is malformed" answers
// "Failed to write text file: the transfer ticket is malformed".
CommandOutcome failure(const QString& reason) { return CommandOutcome::failure(kFailure + reason.toStdString()); }

// The file the download is written to before it is renamed over the target.
QString partPathOf(const QString& path, const QString& ticket) { return path + "." + ticket + ".part"; }

}  // namespace

TextTransfers::TextTransfers(const QWebEnginePage& page, std::chrono::milliseconds arrivalLimit)
    : page_(page), arrivalLimit_(arrivalLimit) {}

// A ticket is exactly "tq5-text-" followed by 32 lowercase hex digits. The ticket also becomes
// part of the part file's name, and this pattern admits no path separators.
bool TextTransfers::isTicket(const QString& text) {
    static const QRegularExpression ticket("^tq5-text-[0-9a-f]{32}$");
    return ticket.match(text).hasMatch();
}

// prepare answers at once. finish keeps its Completion and may answer only later, so it is
// registered without answersAtOnce.
std::vector<Operation> TextTransfers::operations() {
    auto prepareRun = [this](const Json& args) {
        return prepare(QString::fromStdString(args["path"].get<std::string>()),
                       QString::fromStdString(args["ticket"].get<std::string>()));
    };
    auto finishRun = [this](const Json& args, const Completion& done) {
        finish(QString::fromStdString(args["ticket"].get<std::string>()), done);
    };
    return {
        {"fs.prepareTextTransfer", {{"path", ArgType::Path}, {"ticket", ArgType::Text}}, RunsOn::GuiThread,
         answersAtOnce(std::move(prepareRun))},
        {"fs.finishTextTransfer", {{"ticket", ArgType::Text}}, RunsOn::GuiThread, std::move(finishRun)},
    };
}

CommandOutcome TextTransfers::prepare(const QString& path, const QString& ticket) {
    if (!QDir::isAbsolutePath(path)) return failure("the path is not absolute: " + path);
    if (!isTicket(ticket)) return failure("the transfer ticket is malformed");
    // An entry stays in the map until finish has collected its answer. A second prepare with the
    // same ticket therefore fails even after the text was written, until finish has run.
    if (transfers_.count(ticket) != 0) return failure("the transfer ticket is already in use");
    const QString target = QDir::cleanPath(path);
    // A download would make missing folders; a file write never does.
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir()) return failure(target + ": the folder does not exist");
    // The new entry has arrived false and no outcome, which is the only state in which
    // takeDownload accepts a download for it.
    transfers_[ticket].path = target;
    // The timer is owned by this object, so it never fires after the object is gone. It fails the
    // ticket only if no download has arrived, and does nothing once the entry has been erased.
    QTimer::singleShot(arrivalLimit_, this, [this, ticket] {
        const auto found = transfers_.find(ticket);
        if (found != transfers_.end() && !found->second.arrived)
            settle(ticket, failure(found->second.path + ": the text did not arrive"));
    });
    return CommandOutcome::success(Json(true));
}

void TextTransfers::finish(const QString& ticket, const Completion& done) {
    const auto found = transfers_.find(ticket);
    // The ticket was never prepared, or its answer was already handed out.
    if (found == transfers_.end()) return done(failure("no transfer is prepared under this ticket"));
    // The ticket is already settled: answer now and erase the entry, which frees the ticket.
    if (found->second.outcome) {
        const CommandOutcome outcome = *found->second.outcome;
        transfers_.erase(found);
        return done(outcome);
    }
    // Not settled yet: settle will call this completion when the result is known.
    found->second.waiting = done;
}

void TextTransfers::settle(const QString& ticket, CommandOutcome outcome) {
    const auto found = transfers_.find(ticket);
    // The first outcome is kept; a later result for the same ticket is dropped.
    if (found == transfers_.end() || found->second.outcome) return;
    if (found->second.waiting) {
        // The completion is copied out and the entry erased before it is called. This way the
        // iterator is not used after the erase, and the callback already finds the ticket free.
        const Completion done = *found->second.waiting;
        transfers_.erase(found);
        done(std::move(outcome));
        return;
    }
    found->second.outcome = std::move(outcome);
}

void TextTransfers::takeDownload(QWebEngineDownloadRequest* request) {
    // The page names its blob download after the ticket, so the suggested file name is the lookup
    // key.
    const QString ticket = request->suggestedFileName();
    const auto found = transfers_.find(ticket);
    // Only a blob download from the watched page is accepted, and only when it bears a
    // well-formed, prepared ticket that has neither received a download nor been settled. For
    // example, a second download under the same ticket finds arrived true and is cancelled.
    const bool expected = request->page() == &page_ && request->url().scheme() == "blob" && isTicket(ticket) &&
                          found != transfers_.end() && !found->second.arrived && !found->second.outcome;
    if (!expected) {
        request->cancel();
        return;
    }
    // Marking the ticket as arrived stops the arrival timer from failing it.
    found->second.arrived = true;
    // For example, /home/a/notes.txt with ticket T gives /home/a/notes.txt.T.part, in the same
    // folder as the target.
    const QString partPath = partPathOf(found->second.path, ticket);
    const QFileInfo part(partPath);
    request->setDownloadDirectory(part.absolutePath());
    request->setDownloadFileName(part.fileName());
    // isFinishedChanged reports every end, whether completed, cancelled or interrupted;
    // downloadFinished tells them apart.
    connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, ticket, request, partPath] { downloadFinished(ticket, request, partPath); });
    request->accept();
}

void TextTransfers::downloadFinished(const QString& ticket, QWebEngineDownloadRequest* request,
                                     const QString& partPath) {
    // Acts only once the request reports itself finished.
    if (!request->isFinished()) return;
    const auto found = transfers_.find(ticket);
    // Without the entry there is no one left to answer.
    if (found == transfers_.end()) return;
    const QString path = found->second.path;
    // A cancelled or interrupted download removes its part file. The engine's reason becomes the
    // failure, or "the transfer was cancelled" when the engine gives none.
    if (request->state() != QWebEngineDownloadRequest::DownloadCompleted) {
        QFile::remove(partPath);
        const QString reason = request->interruptReasonString();
        settle(ticket, failure(path + ": " + (reason.isEmpty() ? QString("the transfer was cancelled") : reason)));
        return;
    }
    std::error_code error;
    // The target is replaced only by a complete file. toStdU16String carries non-ASCII paths to
    // std::filesystem unchanged.
    std::filesystem::rename(partPath.toStdU16String(), path.toStdU16String(), error);
    if (error) {
        QFile::remove(partPath);
        settle(ticket, failure(path + ": " + QString::fromStdString(error.message())));
        return;
    }
    // A successful transfer answers JSON null.
    settle(ticket, CommandOutcome::success(Json()));
}

}  // namespace tq5
