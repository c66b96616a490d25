/*
 * Registers song.serve, which runs on the worker pool and turns the page's chosen path into the
 * address SongAddresses serves it under.
 */
#include "bridge/song_facility.h"

namespace tq5 {

std::vector<Operation> songOperations(SongAddresses& songs) {
    std::vector<ArgSpec> args = {{"path", ArgType::Path}};
    auto serve = [&songs](const Json& args) {
        const auto served = songs.serve(QString::fromStdString(args["path"].get<std::string>()));
        // serve yields either an error text or a SongAddress. The error text becomes the failure
        // message as it stands.
        if (const auto* error = std::get_if<std::string>(&served)) return CommandOutcome::failure(*error);
        const auto& song = std::get<SongAddress>(served);
        return CommandOutcome::success(
            Json{{"url", song.url.toStdString()}, {"name", song.name.toStdString()}, {"size", song.size}});
    };
    return {{"song.serve", std::move(args), RunsOn::WorkerPool, answersAtOnce(std::move(serve))}};
}

}  // namespace tq5
