// Painting light cells: command points, the re-commanded colour after an overwrite, the `A`
// marks of the light groups (after painting, undo and a load), the module transition rule, and
// what a save keeps of a group's mark.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { State, findRowByLabel } from '../../page/document/grid-model.js';
import {
  paint, paintPairGroup, updateGroupRows, refreshGroupRows, moduleTransitionRule, cellsTouchedByPaint, colourTooltip,
} from '../../page/document/light-painting.js';
import { editCells } from '../../page/document/cell-edit.js';
import { addCellChangeRefresher } from '../../page/document/edit-effects.js';
import { UndoHistory } from '../../page/document/undo-history.js';
import { generateFountainData, loadFountainData } from '../../page/document/fountain-data.js';
import { generateColumnCommands } from '../../page/document/ctl-generator.js';
import { setCurrentAudioFile } from '../../page/document/current-song.js';
import { newShow, cellAt } from './ctl-fixture.mjs';
import './page-services.mjs';

addCellChangeRefresher(refreshGroupRows);

beforeEach(() => {
  newShow(20);
  setCurrentAudioFile('/music/Song.mp3');
});

const A_LOOK = { text: 'A', fill: '#009051', textColor: '#FFFFFF' };
const looksA = (cell) => cell.text === 'A' && cell.fill === '#009051' && cell.color === undefined && cell.hex === undefined;

// Paints through the edit entry point, as a palette click does.
function paintWithUndo(label, col, colour) {
  const cell = cellAt(label, col);
  const pairs = cellsTouchedByPaint(cell).map((touched, index) => ({
    cell: touched, mutator: index === 0 ? () => paint(cell, colour) : () => true,
  }));
  return editCells('paint', `Paint • ${label}`, pairs);
}

test('a painted cell is a command point with its name, and cells that cannot be painted are refused', () => {
  assert.equal(paint(cellAt('Back Row', 12), '#1f75fe'), true);
  assert.deepEqual(
    (({ color, hex, title }) => ({ color, hex, title }))(cellAt('Back Row', 12)),
    { color: '#1F75FE', hex: '1F75FE', title: 'Blue (#1F75FE)' },
  );
  assert.equal(colourTooltip('#123456'), '#123456', 'a colour without a name is shown alone');
  for (const [label, col] of [['Helix', 12], ['Wave', 12], ['Back Row', 0], ['Reset Fountain', 12], ['LIGHTS', 12]]) {
    const before = { ...cellAt(label, col) };
    assert.equal(paint(cellAt(label, col), '#FF0000'), false, `${label} @ ${col}`);
    assert.deepEqual({ ...cellAt(label, col) }, before, `${label} @ ${col} unchanged`);
  }
  assert.equal(paint(cellAt('Back Row', 13), 'not a colour'), false);
});

test('overwriting a colour re-commands the colour that follows; a warning mark is removed', () => {
  paint(cellAt('Back Row', 10), '#FF0000');
  cellAt('Back Row', 11).visualColor = '#00FF00';
  cellAt('Back Row', 10).text = '⚠️';
  paint(cellAt('Back Row', 10), '#0000FF');
  assert.equal(cellAt('Back Row', 10).text, undefined);
  assert.deepEqual([cellAt('Back Row', 11).color, cellAt('Back Row', 11).hex], ['#00FF00', '00FF00']);
  // Painting the same colour again, or an empty cell, leaves the next cell alone.
  cellAt('Back Row', 21).visualColor = '#00FF00';
  paint(cellAt('Back Row', 20), '#0000FF');
  assert.equal(cellAt('Back Row', 21).hex, undefined);
});

test('a module shows A while a child is lit, and loses it when the child turns black', () => {
  paintWithUndo('Module 3 - Left Side', 40, '#FF0000');
  const group = cellAt('Module 3', 40);
  assert.ok(looksA(group), JSON.stringify(group));
  paintWithUndo('Module 3 - Left Side', 40, '#000000');
  assert.equal(group.text, undefined);
  assert.equal(group.fill, undefined);
});

