// Start-up of the desktop executable: process start until the page's load event.
// Prints the median of several runs; never fails on a time.
import { DesktopSession } from '../tests/desktop/desktop-session.mjs';

const RUNS = 5;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const times = [];
for (let run = 0; run < RUNS; run += 1) {
  const session = await DesktopSession.launch();
  try {
    const loadedAt = await session.waitForLoad();
    times.push(loadedAt - session.launchedAt);
  } finally {
    await session.close();
  }
}

console.log(`desktop start-up (process start → page load event), ${RUNS} runs, fresh profile each`);
console.log(`  median ${median(times).toFixed(0)} ms   min ${Math.min(...times).toFixed(0)} ms   max ${Math.max(...times).toFixed(0)} ms`);
console.log(`  runs: ${times.map((t) => t.toFixed(0)).join(', ')} ms`);
