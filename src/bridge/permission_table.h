#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tq5 {

// What the page in the main window may call: facility operations ("fs.readTextFile") and the
// system's own commands ("send_ctl_commands"). Everything else is refused.
class PermissionTable {
public:
    static PermissionTable forMainWindow();

    bool allows(const std::string& operation) const;
    const std::set<std::string>& allowed() const { return allowed_; }

    // The refusal text for an operation the table does not allow.
    static std::string refusal(const std::string& operation);

private:
    explicit PermissionTable(std::set<std::string> allowed) : allowed_(std::move(allowed)) {}

    std::set<std::string> allowed_;
};

// Every name of the system's own command interface, including commands whose implementation
// arrives later (they are permitted, and answered as unknown until registered).
const std::vector<std::string>& ownCommandNames();

// Start-up check: every registered operation must be permitted or deliberately left out, and
// every permitted facility operation must be registered. Returns the first inconsistency.
std::optional<std::string> checkPermissionsCover(const PermissionTable& permissions,
                                                 const std::vector<std::string>& registered);

}  // namespace tq5