test('a module with a colour of its own keeps it over lit children; Spout/Helix gives way', () => {
  paint(cellAt('Module 2', 5), '#00FF00');
  paint(cellAt('Module 2 - Right Side', 5), '#FF0000');
  assert.equal(cellAt('Module 2', 5).text, undefined);
  assert.equal(cellAt('Module 2', 5).color, '#00FF00');

  paintPairGroup(cellAt('Spout/Helix', 6), '#00FF00');
  assert.equal(cellAt('Spout/Helix Left', 6).color, '#00FF00');
  assert.equal(cellAt('Spout/Helix Left', 6).hex, undefined, 'children carry the colour without commanding it');
  paint(cellAt('Spout/Helix Right', 6), '#FF0000');
  assert.ok(looksA(cellAt('Spout/Helix', 6)));
});

test('undoing a paint restores the group cell exactly, own colour included', () => {
  paint(cellAt('Peacock Lights', 7), '#000000');
  const before = { ...cellAt('Peacock Lights', 7) };
  paintWithUndo('Light 2', 7, '#FF00FF');
  assert.ok(looksA(cellAt('Peacock Lights', 7)));
  UndoHistory.undo(1);
  assert.deepEqual({ ...cellAt('Peacock Lights', 7) }, before);
  assert.equal(cellAt('Light 2', 7).hex, undefined);
});

test('a change of a child made elsewhere (paste, editing) recomputes its group', () => {
  const child = cellAt('Module 1 - Left Side', 9);
  editCells('paste', 'Paste 1 cell(s)', [{ cell: child, mutator: () => Object.assign(child, { color: '#FF0000', hex: 'FF0000' }) }]);
  assert.ok(looksA(cellAt('Module 1', 9)));
});

test('after a load the A marks of the first 36 columns follow the children, and the group plays its colour', async () => {
  newShow(60);
  const grid = {
    'Module 4': {
      3: { color: '#00FF00', moduleIndicator: 'A' },
      50: { color: '#00FF00', moduleIndicator: 'A' },
    },
  };
  const { ok } = loadFountainData({ version: 'x', timestamp: 'y', audioFile: 'Song', grid, markers: [], notes: {} });
  assert.equal(ok, true);
  assert.equal(cellAt('Module 4', 3).text, undefined, 'no lit child: the mark goes');
  assert.ok(generateColumnCommands(3).some((command) => command.endsWith('00FF00')), 'the group plays its colour');
  assert.equal(cellAt('Module 4', 50).text, 'A', 'beyond the first 36 columns the mark stays as stored');
});

test('a group showing A with only its mark is saved with the mark and comes back with it', async () => {
  paint(cellAt('Module 6 - Left Side', 8), '#FF0000');
  const written = generateFountainData().grid['Module 6'][8];
  assert.deepEqual(written, { visualColor: '#009051', moduleIndicator: 'A' });
  const { grid } = generateFountainData();
  newShow(20);
  assert.equal(loadFountainData({ version: 'x', timestamp: 'y', audioFile: 'Song', grid, markers: [], notes: {} }).ok, true);
  assert.ok(looksA(cellAt('Module 6', 8)));
  assert.ok(!generateColumnCommands(8).some((command) => command.endsWith('009051')), 'the mark is not a colour');
});

test('the module transition rule re-commands the group colour after its children end', () => {
  Object.assign(cellAt('Module 5', 12), { visualColor: '#0000FF' });
  Object.assign(cellAt('Module 7', 12), A_LOOK);
  paint(cellAt('Module 5 - Left Side', 11), '#FF0000');
  paint(cellAt('Module 7 - Left Side', 11), '#FF0000');
  Object.assign(cellAt('Module 7', 12), A_LOOK);
  const changed = moduleTransitionRule(5, 11);
  assert.deepEqual(changed, [cellAt('Module 5', 12)]);
  assert.deepEqual([cellAt('Module 5', 12).color, cellAt('Module 5', 12).hex], ['#0000FF', '0000FF']);
  assert.equal(cellAt('Module 7', 12).hex, undefined, 'a column showing A is left alone');
  updateGroupRows(12);
  assert.equal(State.gridEls[findRowByLabel('Module 7')][12].text, undefined, 'no child lit at 12');
});
