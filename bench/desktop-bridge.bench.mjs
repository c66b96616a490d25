// Bridge round trip in the running desktop shell: invoke send_ctl_commands → native relay →
// "ctl-commands" event → page handler, calls made one after another: median, 99th
// percentile and events lost. The bridge's own figure is taken on the light fireworks zone
// editor page (10,000 calls, then a burst of 10,000 at once); the application page, whose
// simulator animates all the time, is measured over 2,000 calls for comparison, since there
// the window's compositing shares the GUI thread with the bridge. Never fails on a time.
import { DesktopSession } from '../tests/desktop/desktop-session.mjs';

const CALLS = 10000;
const APPLICATION_PAGE_CALLS = 2000;

const measureInPage = (calls, burst) => `(async () => {
  const CALLS = ${calls};
  const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
  let waiting = null;
  const heard = new Set();
  const unlisten = await tq5Shell.listen('ctl-commands', (payload) => {
    heard.add(payload.column);
    if (waiting && waiting.column === payload.column) waiting.done(performance.now());
  });
  const settle = async () => {
    const until = performance.now() + 2000;
    while (heard.size < CALLS && performance.now() < until) await new Promise((r) => setTimeout(r, 10));
  };

  const roundTrips = [];
  for (let column = 0; column < CALLS; column += 1) {
    const started = performance.now();
    const arrived = new Promise((done) => { waiting = { column, done }; });
    await tq5Shell.invoke('send_ctl_commands', { column, commands: ['001-019', '017-FF0000'], timestamp: Date.now() });
    roundTrips.push((await arrived) - started);
  }
  waiting = null;
  await settle();
  roundTrips.sort((a, b) => a - b);
  const figures = {
    median: percentile(roundTrips, 50), p99: percentile(roundTrips, 99), max: roundTrips[CALLS - 1],
    lost: CALLS - heard.size,
  };

  if (${burst}) {
    heard.clear();
    const started = performance.now();
    const calls = [];
    for (let column = 0; column < CALLS; column += 1) {
      calls.push(tq5Shell.invoke('send_ctl_commands', { column, commands: ['001-019'], timestamp: Date.now() }));
    }
    await Promise.all(calls);
    await settle();
    figures.burstMs = performance.now() - started;
    figures.burstLost = CALLS - heard.size;
  }
  await unlisten();
  return figures;
})()`;

const print = (label, calls, f) => {
  console.log(`${label}: ${calls} sequential round trips invoke → event → handler`);
  console.log(`  median ${f.median.toFixed(3)} ms   p99 ${f.p99.toFixed(3)} ms   max ${f.max.toFixed(1)} ms   events lost ${f.lost}`);
  if (f.burstMs !== undefined) {
    console.log(`  burst of ${CALLS} calls at once: ${f.burstMs.toFixed(0)} ms (${(CALLS / (f.burstMs / 1000)).toFixed(0)} calls/s)   events lost ${f.burstLost}`);
  }
};

const session = await DesktopSession.launch();
try {
  await session.waitForLoad();
  print('application page (index.html, simulator running)', APPLICATION_PAGE_CALLS,
    await session.evaluate(measureInPage(APPLICATION_PAGE_CALLS, false)));
  await session.cdp.send('Page.navigate', { url: 'tq5://app/fw-editor.html' });
  await session.waitFor(`location.pathname === '/fw-editor.html' && document.readyState === 'complete'`);
  print('light page (fw-editor.html)', CALLS, await session.evaluate(measureInPage(CALLS, true)));
} finally {
  await session.close();
}
