// Stands in for FFmpeg in the recorder's tests. It appends its arguments to the file named by
// TQ5_STUB_LOG (one per line, each run closed by "--end--"), answers "-version" with
// TQ5_STUB_VERSION_EXIT, and otherwise behaves as TQ5_STUB_MODE says:
//   exit      exits at once with TQ5_STUB_EXIT;
//   record    runs until it reads "q" or the file TQ5_STUB_RELEASE appears, then exits with TQ5_STUB_EXIT;
//   deaf      like record, but reads and ignores "q";
//   flood     writes TQ5_STUB_FLOOD bytes to each output stream, then "END" to both, and exits 0.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

std::string setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

int exitCode(const char* name) { return std::stoi(setting(name, "0")); }

void logArguments(int argc, char** argv) {
    const std::string path = setting("TQ5_STUB_LOG", "");
    if (path.empty()) return;
    std::ofstream log(path, std::ios::app);
    for (int index = 1; index < argc; ++index) log << argv[index] << '\n';
    log << "--end--\n";
}

void flood(std::FILE* stream, long bytes) {
    const std::string block(4096, 'x');
    for (long written = 0; written < bytes; written += static_cast<long>(block.size()))
        std::fwrite(block.data(), 1, block.size(), stream);
    std::fputs("END\n", stream);
    std::fflush(stream);
}

[[noreturn]] void runUntilStopped(bool hearsQ) {
    const int code = exitCode("TQ5_STUB_EXIT");
    std::thread([hearsQ, code] {
        std::string line;
        while (std::getline(std::cin, line))
            if (hearsQ && line == "q") std::_Exit(code);
    }).detach();
    const std::filesystem::path release = setting("TQ5_STUB_RELEASE", "");
    for (;;) {
        if (!release.empty() && std::filesystem::exists(release)) std::_Exit(code);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

int main(int argc, char** argv) {
    logArguments(argc, argv);
    for (int index = 1; index < argc; ++index)
        if (std::string(argv[index]) == "-version") return exitCode("TQ5_STUB_VERSION_EXIT");
    const std::string mode = setting("TQ5_STUB_MODE", "exit");
    if (mode == "record" || mode == "deaf") runUntilStopped(mode == "record");
    if (mode == "flood") {
        const long bytes = std::stol(setting("TQ5_STUB_FLOOD", "0"));
        flood(stdout, bytes);
        flood(stderr, bytes);
        return 0;
    }
    return exitCode("TQ5_STUB_EXIT");
}
