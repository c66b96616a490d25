// The statistics badge's figures: frames per second, measured over at least a second and
// refreshed at most four times a second, with the live particle count and the spawn rate.

const REFRESH_MS = 250;
const FPS_WINDOW_MS = 1000;

export class FrameStatistics {
  /** @param {number} nowMs */
  constructor(nowMs) {
    this.frames = 0;
    this.lastFpsUpdate = nowMs;
    this.lastRefresh = -Infinity;
    this.fps = 0;
  }

  /**
   * Counts a frame at nowMs. Answers whether the badge is due a refresh; the FPS figure is
   * worked out again when a second or more has passed since its last update.
   * @param {number} nowMs
   * @returns {boolean}
   */
  countFrame(nowMs) {
    this.frames += 1;
    if (nowMs - this.lastRefresh < REFRESH_MS) return false;
    this.lastRefresh = nowMs;
    const elapsed = nowMs - this.lastFpsUpdate;
    if (elapsed >= FPS_WINDOW_MS) {
      this.fps = Math.round((this.frames * 1000) / elapsed);
      this.frames = 0;
      this.lastFpsUpdate = nowMs;
    }
    return true;
  }
}
