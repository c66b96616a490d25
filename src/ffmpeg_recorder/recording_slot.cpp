/*
 * Each method holds the one mutex for a single check or update. reserved_ covers the gap between a
 * start's check and its spawn, and ended_ lets isRecording answer false while the ended process
 * stays held until take.
 */
#include "ffmpeg_recorder/recording_slot.h"

#include <utility>

namespace tq5 {

bool RecordingSlot::reserve() {
    const std::lock_guard lock(mutex_);
    if (reserved_ || process_) return false;
    reserved_ = true;
    return true;
}

void RecordingSlot::release() {
    const std::lock_guard lock(mutex_);
    reserved_ = false;
}

void RecordingSlot::store(FfmpegProcess* process) {
    const std::lock_guard lock(mutex_);
    reserved_ = false;
    process_ = process;
    // A newly stored recording always starts not ended, whatever the previous holder was marked.
    ended_ = false;
}

FfmpegProcess* RecordingSlot::take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(process_, nullptr);
}

void RecordingSlot::markEnded(const FfmpegProcess* process) {
    const std::lock_guard lock(mutex_);
    if (process_ == process) ended_ = true;
}

bool RecordingSlot::isRecording() const {
    const std::lock_guard lock(mutex_);
    return process_ && !ended_;
}

}  // namespace tq5
