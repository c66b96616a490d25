#pragma once

#include <string>
#include <variant>

namespace tq5 {

struct UpdaterSettings {
    std::string endpoint;   // HTTPS address of the release manifest
    std::string publicKey;  // signature key; empty: installs are not signature-checked
    bool active = true;
    bool dialog = true;
};

// The application's fixed configuration, compiled into the executable.
struct AppConfig {
    std::string productName;
    std::string version;
    std::string identifier;  // also names the per-user application data folder
    std::string description;
    std::string mainWindowLabel;
    std::string mainWindowTitle;
    int mainWindowWidth = 0;  // logical pixels
    int mainWindowHeight = 0;
    std::string entryPage;  // embedded page file the window shows
    UpdaterSettings updater;
};

// Builds and checks the configuration; answers the configuration or the reason it is unusable.
std::variant<AppConfig, std::string> buildAppConfig();

// The checks buildAppConfig applies, for any configuration.
std::variant<AppConfig, std::string> checkAppConfig(AppConfig config);

}  // namespace tq5
