// Saving and loading the fountain file of a fully populated show, and rendering a column of it.
// The show: every water row and every light row changes every second, the sweep every 10 s, a
// wave range every 30 s, a note every minute, a reset every 5 min. Prints, in Node:
// - save (document + two-space JSON text) and load (parse + check + apply) of 15, 30 and 60
//   minute shows: ms, file size and µs per column, so that linear loading shows as a flat
//   per-column figure (goal for 60 min: under 300 ms each);
// - renderToColumn at column 30,000 of the 60-minute show: the first render after the load
//   (the render index is built up to that column) and later renders (goal under 5 ms).
import { performance } from 'node:perf_hooks';
import { State, Grid, ROWS, CELL_MARK, addMark, cellForEdit, setSongDuration, findRowByLabel } from '../page/document/grid-model.js';
import { generateFountainData, loadFountainData, fountainText } from '../page/document/fountain-data.js';
import { setCurrentAudioFile } from '../page/document/current-song.js';
import { renderToColumn } from '../page/editor/render-to-column.js';
import './lib/headless-services.mjs';
import { median } from './lib/figures.mjs';

globalThis.postMessage = () => {};
const RUNS = 3;
const RENDER_RUNS = 50;

function populate(durationSec) {
  setSongDuration(durationSec);
  Grid.build();
  setCurrentAudioFile('/shows/Bench Song.mp3');
  const columns = State.gridEls[0].length;
  const palette = ['#FF0000', '#00FF00', '#0000FF', '#FFFF00', '#FF00FF', '#00FFFF', '#FFFFFF', '#000000'];
  const cell = cellForEdit;
  const waterRows = ROWS.filter((row) => row.waterCell);
  const lightRows = ROWS.filter((row) => row.category === 'LIGHTS' && row.kind !== 'category-header');
  for (let col = 10; col < columns; col += 10) {
    const second = col / 10;
    for (const row of waterRows) Object.assign(cell(row.index, col), { water: (second + row.index) % 6, text: String((second + row.index) % 6) });
    for (const row of lightRows) {
      const colour = palette[(second + row.index) % palette.length];
      Object.assign(cell(row.index, col), { color: colour, hex: colour.slice(1) });
    }
    if (second % 10 === 0) {
      cell(findRowByLabel('Speed'), col).scSpeed = String(second % 8);
      cell(findRowByLabel('Direction'), col).scDir = second % 20 === 0 ? 'T' : 'O';
      cell(findRowByLabel('Distance'), col).scDist = 'L';
    }
    if (second % 60 === 0) Object.assign(cell(0, col), { text: '✏️', title: `minute ${second / 60}` });
    if (second % 300 === 0) Object.assign(cell(findRowByLabel('Reset Fountain'), col), { text: 'X', fill: '#CB4154' });
  }
  const waveRow = findRowByLabel('Wave');
  for (let start = 300; start + 20 < columns; start += 300) {
    const config = JSON.stringify({
      timer: 2, startCol: start,
      action1: { individual: ['3', '1'], group: null, direction: 'ltr', action: 'wave', pulsate: 0.2 },
      action2: { individual: [], group: null, direction: 'none', action: null, pulsate: 0.2 },
    });
    for (let col = start; col < start + 20; col += 1) {
      Object.assign(cell(waveRow, col), { waveConfig: config, waveStart: start, waveEnd: start + 19 });
      addMark(cell(waveRow, col), CELL_MARK.WAVE_MARKED);
    }
    Object.assign(cell(waveRow, start), { text: 'W', fill: '#005493' });
    addMark(cell(waveRow, start), CELL_MARK.WAVE_START_MARKER);
  }
}


function timeSaveAndLoad(minutes) {
  populate(minutes * 60);
  const columns = State.gridEls[0].length;
  const saves = [];
  const loads = [];
  let text = '';
  for (let run = 0; run < RUNS; run += 1) {
    let started = performance.now();
    text = fountainText(generateFountainData());
    saves.push(performance.now() - started);
    started = performance.now();
    const result = loadFountainData(JSON.parse(text));
    loads.push(performance.now() - started);
    if (!result.ok) throw new Error(result.error);
  }
  const save = median(saves);
  const load = median(loads);
  const perColumn = (ms) => ((ms * 1000) / columns).toFixed(2);
  console.log(`${String(minutes).padStart(2)} min (${columns} columns, ${(Buffer.byteLength(text) / 1e6).toFixed(1)} MB): `
    + `save ${save.toFixed(0)} ms (${perColumn(save)} µs/column), load ${load.toFixed(0)} ms (${perColumn(load)} µs/column)`);
}

console.log(`Fountain file, median of ${RUNS} runs:`);
for (const minutes of [15, 30, 60]) timeSaveAndLoad(minutes);

// The 60-minute show is loaded; its whole command cache has just been dropped.
let started = performance.now();
renderToColumn(30000);
const first = performance.now() - started;
const later = [];
for (let run = 0; run < RENDER_RUNS; run += 1) {
  started = performance.now();
  renderToColumn(30000 - (run % 7));
  later.push(performance.now() - started);
}
console.log(`renderToColumn(30000) of the 60-minute show: first after the load ${first.toFixed(1)} ms (builds the render index), `
  + `then median ${median(later).toFixed(2)} ms over ${RENDER_RUNS} renders`);
process.exit(0);
