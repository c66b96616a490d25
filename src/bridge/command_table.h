#pragma once

#include "bridge/operation.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tq5 {

// Every operation the page can invoke, by exact (case-sensitive) name.
class CommandTable {
public:
    // Adds operations; returns the error text when a name is already taken.
    std::optional<std::string> add(std::vector<Operation> operations);
    const Operation* find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Operation> operations_;
};

}  // namespace tq5
