#pragma once

#include "bridge/operation.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

class QWebEngineDownloadRequest;
class QWebEnginePage;

namespace tq5 {

// Long texts the page writes to files travel as a download of a blob the page makes, not
// through the web channel, whose JSON would carry the text escaped twice and copied many times.
// The page names the file and a ticket of its own (fs.prepareTextTransfer), then downloads the
// blob under the ticket's name; the shell takes that download and no other, writes it beside the
// file and renames it over the file, and fs.finishTextTransfer answers once that is done.
// Everything here runs on the GUI thread, where the web engine reports downloads.
class TextTransfers : public QObject {
    Q_OBJECT
public:
    // `page` is the only page whose downloads are taken; a prepared transfer whose download has
    // not arrived within `arrivalLimit` fails.
    TextTransfers(const QWebEnginePage& page, std::chrono::milliseconds arrivalLimit);

    std::vector<Operation> operations();

    // Given every download the profile is asked for: takes the one of a prepared ticket from
    // the page, cancels any other.
    void takeDownload(QWebEngineDownloadRequest* request);

    static bool isTicket(const QString& text);

private:
    struct Transfer {
        QString path;
        bool arrived = false;
        std::optional<CommandOutcome> outcome;
        std::optional<Completion> waiting;
    };

    CommandOutcome prepare(const QString& path, const QString& ticket);
    void finish(const QString& ticket, const Completion& done);
    void settle(const QString& ticket, CommandOutcome outcome);
    void downloadFinished(const QString& ticket, QWebEngineDownloadRequest* request, const QString& partPath);

    const QWebEnginePage& page_;
    const std::chrono::milliseconds arrivalLimit_;
    std::map<QString, Transfer> transfers_;  // by ticket
};

}  // namespace tq5
