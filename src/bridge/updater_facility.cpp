#include "bridge/updater_facility.h"

namespace tq5 {

std::vector<Operation> updaterOperations() {
    std::vector<Operation> operations;
    for (const char* name : {"updater.check", "updater.download", "updater.install", "updater.downloadAndInstall"}) {
        const std::string operation = name;
        operations.push_back({operation, {}, RunsOn::WorkerPool,
                              answersAtOnce([operation](const Json&) {
                                  return CommandOutcome::failure(operation + " is not available in this build");
                              })});
    }
    return operations;
}

}  // namespace tq5
