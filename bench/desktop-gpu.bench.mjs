// The GPU particle request from the page of the running desktop application, for 10,000 and
// 100,000 particles: the whole invoke as the page sees it (on a machine without a graphics
// processor it ends in the adapter error, since the application never takes a software
// device), and the same batch with its last record lacking `age`, which the core refuses after
// carrying and reading it: the bridge's share of a round trip. Prints figures; never fails on a time.
import { DesktopSession } from '../tests/desktop/desktop-session.mjs';

const measureInPage = (count, malformed) => `(async () => {
  const particles = Array.from({ length: ${count} }, () => ({
    x: 1000 * Math.random(), y: 600 * Math.random(), vx: 100 * Math.random() - 50, vy: -200 * Math.random(),
    life: 3 * Math.random(), age: 0,
  }));
  if (${malformed}) delete particles[particles.length - 1].age;
  const times = [];
  let outcome = '';
  for (let round = 0; round < 5; round++) {
    const start = performance.now();
    outcome = await tq5Shell.invoke('update_particles_gpu', { particlesData: particles, deltaTime: 0.016, gravity: 800, damping: 0.99 })
      .then((result) => 'answered ' + result.length + ' records', (error) => String(error));
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return { median: times[2], outcome };
})()`;

const session = await DesktopSession.launch();
try {
  await session.waitForLoad();
  for (const count of [10000, 100000]) {
    for (const malformed of [false, true]) {
      const { median, outcome } = await session.evaluate(measureInPage(count, malformed));
      const what = malformed ? 'refused after reading (bridge share)' : 'whole request';
      console.log(`${String(count).padStart(7)} particles, ${what}: median ${median.toFixed(1)} ms — ${outcome.slice(0, 90)}`);
    }
  }
} finally {
  await session.close();
}
