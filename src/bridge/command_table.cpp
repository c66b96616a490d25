/*
 * Holds the registry of page-callable operations in a map keyed by exact name, filled in by add
 * and read through find and names.
 */
#include "bridge/command_table.h"

namespace tq5 {

std::optional<std::string> CommandTable::add(std::vector<Operation> operations) {
    for (Operation& operation : operations) {
        std::string name = operation.name;
        // emplace leaves the existing entry in place; operations added earlier in the same call
        // stay registered when this error is returned.
        if (!operations_.emplace(name, std::move(operation)).second) return "Operation registered twice: " + name;
    }
    return std::nullopt;
}

const Operation* CommandTable::find(const std::string& name) const {
    const auto found = operations_.find(name);
    return found == operations_.end() ? nullptr : &found->second;
}

// The names come out in sorted order because the map is ordered.
std::vector<std::string> CommandTable::names() const {
    std::vector<std::string> result;
    result.reserve(operations_.size());
    for (const auto& entry : operations_) result.push_back(entry.first);
    return result;
}

}  // namespace tq5
