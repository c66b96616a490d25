// The marker list: time order, previous/next, families, Shift+B, the default colour and the
// tooltips; and where a pointer puts a marker on the band.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  createMarkerList, markerTitle, defaultColourOf, nextDefaultColour, familyOf, MARKER_FAMILY,
} from '../../page/document/marker-list.js';
import { timeFromBand, draggedLeft, timeOfLeft, markerLeft } from '../../page/editor/markers/marker-geometry.js';

const times = (list) => list.list().map(({ time }) => time);
const kinds = (list) => list.list().map(({ type }) => type);

test('markers stay in time order through adds, moves and a loaded list; times are never below 0', () => {
  const list = createMarkerList();
  const b = list.add({ time: 2 });
  list.add({ time: 1, type: 'red' });
  list.add({ time: -3, type: 'yellow' });
  list.addMany([{ time: 1.5, type: 'orange', bpm: 120 }, { time: 0.5, type: 'lrc', text: 'Hi' }]);
  assert.deepEqual(times(list), [0, 0.5, 1, 1.5, 2]);
  assert.equal(list.list()[4].type, 'green');
  list.move(b.id, 0.25);
  assert.deepEqual(times(list), [0, 0.25, 0.5, 1, 1.5]);
  assert.equal(list.move(999, 1), null);
  list.replace([{ time: 3, type: 'red' }, { time: 1 }, { time: 2, type: 'blue' }]);
  assert.deepEqual(times(list), [1, 2, 3]);
  assert.deepEqual(kinds(list), ['green', 'blue', 'red']);
  assert.deepEqual(list.between(1.5, 3).map(({ time }) => time), [2, 3]);
  assert.deepEqual(list.between(0, 1).map(({ time }) => time), [1]);
  assert.deepEqual(list.between(3.1, 9), []);
});

test('previous and next marker skip the marker at the current time', () => {
  const list = createMarkerList();
  list.addMany([{ time: 1 }, { time: 2 }, { time: 3 }]);
  const cases = [
    [2, -1, 1], [2, 1, 3], [2.0000005, -1, 1], [2.0000005, 1, 3], [2.5, -1, 2], [0.5, -1, null], [3, 1, null], [0, 1, 1],
  ];
  for (const [t, direction, expected] of cases) assert.equal(list.nearestPrevNext(t, direction), expected, `${t} ${direction}`);
});

test('families: removing beats leaves hand and lyric markers; Shift+B hides and shows beats and lyrics only', () => {
  const list = createMarkerList();
  list.addMany([{ time: 1, type: 'green' }, { time: 2, type: 'orange' }, { time: 3, type: 'lrc' }, { time: 4, type: 'orange' }]);
  assert.equal(list.toggleDetectedHidden(), true);
  assert.deepEqual(list.list().map(({ hidden }) => hidden === true), [false, true, true, true]);
  assert.equal(list.toggleDetectedHidden(), false);
  assert.deepEqual(list.list().map(({ hidden }) => hidden === true), [false, false, false, false]);
  assert.equal(list.removeFamilies([MARKER_FAMILY.BEAT]), 2);
  assert.deepEqual(kinds(list), ['green', 'lrc']);
  assert.equal(list.removeFamilies([MARKER_FAMILY.BEAT, MARKER_FAMILY.LYRIC]), 1);
  assert.equal(createMarkerList().toggleDetectedHidden(), false);
  assert.deepEqual(['green', 'yellow', 'red', 'orange', 'lrc', 'blue'].map(familyOf), ['hand', 'hand', 'hand', 'beat', 'lyric', 'hand']);
});

test('the default colour: stored green, yellow or red, anything else green; Shift+press walks it on', () => {
  assert.deepEqual(['green', 'yellow', 'red', 'orange', null, 'RED'].map(defaultColourOf), ['green', 'yellow', 'red', 'green', 'green', 'green']);
  assert.deepEqual(['green', 'yellow', 'red', 'junk'].map(nextDefaultColour), ['yellow', 'red', 'green', 'yellow']);
});

test('tooltips', () => {
  assert.equal(markerTitle({ time: 1.97, type: 'green' }), 'Marker @ 0:02.0');
  assert.equal(markerTitle({ time: 65.3, type: 'red' }), 'Marker @ 1:05.3');
  assert.equal(markerTitle({ time: 0.5, type: 'orange', bpm: 120 }), 'Beat @ 0:00.5 (120 BPM)');
  assert.equal(markerTitle({ time: 63.5, type: 'lrc', text: 'Hello' }), 'Lyric @ 1:03.5: Hello');
  // Read from a file, beat and lyric markers have neither tempo nor text.
  assert.equal(markerTitle({ time: 0.5, type: 'orange' }), 'Beat @ 0:00.5');
  assert.equal(markerTitle({ time: 0.5, type: 'lrc' }), 'Lyric @ 0:00.5');
});

test('band geometry: the time under a pointer, and a dragged marker kept on the waveform', () => {
  assert.equal(timeFromBand({ scrollLeft: 0 }, 340), 1);
  assert.equal(timeFromBand({ scrollLeft: 400 }, 140), 2);
  assert.equal(timeFromBand({ scrollLeft: 0 }, 40), 0);
  assert.equal(markerLeft(1.5), 440);
  // A 10 s song: the waveform spans 140 … 2140 px of the strip.
  assert.equal(draggedLeft(440, -1000, 0, 10), 140);
  assert.equal(timeOfLeft(draggedLeft(440, -1000, 0, 10)), 0);
  assert.equal(draggedLeft(440, 100, 60, 10), 600);
  assert.equal(draggedLeft(440, 5000, 0, 10), 2140);
  assert.equal(timeOfLeft(600), 2.3);
});
