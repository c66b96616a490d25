/*
 * Checks the compiled-in application configuration before anything uses it. checkAppConfig tests
 * the product name, version, identifier, window size, entry page and update endpoint in that order
 * and answers the first failure's message; when every test passes it answers the configuration
 * unchanged. buildAppConfig supplies the fixed values and passes them through the same checks.
 */
#include "app/app_config.h"

#include <regex>

namespace tq5 {
namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
    // A text shorter than the suffix answers false before compare runs, so compare never gets a
    // negative offset.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::variant<AppConfig, std::string> checkAppConfig(AppConfig config) {
    // Both patterns are compiled once, on first call. regex_match needs the whole string to match,
    // so "1.2.3" passes while "1.2" and "1.2.3-rc" fail.
    static const std::regex version(R"(\d+\.\d+\.\d+)");
    // At least two dot-separated labels, each starting with a letter: "a.b" and "com.x-y.z" pass,
    // while "a", "1a.b" and "a..b" fail.
    static const std::regex identifier(R"([A-Za-z][A-Za-z0-9-]*(\.[A-Za-z][A-Za-z0-9-]*)+)");
    if (config.productName.empty()) return std::string("Invalid configuration: the product name is empty");
    if (!std::regex_match(config.version, version))
        return "Invalid configuration: version \"" + config.version + "\" is not MAJOR.MINOR.PATCH";
    if (!std::regex_match(config.identifier, identifier))
        return "Invalid configuration: identifier \"" + config.identifier + "\" is not a reverse domain name";
    if (config.mainWindowWidth <= 0 || config.mainWindowHeight <= 0)
        return std::string("Invalid configuration: the main window has no size");
    if (config.entryPage.empty()) return std::string("Invalid configuration: no entry page");
    const auto& endpoint = config.updater.endpoint;
    // rfind with position 0 tests only the prefix. Both conditions must hold, so a plain-HTTP
    // address ending in the right path is refused too.
    if (endpoint.rfind("https://", 0) != 0 || !endsWith(endpoint, "/update/latest.json"))
        return "Invalid configuration: update endpoint \"" + endpoint + "\" must be HTTPS and end in /update/latest.json";
    return config;
}

std::variant<AppConfig, std::string> buildAppConfig() {
    return checkAppConfig(AppConfig{
        .productName = "TQ5-Desktop",
        .version = "0.80.0",
        .identifier = "com.zarn.tq5desktop",
        .description = "TQ5 Fountain Control Desktop Application",
        .mainWindowLabel = "main",
        .mainWindowTitle = "TQ5-Desktop",
        .mainWindowWidth = 1600,
        .mainWindowHeight = 1080,
        .entryPage = "index.html",
        .updater = {.endpoint = "https://updates.zarn-fountains.com/tq5-desktop/update/latest.json",
                    .publicKey = "",
                    .active = true,
                    .dialog = true},
    });
}

}  // namespace tq5
