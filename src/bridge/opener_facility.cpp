/*
 * Provides the two opener operations, both run on the GUI thread because they hand work to the
 * desktop. Opening a URL goes through openExternally, which first checks the address against the
 * opener's scope and only then asks the system for a handler. Revealing an item opens the folder
 * that contains it.
 */
#include "bridge/opener_facility.h"

#include "bridge/opener_scope.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tq5 {

std::optional<std::string> openExternally(const QString& url) {
    if (!isInOpenerScope(url))
        return url.toStdString() + " is outside the allowed URL scope (" + openerUrlScope().join(", ").toStdString() + ")";
    // The URL is parsed strictly, the same way isInOpenerScope parses it, so the address that was
    // checked is the address opened.
    if (!QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode))) return "the system has no handler for " + url.toStdString();
    return std::nullopt;
}

std::vector<Operation> openerOperations() {
    return {
        {"opener.openUrl", {{"url", ArgType::Text}}, RunsOn::GuiThread,
         answersAtOnce([](const Json& args) {
             if (const auto error = openExternally(QString::fromStdString(args["url"].get<std::string>())))
                 return CommandOutcome::failure("Failed to open URL: " + *error);
             return CommandOutcome::success();
         })},
        {"opener.revealItemInDir", {{"path", ArgType::Path}}, RunsOn::GuiThread,
         answersAtOnce([](const Json& args) {
             const QFileInfo item(QString::fromStdString(args["path"].get<std::string>()));
             // A relative path or one that does not exist is refused before the desktop is asked.
             if (!item.isAbsolute() || !item.exists())
                 return CommandOutcome::failure("Failed to reveal item: " + item.filePath().toStdString() +
                                                ": no such absolute path");
             // Only the containing folder is opened: for "/home/u/a.txt" that is "/home/u", and
             // for a folder it is the folder's parent.
             if (!QDesktopServices::openUrl(QUrl::fromLocalFile(item.absolutePath())))
                 return CommandOutcome::failure("Failed to reveal item: the system cannot show " +
                                                item.absolutePath().toStdString());
             return CommandOutcome::success();
         })},
    };
}

}  // namespace tq5
