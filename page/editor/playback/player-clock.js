// The drawn playhead's time between updates of the player's time. Some audio engines advance
// the player's current time in coarse steps; between two steps the time is carried forward
// with the wall clock and the playback rate, and every new value of the player's time
// re-anchors it, so the player stays the only clock. Free of the DOM.

// How far past its anchor the carried time may run when the player's time stops changing
// (a stall, a buffer underrun): never more than this many seconds of song.
export const MAX_CARRY_SEC = 0.25;

export function createPlayerClock() {
  let anchorTime = null;
  let anchorNowMs = 0;
  return {
    // Forgets the anchor (start, seek, loop jump): the next reading is the player's time itself.
    reset() {
      anchorTime = null;
    },
    // The time to draw at wall-clock `nowMs` (milliseconds), given the player's time and rate.
    read(playerTime, nowMs, rate = 1) {
      if (anchorTime === null || playerTime !== anchorTime) {
        anchorTime = playerTime;
        anchorNowMs = nowMs;
        return playerTime;
      }
      const carried = (Math.max(0, nowMs - anchorNowMs) / 1000) * (Number.isFinite(rate) && rate > 0 ? rate : 1);
      return anchorTime + Math.min(carried, MAX_CARRY_SEC);
    },
  };
}
