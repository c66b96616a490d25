/*
 * Turns a manifest body into the update-check answer. It parses without throwing, requires a
 * non-empty string version, and compares that version with the current one.
 */
#include "updater/release_manifest.h"

#include "updater/version_order.h"

namespace tq5 {

std::variant<Json, std::string> updateAnswer(std::string_view manifestBody, std::string_view currentVersion) {
    Json manifest = Json::parse(manifestBody, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) return std::string("the update manifest is not a JSON record");
    const auto version = manifest.find("version");
    if (version == manifest.end() || !version->is_string() || version->get<std::string>().empty())
        return std::string("the update manifest names no version");
    const std::string offered = version->get<std::string>();
    // nullopt means the version is unreadable and becomes an error. false means no later release,
    // which answers null.
    const auto later = isLaterVersion(offered, currentVersion);
    if (!later) return "the update manifest's version \"" + offered + "\" is not a version number";
    if (!*later) return Json(nullptr);
    return Json{{"version", offered}, {"rawJson", std::move(manifest)}};
}

}  // namespace tq5
