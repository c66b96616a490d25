#pragma once

#include <mutex>

namespace tq5 {

class FfmpegProcess;

// The process-wide slot for the one screen recording. A start reserves it when it checks it is
// empty and fills it once FFmpeg runs, so two starts can never both pass the check. The lock is
// held only for one check, store or take, never across a wait or a spawn. The slot does not own
// the process.
class RecordingSlot {
public:
    // Reserves the empty slot; false when a recording holds it or another start has reserved it.
    bool reserve();
    // Gives up a reservation whose start failed.
    void release();
    // Fills the reserved slot with the running recording.
    void store(FfmpegProcess* process);
    // Takes the recording out, leaving the slot empty; null when none is held.
    FfmpegProcess* take();
    // Notes that `process` ended by itself (ignored when the slot no longer holds it).
    void markEnded(const FfmpegProcess* process);
    // Whether the slot holds a recording whose process is still running.
    bool isRecording() const;

private:
    mutable std::mutex mutex_;
    bool reserved_ = false;
    FfmpegProcess* process_ = nullptr;
    bool ended_ = false;
};

}  // namespace tq5
