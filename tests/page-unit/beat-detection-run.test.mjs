// A beat detection run as the user meets it: the markers it replaces and keeps, the lyric
// notes, and every message, with the page's services as stand-ins.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { seen, resetSeen } from './page-services.mjs';
import { State, Grid, setSongDuration } from '../../page/document/grid-model.js';
import { useService } from '../../page/core/services.js';
import { setNote, noteAt, editableNoteText } from '../../page/document/water-notes.js';
import { BEAT_MESSAGES, clearDetectedMarkers, detectBPMAndPlaceBeats } from '../../page/document/beat-detection-run.js';
import { songSamplesOfChannels } from '../../page/document/song-samples.js';

const RATE = 44100;

// The samples of a song of `seconds` with a click every 0.5 s from 0.5 s on (120 BPM), or silence.
function song(seconds, { silent = false } = {}) {
  const samples = new Float32Array(seconds * RATE);
  if (!silent) {
    for (let beat = 0.5; beat < seconds - 0.1; beat += 0.5) {
      const at = Math.round(beat * RATE);
      for (let i = 0; i < 441; i += 1) samples[at + i] = 0.8 * Math.sin((2 * Math.PI * 1000 * i) / RATE);
    }
  }
  return songSamplesOfChannels([samples], RATE);
}

// Runs the steps at once, as the page does in slices.
const atOnce = async (steps, { signal } = {}) => {
  for (;;) {
    if (signal?.aborted) throw Object.assign(new Error('cancelled'), { name: 'AbortError' });
    const step = await steps.next();
    if (step.done) return step.value;
  }
};
const run = (decoded, method, { band = 'overall', sensitivity = 6, lyrics = '', ...options } = {}) =>
  detectBPMAndPlaceBeats(decoded, method, band, sensitivity, lyrics, { runSteps: atOnce, ...options });

const markers = () => useService('markers').list().map(({ time, type }) => [Number(time.toFixed(3)), type]);

beforeEach(() => {
  setSongDuration(10);
  Grid.build();
  useService('markers').replace([{ time: 0.25, type: 'green' }, { time: 3.3, type: 'orange' }, { time: 4.4, type: 'lrc' }]);
  State.hasUnsavedChanges = false;
  resetSeen();
});

test('without a decoded song nothing runs and the 50 MB message is shown', async () => {
  const result = await run(null, 'energy');
  assert.equal(result.outcome, 'refused');
  assert.deepEqual(seen.alerts, [BEAT_MESSAGES.needsDecoding]);
  assert.equal(markers().length, 3);
});

test('an energy run replaces the beat markers only and reports the count and tempo', async () => {
  const result = await run(song(5), 'energy');
  assert.equal(result.bpm, 120);
  const beats = markers().filter(([, type]) => type === 'orange').map(([time]) => time);
  assert.deepEqual(beats, [0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5]);
  assert.deepEqual(markers().filter(([, type]) => type !== 'orange'), [[0.25, 'green'], [4.4, 'lrc']]);
  assert.deepEqual(seen.alerts, ['Placed 9 beat markers (estimated 120 BPM).']);
  assert.equal(useService('markers').list().find(({ type }) => type === 'orange').bpm, 120);
  assert.equal(State.hasUnsavedChanges, true);
});

test('a silent song: no beats, the earlier beat markers stay', async () => {
  for (const method of ['energy', 'vocal']) {
    resetSeen();
    const result = await run(song(3, { silent: true }), method);
    assert.equal(result.outcome, 'empty');
    assert.deepEqual(seen.alerts, [BEAT_MESSAGES.noBeats]);
    assert.deepEqual(markers(), [[0.25, 'green'], [3.3, 'orange'], [4.4, 'lrc']]);
  }
});

test('a cancelled or failing run changes no marker; a cancelled one says nothing', async () => {
  const controller = new AbortController();
  controller.abort();
  assert.equal((await run(song(3), 'vocal', { signal: controller.signal })).outcome, 'cancelled');
  assert.deepEqual(seen.alerts, []);
  const broken = { ...song(3), chunks: () => { throw new Error('the song could not be read'); } };
  assert.equal((await run(broken, 'energy')).outcome, 'failed');
  assert.deepEqual(seen.alerts, ['Error detecting BPM: the song could not be read']);
  // A song opened while the analysis ran: its result is dropped.
  assert.equal((await run(song(3), 'energy', { isCurrent: () => false })).outcome, 'stale');
  assert.deepEqual(markers(), [[0.25, 'green'], [3.3, 'orange'], [4.4, 'lrc']]);
});

test('a lyrics run: lyric markers and notes at floor(t × 10); beat markers stay; hand notes are kept', async () => {
  setNote(25, 'drop here');
  resetSeen();
  const lyrics = '[ti:Song]\n[00:01.50]Hello\n[00:05.123]three digits\n[00:01.55]same column\n[00:07.00]\n[00:20.00]after the end\n[00:30.00]also after';
  const result = await run(song(10), 'lyrics', { lyrics });
  assert.equal(result.count, 3);
  assert.equal(result.skipped, 2);
  assert.deepEqual(markers(), [[0.25, 'green'], [2.5, 'lrc'], [2.55, 'lrc'], [3.3, 'orange'], [6.123, 'lrc']]);
  assert.equal(useService('markers').list().find(({ type }) => type === 'lrc').text, 'Hello');
  // Stored with the line break after the 30th character every long note gets.
  assert.equal(noteAt(25), 'drop here / Hello / same colum\nn');
  assert.equal(noteAt(61), 'three digits');
  assert.equal(noteAt(44), null, 'the earlier lyric marker had no note; none is made');
  assert.ok(seen.tickRedraws > 0);
  assert.deepEqual(seen.alerts, ['Placed 3 lyric markers from file.\n\n'
    + '2 lyric lines lie past the end of the song (from 0:21.0) and were not placed.']);
  // The same file again adds no second copy of a lyric to a note.
  await run(song(10), 'lyrics', { lyrics });
  assert.equal(editableNoteText(noteAt(25)), 'drop here / Hello / same column');
  assert.equal(markers().filter(([, type]) => type === 'lrc').length, 3);
});

test('a lyrics file without timestamps says so and leaves the markers', async () => {
  const result = await run(song(3), 'lyrics', { lyrics: '[ar:Someone]\njust words\n' });
  assert.equal(result.outcome, 'empty');
  assert.deepEqual(seen.alerts, [BEAT_MESSAGES.noTimestamps]);
  assert.equal(markers().length, 3);
});

test('Clear Markers removes beat and lyric markers, keeps hand markers, and says so', () => {
  assert.equal(clearDetectedMarkers(), 2);
  assert.deepEqual(markers(), [[0.25, 'green']]);
  assert.deepEqual(seen.alerts, ['All beat markers cleared.']);
});
