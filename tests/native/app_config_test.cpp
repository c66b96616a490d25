// The fixed configuration and the checks that stop start-up on a broken one.
#include "app/app_config.h"

#include <gtest/gtest.h>

#include <functional>

namespace tq5 {
namespace {

// Uses EXPECT rather than ASSERT because the helper returns a value. If building fails, std::get
// throws bad_variant_access, which gtest records as a failure of the calling test.
AppConfig builtConfig() {
    auto built = buildAppConfig();
    EXPECT_TRUE(std::holds_alternative<AppConfig>(built));
    return std::get<AppConfig>(std::move(built));
}

TEST(AppConfig, CarriesTheProductsFixedSettings) {
    const AppConfig config = builtConfig();
    EXPECT_EQ(config.productName, "TQ5-Desktop");
    EXPECT_EQ(config.version, "0.80.0");
    EXPECT_EQ(config.identifier, "com.zarn.tq5desktop");
    EXPECT_EQ(config.description, "TQ5 Fountain Control Desktop Application");
    EXPECT_EQ(config.mainWindowLabel, "main");
    EXPECT_EQ(config.mainWindowTitle, "TQ5-Desktop");
    EXPECT_EQ(config.mainWindowWidth, 1600);
    EXPECT_EQ(config.mainWindowHeight, 1080);
    EXPECT_EQ(config.entryPage, "index.html");
    EXPECT_TRUE(config.updater.publicKey.empty());
    EXPECT_TRUE(config.updater.active);
    EXPECT_TRUE(config.updater.dialog);
}

TEST(AppConfig, BrokenConfigurationsAreRejectedWithTheReason) {
    // Each case starts from a valid built configuration and breaks one setting, so the exact
    // reason must come from that one check. The two endpoint cases fail separately, one on the
    // scheme (plain HTTP to a non-loopback host) and one on the path.
    const std::vector<std::pair<std::function<void(AppConfig&)>, std::string>> cases = {
        {[](AppConfig& c) { c.updater.endpoint = "http://updates.example.com/update/latest.json"; },
         "Invalid configuration: update endpoint \"http://updates.example.com/update/latest.json\" must be HTTPS and "
         "end in /update/latest.json"},
        {[](AppConfig& c) { c.updater.endpoint = "https://updates.example.com/latest.json"; },
         "Invalid configuration: update endpoint \"https://updates.example.com/latest.json\" must be HTTPS and end in "
         "/update/latest.json"},
        {[](AppConfig& c) { c.version = "0.80"; }, "Invalid configuration: version \"0.80\" is not MAJOR.MINOR.PATCH"},
        {[](AppConfig& c) { c.identifier = "tq5desktop"; },
         "Invalid configuration: identifier \"tq5desktop\" is not a reverse domain name"},
        {[](AppConfig& c) { c.productName.clear(); }, "Invalid configuration: the product name is empty"},
        {[](AppConfig& c) { c.mainWindowHeight = 0; }, "Invalid configuration: the main window has no size"},
        {[](AppConfig& c) { c.entryPage.clear(); }, "Invalid configuration: no entry page"},
    };
    for (const auto& [breakIt, reason] : cases) {
        AppConfig config = builtConfig();
        breakIt(config);
        const auto checked = checkAppConfig(config);
        // ASSERT ends the test at the first case the check accepts, and the streamed reason shows
        // which case it was.
        ASSERT_TRUE(std::holds_alternative<std::string>(checked)) << reason;
        // The reason is compared character for character, including the "Invalid configuration: "
        // prefix.
        EXPECT_EQ(std::get<std::string>(checked), reason);
    }
}

}  // namespace
}  // namespace tq5
