// The memory monitor's rules: the status text of the page's heap use, its pressure level and
// tooltip, the recent percentages, and when pressure is logged or a cleanup is run.

export const DEBUG_MONITOR_DELAY_MS = 5_000;
export const KEPT_READINGS = 10;
export const CRITICAL_PERCENT = 85;
export const ELEVATED_PERCENT = 70;
export const CLEANUP_EVERY_MS = 60_000;
const KIB = 1024;
const MIB = 1048576;

/**
 * A size as whole KB below 1 MiB, else as whole MB.
 * @param {number} bytes
 * @returns {string}
 */
export function memorySizeText(bytes) {
  return bytes < MIB ? `${Math.round(bytes / KIB)}KB` : `${Math.round(bytes / MIB)}MB`;
}

/**
 * @typedef {{ text: string, level: 'ok' | 'warning' | 'critical' | null, tooltip: string }} MemoryDisplay
 */

/**
 * A memory monitor. `readHeap` answers { used, limit } in bytes or null where the engine does
 * not report them; `cleanup` drops what can be rebuilt and answers what it dropped ("none" when
 * nothing); `log` is the crash logger's log or null.
 * @param {{
 *   readHeap: () => ({ used: number, limit: number } | null), now: () => number, isPlaying: () => boolean,
 *   cleanup: () => string, log: ((category: string, action: string, details: object) => void) | null,
 * }} deps
 */
export function createMemoryMonitor({ readHeap, now, isPlaying, cleanup, log }) {
  /** @type {number[]} */
  const percentages = [];
  let lastCleanupAt = -Infinity;

  /** @returns {MemoryDisplay} one reading */
  function tick() {
    const heap = readHeap();
    if (heap === null || !(heap.limit > 0)) return { text: 'N/A', level: null, tooltip: 'Memory API not available in this browser' };
    const percentage = Math.round((heap.used / heap.limit) * 100);
    percentages.push(percentage);
    if (percentages.length > KEPT_READINGS) percentages.shift();
    const used = memorySizeText(heap.used);
    const limit = memorySizeText(heap.limit);
    const text = `${percentage}% (${used})`;
    if (percentage >= CRITICAL_PERCENT) {
      let cleanupPerformed = false;
      if (now() - lastCleanupAt >= CLEANUP_EVERY_MS) {
        lastCleanupAt = now();
        cleanupPerformed = true;
        log?.('MEMORY', 'AutoCleanup', { trigger: 'high_pressure', itemsCleared: cleanup() });
      }
      log?.('MEMORY', 'CriticalPressure', { percentage, used, limit, cleanupPerformed, isPlaying: isPlaying() });
      return { text, level: 'critical', tooltip: `Memory pressure CRITICAL: ${used} / ${limit}\nAutomatic cleanup will trigger` };
    }
    if (percentage >= ELEVATED_PERCENT) {
      const avgPercentage = Math.round(percentages.reduce((sum, p) => sum + p, 0) / percentages.length);
      if (avgPercentage >= ELEVATED_PERCENT) log?.('MEMORY', 'ElevatedPressure', { percentage, avgPercentage });
      return { text, level: 'warning', tooltip: `Memory pressure elevated: ${used} / ${limit}\nConsider saving and reloading` };
    }
    return { text, level: 'ok', tooltip: `Memory usage healthy: ${used} / ${limit}` };
  }

  return { tick, readings: () => [...percentages] };
}
