#include "bridge/app_facility.h"

#include <QtGlobal>

namespace tq5 {
namespace {

Operation constantAnswer(std::string name, Json value) {
    return {std::move(name), {}, RunsOn::WorkerPool,
            answersAtOnce([value = std::move(value)](const Json&) { return CommandOutcome::success(value); })};
}

}  // namespace

std::vector<Operation> appOperations(const AppConfig& config) {
    return {
        constantAnswer("app.getVersion", config.version),
        constantAnswer("app.getName", config.productName),
        constantAnswer("app.getIdentifier", config.identifier),
        // This build is not an installer package, so it has no bundle type.
        constantAnswer("app.getBundleType", nullptr),
        constantAnswer("app.getShellVersion", std::string("Qt ") + qVersion()),
    };
}

}  // namespace tq5
