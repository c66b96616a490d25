/*
 * Builds the dialog operations, which all run on the GUI thread. Each creates a heap dialog
 * parented to the main window, opens it window-modal without blocking, and calls the completion
 * from the dialog's finished signal; WA_DeleteOnClose then frees it. Message boxes answer null or
 * a boolean, decided by their MessageBoxStyle. File dialogs translate the filter and start-path
 * arguments into Qt settings, pass each opened file to the listener, and answer one path, a list
 * of paths or null.
 */
#include "bridge/dialog_facility.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <map>

namespace tq5 {
namespace {

// The fallback is used when the argument is absent or null.
QString textArgument(const Json& args, const char* name, const std::string& fallback = {}) {
    return QString::fromStdString(hasArgument(args, name) ? args[name].get<std::string>() : fallback);
}


// Built once and shared; the page's kind texts map onto Qt icons here.
const std::map<std::string, QMessageBox::Icon>& messageKinds() {
    static const std::map<std::string, QMessageBox::Icon> kinds = {
        {"info", QMessageBox::Information}, {"warning", QMessageBox::Warning}, {"error", QMessageBox::Critical}};
    return kinds;
}

// How a message box asks and what its answer means.
struct MessageBoxStyle {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton affirmative;  // NoButton: the box only informs and answers null
};

// window is captured by reference, so it must outlive every pending dialog.
Operation messageBoxOperation(std::string name, MessageBoxStyle style, ShellWindow& window, std::string defaultTitle) {
    std::vector<ArgSpec> args = {{"message", ArgType::Text}, {"title", ArgType::Text, false}, {"kind", ArgType::Text, false}};
    auto run = [style, &window, defaultTitle = std::move(defaultTitle)](const Json& args, const Completion& done) {
        // An absent kind reads as "info"; a kind not in the table fails before any box is made.
        const std::string kind = hasArgument(args, "kind") ? args["kind"].get<std::string>() : "info";
        const auto icon = messageKinds().find(kind);
        if (icon == messageKinds().end()) return done(CommandOutcome::failure("Failed to show dialog: unknown kind `" + kind + "`"));
        auto* box = new QMessageBox(icon->second, textArgument(args, "title", defaultTitle), textArgument(args, "message"),
                                    style.buttons, &window.nativeWindow());  // owned by the window, deleted on close
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        // Using the box as the connection's context means the handler goes away together with the
        // box.
        QObject::connect(box, &QMessageBox::finished, box, [style, done](int result) {
            // Example: dialog.ask closed with Yes answers true and with No answers false, while
            // dialog.message always answers null.
            if (style.affirmative == QMessageBox::NoButton) return done(CommandOutcome::success());
            done(CommandOutcome::success(result == style.affirmative));
        });
        box->open();
    };
    return {std::move(name), std::move(args), RunsOn::GuiThread, std::move(run)};
}

// Example: {name: "Audio", extensions: ["mp3", "wav"]} becomes "Audio (*.mp3 *.wav)"; the
// extension "*" stays "*".
QStringList nameFilters(const Json& args) {
    QStringList filters;
    if (!hasArgument(args, "filters")) return filters;
    for (const Json& filter : args["filters"]) {
        QStringList patterns;
        for (const Json& extension : filter["extensions"]) {
            const auto text = QString::fromStdString(extension.get<std::string>());
            patterns << (text == "*" ? QString("*") : "*." + text);
        }
        filters << QString::fromStdString(filter["name"].get<std::string>()) + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

// A folder opens the dialog inside it; any other path opens its parent folder with the name filled
// in, even when no such file exists.
void startAt(QFileDialog& dialog, const Json& args) {
    if (!hasArgument(args, "defaultPath")) return;
    const QFileInfo start(textArgument(args, "defaultPath"));
    if (start.isDir()) return dialog.setDirectory(start.filePath());
    dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.fileName());
}

enum class FileDialogPurpose { Open, Save };

Operation fileDialogOperation(std::string name, FileDialogPurpose purpose, ShellWindow& window,
                              ChosenFileListener onChosen = {}) {
    std::vector<ArgSpec> args = {{"title", ArgType::Text, false},
                                 {"filters", ArgType::FileFilterList, false},
                                 {"defaultPath", ArgType::Path, false}};
    // Only dialog.open declares these flags, so checkArguments type-checks them just for that
    // operation.
    if (purpose == FileDialogPurpose::Open) {
        args.push_back({"multiple", ArgType::Boolean, false});
        args.push_back({"directory", ArgType::Boolean, false});
    }
    auto run = [purpose, &window, onChosen](const Json& args, const Completion& done) {
        auto* dialog = new QFileDialog(&window.nativeWindow(), textArgument(args, "title"));  // deleted on close
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        // When multiple is set, the answer is a list even if only one path was picked.
        const bool multiple = flagArgument(args, "multiple");
        if (purpose == FileDialogPurpose::Save) {
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->setFileMode(QFileDialog::AnyFile);
        } else if (flagArgument(args, "directory")) {
            dialog->setFileMode(QFileDialog::Directory);
            dialog->setOption(QFileDialog::ShowDirsOnly);
        } else {
            dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        }
        if (const QStringList filters = nameFilters(args); !filters.isEmpty()) dialog->setNameFilters(filters);
        startAt(*dialog, args);
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, multiple, done, onChosen](int result) {
            const QStringList chosen = dialog->selectedFiles();
            // Cancelling, or accepting with nothing selected, answers null and informs the
            // listener of nothing.
            if (result != QDialog::Accepted || chosen.isEmpty()) return done(CommandOutcome::success());
            // The listener hears each path before the page gets its answer, so a path the page
            // receives is already known to the listener.
            if (onChosen)
                for (const QString& path : chosen) onChosen(path);
            if (!multiple) return done(CommandOutcome::success(chosen.first().toStdString()));
            Json paths = Json::array();
            for (const QString& path : chosen) paths.push_back(path.toStdString());
            done(CommandOutcome::success(std::move(paths)));
        });
        dialog->open();
    };
    return {std::move(name), std::move(args), RunsOn::GuiThread, std::move(run)};
}

}  // namespace

// The same window and default title serve all five operations; only dialog.open gets the listener.
std::vector<Operation> dialogOperations(ShellWindow& window, const std::string& defaultTitle,
                                        ChosenFileListener onFilesChosen) {
    return {
        messageBoxOperation("dialog.message", {QMessageBox::Ok, QMessageBox::NoButton}, window, defaultTitle),
        messageBoxOperation("dialog.ask", {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes}, window, defaultTitle),
        messageBoxOperation("dialog.confirm", {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}, window,
                            defaultTitle),
        fileDialogOperation("dialog.open", FileDialogPurpose::Open, window, std::move(onFilesChosen)),
        fileDialogOperation("dialog.save", FileDialogPurpose::Save, window),
    };
}

}  // namespace tq5
