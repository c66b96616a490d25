// Start-up of the desktop executable: process start until the page's load event, and where the
// time goes. The page's navigation timing splits it into
//   shell start   process start → the web view begins loading the page (Qt, the profile, the
//                 web engine and its renderer process);
//   page document the page's HTML fetched from the embedded resources and parsed;
//   page modules  the module graph fetched and run, up to the end of DOMContentLoaded (the
//                 composition root installs every room there);
//   to load event what remains (images, style sheets, the load event's own work).
// Prints medians of several runs with a fresh profile each; never fails on a time.
import { DesktopSession } from '../tests/desktop/desktop-session.mjs';

const RUNS = 5;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The page's own marks, in ms since the epoch, and what its resource timing saw.
const PAGE_TIMING = `(() => {
  const [nav] = performance.getEntriesByType('navigation');
  const resources = performance.getEntriesByType('resource');
  const origin = performance.timeOrigin;
  return {
    navigationStart: origin,
    responseEnd: origin + nav.responseEnd,
    domInteractive: origin + nav.domInteractive,
    contentLoaded: origin + nav.domContentLoadedEventEnd,
    loadEventEnd: origin + nav.loadEventEnd,
    scripts: resources.filter((r) => r.initiatorType === 'script' || r.name.endsWith('.js')).length,
    resources: resources.length,
  };
})()`;

const runs = [];
for (let run = 0; run < RUNS; run += 1) {
  const session = await DesktopSession.launch();
  try {
    const loadedAt = await session.waitForLoad();
    await session.waitFor('performance.getEntriesByType("navigation")[0].loadEventEnd > 0');
    const page = await session.evaluate(PAGE_TIMING);
    runs.push({
      total: loadedAt - session.launchedAt,
      shell: page.navigationStart - session.launchedAt,
      document: page.domInteractive - page.navigationStart,
      modules: page.contentLoaded - page.domInteractive,
      rest: page.loadEventEnd - page.contentLoaded,
      scripts: page.scripts,
      resources: page.resources,
    });
  } finally {
    await session.close();
  }
}

const figure = (name) => median(runs.map((r) => r[name]));
const totals = runs.map((r) => r.total);
console.log(`desktop start-up (process start → page load event), ${RUNS} runs, fresh profile each`);
console.log(`  median ${figure('total').toFixed(0)} ms   min ${Math.min(...totals).toFixed(0)} ms   max ${Math.max(...totals).toFixed(0)} ms   (goal < 1,500 ms)`);
console.log(`  runs: ${totals.map((t) => t.toFixed(0)).join(', ')} ms`);
console.log('  where it goes (medians):');
console.log(`    shell start (Qt, profile, web engine, renderer)   ${figure('shell').toFixed(0)} ms`);
console.log(`    page document fetched and parsed                 ${figure('document').toFixed(0)} ms`);
console.log(`    page modules fetched and run, DOMContentLoaded   ${figure('modules').toFixed(0)} ms   (${figure('scripts')} scripts of ${figure('resources')} resources)`);
console.log(`    to the end of the load event                     ${figure('rest').toFixed(0)} ms`);
