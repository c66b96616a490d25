#pragma once

#include "app/app_config.h"
#include "app/asset_scheme.h"
#include "app/asset_table.h"
#include "app/main_window.h"
#include "app/song_addresses.h"
#include "bridge/command_table.h"
#include "bridge/dispatcher.h"
#include "bridge/event_hub.h"
#include "bridge/permission_table.h"
#include "bridge/shell_bridge.h"
#include "bridge/text_transfer.h"
#include "ffmpeg_recorder/ffmpeg_recorder.h"
#include "gpu_compute/particle_compute.h"
#include "logs/log_commands.h"

#include <QWebChannel>
#include <QWebEngineProfile>

#include <memory>
#include <string>
#include <variant>

namespace tq5 {

// The assembled application: web profile, facilities and commands, the bridge and the main
// window. Torn down so that no worker outlives what it reports to.
class Shell {
public:
    static std::variant<std::unique_ptr<Shell>, std::string> assemble(AppConfig config, AssetTable assets,
                                                                      PermissionTable permissions);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Shows the main window with the entry page.
    void start();

private:
    Shell(AppConfig config, AssetTable assets, PermissionTable permissions);
    std::optional<std::string> registerOperations();

    const AppConfig config_;
    const AssetTable assets_;
    const PermissionTable permissions_;
    std::unique_ptr<QWebEngineProfile> profile_;
    SongAddresses songs_;
    AssetSchemeHandler schemeHandler_;
    EventHub events_;
    std::unique_ptr<MainWindow> window_;
    TextTransfers textTransfers_;  // long texts for files, carried by downloads of the page's own
    ParticleCompute particleCompute_;  // the process's one GPU context, made on first use
    LogCommands logs_;
    FfmpegRecorder ffmpeg_;  // the FFmpeg child processes, the one recording among them
    CommandTable commands_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<ShellBridge> bridge_;
    QWebChannel channel_;
};

}  // namespace tq5
