/*
 * Starts the application in a fixed order. The configuration, the embedded asset table and the
 * permission table are built first, and any failure ends the process with EXIT_FAILURE before Qt
 * starts. The asset scheme is then registered and the session bus handled, and only after that is
 * the QApplication created with nothing but the program path. The shell is assembled from the
 * three tables and started, and the event loop's exit code and any exception that escapes it are
 * turned into the process exit code.
 */
#include "app/application.h"

#include "app/app_config.h"
#include "app/asset_scheme.h"
#include "app/asset_table.h"
#include "app/session_bus.h"
#include "app/shell.h"
#include "app/web_view_compositing.h"
#include "bridge/permission_table.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace tq5 {
namespace {

int startupFailure(const std::string& message) {
    std::fprintf(stderr, "❌ %s\n", message.c_str());
    return EXIT_FAILURE;
}

int eventLoopFailure(const std::string& description) {
    std::fprintf(stderr, "error while running Qt application: %s\n", description.c_str());
    return EXIT_FAILURE;
}

}  // namespace

int runApplication(const char* programPath) {
    // The fixed tables first, before anything starts.
    auto builtConfig = buildAppConfig();
    // A configuration error is printed with a cross mark on stderr, and the exit code becomes
    // EXIT_FAILURE.
    if (const auto* error = std::get_if<std::string>(&builtConfig)) return startupFailure(*error);
    AppConfig config = std::get<AppConfig>(std::move(builtConfig));
    // The entry page must be among the files under ":/page"; when it is not, startup stops here.
    auto builtAssets = AssetTable::fromResources(":/page", QString::fromStdString(config.entryPage));
    if (const auto* error = std::get_if<std::string>(&builtAssets)) return startupFailure(*error);
    PermissionTable permissions = PermissionTable::forMainWindow();

    // This comes before the QApplication is constructed, which the scheme registration requires.
    registerAssetScheme();
    refuseSessionBusAutolaunch();
    // The command line is not configuration: Qt sees only the program's own path.
    int qtArgc = 1;
    char* qtArgv[] = {const_cast<char*>(programPath), nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QString::fromStdString(config.productName));
    QApplication::setApplicationVersion(QString::fromStdString(config.version));
    chooseWebViewCompositing();

    // Each table is moved into the shell, which owns them from here on. A failure to assemble ends
    // startup with that message.
    auto assembled = Shell::assemble(std::move(config), std::get<AssetTable>(std::move(builtAssets)),
                                     std::move(permissions));
    if (const auto* error = std::get_if<std::string>(&assembled)) return startupFailure(*error);
    const auto& shell = std::get<std::unique_ptr<Shell>>(assembled);
    shell->start();

    try {
        // A non-zero loop code is reported as a failure even without an exception; an exception
        // that reaches this point becomes EXIT_FAILURE with its description.
        const int code = QApplication::exec();
        if (code != 0) return eventLoopFailure("the event loop ended with code " + std::to_string(code));
    } catch (const std::exception& error) {
        return eventLoopFailure(error.what());
    }
    return EXIT_SUCCESS;
}

}  // namespace tq5
