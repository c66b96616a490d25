// The page's side of the GPU particle path against the page's own step, for 10,000 and 100,000
// module drops: the page step (ModuleJets.integrate), and what one GPU round trip costs the page
// itself (building the records, the argument text, reading the result text back and applying
// it). The native side is bench_gpu_compute. Prints figures; never fails on a time.
// Run: node bench/gpu-path.bench.mjs
import { performance } from 'node:perf_hooks';
import { ModuleJets } from '../page/simulator/module-jets.js';
import { dropsInFlight } from './lib/module-drops.mjs';
import { seededRandom, setRandomSource } from '../page/simulator/formulas.js';

const DT = 1 / 60;
const random = seededRandom(11);
setRandomSource(random);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function time(work, rounds = 15) {
  const times = [];
  for (let round = 0; round < rounds; round++) {
    const start = performance.now();
    work();
    times.push(performance.now() - start);
  }
  return median(times);
}

for (const count of [10000, 100000]) {
  const jets = new ModuleJets(dropsInFlight(count, random));
  const pageStep = time(() => jets.integrate(DT));
  const { x, y, vx, vy } = jets.pool;
  let resultText = '';
  const send = time(() => {
    const records = new Array(count);
    for (let i = 0; i < count; i++) records[i] = { x: x[i], y: y[i], vx: vx[i], vy: vy[i], life: 10, age: 0 };
    resultText = JSON.stringify({ particlesData: records, deltaTime: DT, gravity: 1800, damping: 1 });
  });
  const receive = time(() => jets.applyStep(JSON.parse(resultText).particlesData));
  console.log(`${String(count).padStart(7)} drops: page step ${pageStep.toFixed(2)} ms; page side of a GPU round trip `
    + `${(send + receive).toFixed(2)} ms (records + argument text ${send.toFixed(2)} ms, result text read + applied ${receive.toFixed(2)} ms)`);
}
