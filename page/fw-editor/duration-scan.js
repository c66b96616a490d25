// The true length of an audio file. A player's first duration can be an estimate (a
// variable-rate MP3 without an index), so the player is sent far past the end to make it scan
// the whole file, and the length is taken once its reports have settled. Works on any player
// with the media element's events, duration and currentTime.

export const FAR_PAST_END_SEC = 1e10;
export const SETTLE_MS = 500;
export const SCAN_LIMIT_MS = 8000;

const usable = (duration) => Number.isFinite(duration) && duration > 0;

/**
 * Loads `url` into `player` and resolves with { durationSec, error }: the duration standing
 * 500 ms after the last finite, positive report; on a player error at once the player's
 * duration (or 0) and the error's message; after 8 s at the latest the player's duration
 * (or 0). The player is then back at 0 s.
 * @param {HTMLMediaElement} player
 * @param {string} url
 * @returns {Promise<{ durationSec: number, error: string | null }>}
 */
export function scanTrueDuration(player, url) {
  return new Promise((resolve) => {
    let settle = null;
    let limit = null;
    const current = () => (usable(player.duration) ? player.duration : 0);
    const finish = (error) => {
      clearTimeout(settle);
      clearTimeout(limit);
      player.removeEventListener('durationchange', onDuration);
      player.removeEventListener('loadedmetadata', onMetadata);
      player.removeEventListener('error', onError);
      const durationSec = current();
      player.currentTime = 0;
      resolve({ durationSec, error });
    };
    const restartWait = () => {
      if (!usable(player.duration)) return;
      clearTimeout(settle);
      settle = setTimeout(() => finish(null), SETTLE_MS);
    };
    const onDuration = () => restartWait();
    const onMetadata = () => {
      player.currentTime = FAR_PAST_END_SEC;
      restartWait();
    };
    const onError = () => finish(player.error?.message || 'the player could not load the file');
    limit = setTimeout(() => finish(null), SCAN_LIMIT_MS);
    player.addEventListener('durationchange', onDuration);
    player.addEventListener('loadedmetadata', onMetadata);
    player.addEventListener('error', onError);
    player.src = url;
  });
}
