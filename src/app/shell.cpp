/*
 * Owns and wires everything behind the one window. The constructor builds the persistent web
 * profile, the scheme handler, the window, the text-transfer helper and the log folder. assemble
 * then registers every facility's commands, checks them against the permission table and inserts
 * the boot script. Only after that does it create the dispatcher and the web-channel bridge and
 * connect page loads to clearing listeners. start shows the window and loads the entry page. The
 * destructor closes events and waits for dispatcher workers before members are torn down.
 */
#include "app/shell.h"

#include "app/app_data_folder.h"
#include "bridge/app_facility.h"
#include "bridge/boot_script.h"
#include "bridge/dialog_facility.h"
#include "bridge/event_facility.h"
#include "bridge/fs_facility.h"
#include "bridge/opener_facility.h"
#include "bridge/relay_commands.h"
#include "bridge/song_facility.h"
#include "bridge/updater_facility.h"
#include "bridge/window_facility.h"
#include "ffmpeg_recorder/ffmpeg_recorder.h"
#include "gpu_compute/gpu_commands.h"
#include "logs/log_commands.h"
#include "updater/manifest_request.h"

#include <QDir>
#include <QWebEngineDownloadRequest>
#include <QWebEngineScriptCollection>

namespace tq5 {
namespace {

// How long a prepared text transfer waits for the page's download of it.
constexpr std::chrono::seconds kTextArrivalLimit{30};

// A persistent named profile, so the settings store (localStorage) survives restarts.
std::unique_ptr<QWebEngineProfile> makePersistentProfile(const AppConfig& config) {
    const QString identifier = QString::fromStdString(config.identifier);
    // Named after the identifier, so the same data folder is used on every run: webview storage
    // and webview-cache both sit under the per-user folder.
    auto profile = std::make_unique<QWebEngineProfile>(identifier);
    const QDir dataFolder(appDataFolder(identifier));
    profile->setPersistentStoragePath(dataFolder.filePath("webview"));
    profile->setCachePath(dataFolder.filePath("webview-cache"));
    return profile;
}

}  // namespace

// Each initialiser uses members set before it: profile_ reads config_, window_ uses profile_ and
// assets_, and textTransfers_ uses the window's page.
Shell::Shell(AppConfig config, AssetTable assets, PermissionTable permissions)
    : config_(std::move(config)),
      assets_(std::move(assets)),
      permissions_(std::move(permissions)),
      profile_(makePersistentProfile(config_)),
      schemeHandler_(assets_, [this](const QString& urlPath) { return songs_.fileFor(urlPath); }),
      window_(std::make_unique<MainWindow>(config_, *profile_, assets_)),
      textTransfers_(window_->page(), kTextArrivalLimit),
      logs_(appDataLogFolder(QString::fromStdString(config_.identifier))) {
    profile_->installUrlSchemeHandler(kAssetScheme, &schemeHandler_);
    QObject::connect(profile_.get(), &QWebEngineProfile::downloadRequested, &textTransfers_,
                     &TextTransfers::takeDownload);
}

std::variant<std::unique_ptr<Shell>, std::string> Shell::assemble(AppConfig config, AssetTable assets,
                                                                  PermissionTable permissions) {
    std::unique_ptr<Shell> shell(new Shell(std::move(config), std::move(assets), std::move(permissions)));
    // A registration or permission error ends assembly with its message, and the partly built
    // shell is destroyed.
    if (const auto error = shell->registerOperations()) return *error;

    const auto bootScript = makeBootScript();
    // Without the boot script assembly fails; it is inserted before start() loads any page.
    if (!bootScript) return std::string("The shell's boot script is missing from the executable");
    AppPage& page = shell->window_->page();
    page.scripts().insert(*bootScript);

    // The dispatcher is created only after every command is registered and the permissions are
    // checked.
    shell->dispatcher_ = std::make_unique<Dispatcher>(shell->commands_, shell->permissions_, *shell->window_);
    shell->bridge_ = std::make_unique<ShellBridge>(
        *shell->dispatcher_, shell->events_, [&page] { return isApplicationOrigin(page.url()); }, applicationOrigin());
    shell->channel_.registerObject("tq5Bridge", shell->bridge_.get());
    page.setWebChannel(&shell->channel_);
    // A new document registers its own listeners; the old page's are gone with it.
    QObject::connect(&page, &QWebEnginePage::loadStarted, &shell->events_, &EventHub::clearListeners);
    QObject::connect(&page, &QWebEnginePage::loadStarted, shell->bridge_.get(), &ShellBridge::startNewPage);
    return shell;
}

std::optional<std::string> Shell::registerOperations() {
    MainWindow& window = *window_;
    // Facilities in registration order, then the system's own commands.
    for (auto operations : {updaterOperations(config_.updater.endpoint, config_.version, kUpdateCheckTimeout),
                            openerOperations(),
                            dialogOperations(window, config_.productName,
                                             [this](const QString& path) { songs_.allowChosenFile(path); }),
                            fsOperations(), textTransfers_.operations(), songOperations(songs_),
                            appOperations(config_), eventOperations(events_, config_.mainWindowLabel),
                            windowOperations(window), webviewOperations(window), relayOperations(events_),
                            gpuOperations(particleCompute_), logs_.operations(), ffmpeg_.operations()}) {
        if (auto error = commands_.add(std::move(operations))) return error;
    }
    // After all additions, the permission table is checked against the full list of registered
    // names.
    return checkPermissionsCover(permissions_, commands_.names());
}

void Shell::start() {
    window_->show();
    window_->activateWindow();
    // The entry page is loaded only after the window is shown.
    window_->page().load(applicationUrl(QString::fromStdString(config_.entryPage)));
}

Shell::~Shell() {
    // Workers may still be emitting or answering: stop events, then let them finish.
    events_.close();
    if (dispatcher_) dispatcher_->waitForWorkers();
    // The channel is detached from the page before the bridge and dispatcher are destroyed.
    if (window_) window_->page().setWebChannel(nullptr);
}

}  // namespace tq5
