/*
 * Builds the main window's allow-list and checks it against what is registered. The list joins the
 * system's own command names, which are the relay table's names followed by the working commands,
 * with every facility operation written as "facility.operation". checkPermissionsCover checks in
 * both directions. A registered name must be allowed, and an allowed name containing a dot must be
 * registered, while dotless own commands may stay unregistered.
 */
#include "bridge/permission_table.h"

#include "bridge/relay_commands.h"

#include <algorithm>
#include <map>

namespace tq5 {
namespace {

// Facility → operations the main window may call.
const std::map<std::string, std::vector<std::string>>& facilityPermissions() {
    // Keys and operation names are joined with a dot, so "fs" with "readDir" becomes "fs.readDir";
    // each such entry must appear in the registered list or the coverage check reports it.
    static const std::map<std::string, std::vector<std::string>> table = {
        {"app", {"getVersion", "getName", "getIdentifier", "getBundleType", "getShellVersion"}},
        {"dialog", {"ask", "confirm", "message", "open", "save"}},
        {"event", {"emit", "emitTo", "listen", "unlisten"}},
        {"fs", {"exists", "readDir", "readFile", "readTextFile", "readTextFileLines", "remove", "rename", "writeFile",
                "writeTextFile", "prepareTextTransfer", "finishTextTransfer"}},
        {"opener", {"openUrl", "revealItemInDir"}},
        {"song", {"serve"}},
        {"updater", {"check", "download", "install", "downloadAndInstall"}},
        {"webview", {"getAll", "position", "size", "toggleDevtools"}},
        {"window", {"innerSize", "outerSize", "innerPosition", "outerPosition", "scaleFactor", "currentMonitor",
                    "primaryMonitor", "availableMonitors", "isMaximized", "isMinimized", "isFullscreen",
                    "isFocused", "isVisible", "isDecorated", "isResizable", "title", "toggleMaximize",
                    "setSize"}},
    };
    return table;
}

const std::vector<std::string>& workingCommandNames() {
    // Permitted command names with no dot; the coverage check does not require them to be
    // registered.
    static const std::vector<std::string> names = {
        "write_crash_log",        "write_drift_log",          "initialize_ffmpeg",
        "start_ffmpeg_recording", "stop_ffmpeg_recording",    "check_recording_status",
        "convert_webm_to_mp4",    "update_particles_gpu",
    };
    return names;
}

// A dot marks a facility operation; none of the own command names listed here contains one, so the
// two kinds never overlap.
bool isFacilityOperation(const std::string& name) { return name.find('.') != std::string::npos; }

}  // namespace

const std::vector<std::string>& ownCommandNames() {
    // Built once on the first call; later calls return the same vector.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const RelayCommand& relay : relayCommands()) all.push_back(relay.name);
        const auto& working = workingCommandNames();
        all.insert(all.end(), working.begin(), working.end());
        return all;
    }();
    return names;
}

PermissionTable PermissionTable::forMainWindow() {
    // A set, so a name listed twice is stored once.
    std::set<std::string> allowed(ownCommandNames().begin(), ownCommandNames().end());
    for (const auto& [facility, operations] : facilityPermissions())
        for (const std::string& operation : operations) allowed.insert(facility + "." + operation);
    return PermissionTable(std::move(allowed));
}

bool PermissionTable::allows(const std::string& operation) const { return allowed_.count(operation) > 0; }

std::string PermissionTable::refusal(const std::string& operation) {
    return "Permission denied: " + operation + " is not allowed";
}

std::optional<std::string> checkPermissionsCover(const PermissionTable& permissions,
                                                 const std::vector<std::string>& registered) {
    for (const std::string& name : registered)
        if (!permissions.allows(name)) return "Registered operation missing from the permission table: " + name;
    for (const std::string& name : permissions.allowed()) {
        const bool isRegistered = std::find(registered.begin(), registered.end(), name) != registered.end();
        // Dotless own commands are skipped here, so a command such as write_crash_log passes
        // without an implementation.
        if (isFacilityOperation(name) && !isRegistered) return "Permitted operation has no implementation: " + name;
    }
    return std::nullopt;
}

}  // namespace tq5
