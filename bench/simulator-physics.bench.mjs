// Pure particle physics of the simulator in Node: the module-drop integration step for 10,000
// and 100,000 particles (ns per particle), and a whole engine step of a full fountain.
// Run: node bench/simulator-physics.bench.mjs
import { performance } from 'node:perf_hooks';
import { SimulatorEngine } from '../page/simulator/simulator-engine.js';
import { ModuleJets } from '../page/simulator/module-jets.js';
import { dropsInFlight } from './lib/module-drops.mjs';
import { seededRandom, setRandomSource } from '../page/simulator/formulas.js';

const DT = 1 / 60;
const random = seededRandom(7);
setRandomSource(random);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function benchIntegration(count) {
  const jets = new ModuleJets(dropsInFlight(count, random));
  const rounds = [];
  for (let round = 0; round < 15; round++) {
    const steps = 20;
    const start = performance.now();
    for (let s = 0; s < steps; s++) jets.integrate(DT);
    rounds.push(((performance.now() - start) * 1e6) / (steps * count));
  }
  return median(rounds.slice(3));
}

function benchFullFountain() {
  let now = 0;
  const engine = new SimulatorEngine({ clock: () => now });
  engine.resize();
  for (const id of ['r1o', 'r1e', 'r3o', 'r3e', 'r4o', 'r4e', 'r5o', 'r5e', 'swOdd', 'swEven', 'candOdd', 'candEven']) {
    engine.controls.set(id, 5);
  }
  engine.controls.set('swMode', 'long');
  for (let f = 0; f < 240; f++) engine.step(DT, (now += DT));
  const times = [];
  let alive = 0;
  for (let f = 0; f < 600; f++) {
    const start = performance.now();
    engine.step(DT, (now += DT));
    times.push(performance.now() - start);
    alive += engine.totalParticles();
  }
  return { medianMs: median(times), alive: Math.round(alive / 600) };
}

for (const count of [10_000, 100_000]) {
  console.log(`module-drop integration, ${count.toLocaleString('en')} particles: ${benchIntegration(count).toFixed(2)} ns/particle`);
}
const full = benchFullFountain();
console.log(`engine step, every ring, sweep and candelabra at level 5: median ${full.medianMs.toFixed(3)} ms, ${full.alive} particles alive`);
