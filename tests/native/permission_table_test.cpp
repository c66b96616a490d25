// The main window's permission table, and the dispatcher refusing what it does not allow.
#include "bridge/command_table.h"
#include "bridge/dispatcher.h"
#include "bridge/permission_table.h"
#include "bridge/relay_commands.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tq5 {
namespace {

TEST(PermissionTable, AllowsExactlyTheListedOperations) {
    const PermissionTable table = PermissionTable::forMainWindow();
    // Matching is exact and case-sensitive, so FS.readTextFile and fs.readtextfile are refused. A
    // bare prefix such as fs., or an empty name, matches nothing.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"fs.exists", true},          {"fs.readDir", true},           {"fs.readFile", true},
        {"fs.readTextFile", true},    {"fs.readTextFileLines", true}, {"fs.remove", true},
        {"fs.writeFile", true},       {"fs.writeTextFile", true},     {"fs.copyFile", false},
        {"fs.mkdir", false},          {"fs.rename", true},            {"fs.truncate", false},
        {"dialog.ask", true},         {"dialog.confirm", true},       {"dialog.message", true},
        {"dialog.open", true},        {"dialog.save", true},          {"opener.openUrl", true},
        {"opener.revealItemInDir", true}, {"opener.openPath", false}, {"shell.execute", false},
        {"http.fetch", false},        {"app.getVersion", true},       {"app.getIdentifier", true},
        {"app.getShellVersion", true}, {"app.setTheme", false},       {"app.hide", false},
        {"event.emit", true},         {"event.emitTo", true},         {"event.listen", true},
        {"event.unlisten", true},     {"updater.check", true},        {"updater.downloadAndInstall", true},
        {"window.innerSize", true},   {"window.isMaximized", true},   {"window.title", true},
        {"window.toggleMaximize", true}, {"window.setSize", true},    {"window.setTitle", false},
        {"window.close", false},      {"window.destroy", false},      {"window.setPosition", false},
        {"webview.getAll", true},     {"webview.toggleDevtools", true}, {"webview.navigate", false},
        {"send_ctl_commands", true},  {"send_reset_animation", true}, {"write_crash_log", true},
        {"update_particles_gpu", true}, {"FS.readTextFile", false},   {"fs.readtextfile", false},
        {"fs.", false},               {"", false},                    {"process.exit", false},
    };
    for (const auto& [operation, allowed] : cases) EXPECT_EQ(table.allows(operation), allowed) << operation;
}

TEST(PermissionTable, EveryOwnCommandIsAllowed) {
    const PermissionTable table = PermissionTable::forMainWindow();
    // Pins the number of own commands at 19, so adding or removing one fails here until the count
    // and the table are brought in line.
    ASSERT_EQ(ownCommandNames().size(), 19u);
    for (const std::string& name : ownCommandNames()) EXPECT_TRUE(table.allows(name)) << name;
}

TEST(PermissionTable, CoverageCheckFindsUnpermittedAndUnimplementedOperations) {
    const PermissionTable table = PermissionTable::forMainWindow();
    std::vector<std::string> everyFacilityOperation;
    // Facility operations are the names that contain a dot. Own commands such as write_crash_log
    // have none and are left out.
    for (const std::string& name : table.allowed())
        if (name.find('.') != std::string::npos) everyFacilityOperation.push_back(name);

    // The table checked against exactly its own dotted entries has no gap, so no message comes
    // back.
    EXPECT_FALSE(checkPermissionsCover(table, everyFacilityOperation));

    auto withExtra = everyFacilityOperation;
    // An implemented operation that the table does not list is reported by name.
    withExtra.push_back("fs.copyFile");
    EXPECT_EQ(checkPermissionsCover(table, withExtra),
              std::optional<std::string>("Registered operation missing from the permission table: fs.copyFile"));

    auto withoutOne = everyFacilityOperation;
    // A listed operation with no implementation is also reported. The two message texts tell which
    // way the mismatch goes.
    std::erase(withoutOne, "dialog.save");
    EXPECT_EQ(checkPermissionsCover(table, withoutOne),
              std::optional<std::string>("Permitted operation has no implementation: dialog.save"));
}

TEST(PermissionTable, DispatcherRefusesOperationsOutsideTheTableBeforeRunningThem) {
    const PermissionTable table = PermissionTable::forMainWindow();
    int runs = 0;
    CommandTable commands;
    // A registered operation the table does not permit is refused like an unregistered one.
    const auto counting = answersAtOnce([&runs](const Json&) { ++runs; return CommandOutcome::success(); });
    ASSERT_FALSE(commands.add({{"fs.copyFile", {}, RunsOn::WorkerPool, counting},
                               {"fs.exists", {}, RunsOn::WorkerPool, counting}}));
    QObject guiContext;
    Dispatcher dispatcher(commands, table, guiContext);

    // fs.copyFile is registered but not permitted, while fs.mkdir and shell.execute are not
    // registered at all. All three get the same permission error, so the permission check comes
    // before the lookup.
    for (const std::string name : {"fs.copyFile", "fs.mkdir", "shell.execute"}) {
        const CommandOutcome outcome = testing::dispatchAndWait(dispatcher, name, "{}");
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error(), "Permission denied: " + name + " is not allowed");
    }
    // No refused call reached the handler.
    EXPECT_EQ(runs, 0);
    // The permitted fs.exists runs the same handler exactly once, which shows the counter does
    // count.
    EXPECT_TRUE(testing::dispatchAndWait(dispatcher, "fs.exists", "{}").ok());
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace tq5
