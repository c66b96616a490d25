// The pure rules of grid editing in the view: the auto-scroll step at the grid area's edges and
// which rows a hover highlights whole.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { edgeScrollStep, EDGE_PX, STEP_PX } from '../../page/editor/editing/edge-scroll.js';
import { rowHighlightKind } from '../../page/editor/editing/hover-highlighters.js';
import { findRowByLabel } from '../../page/document/grid-rows.js';

test('the auto-scroll step: towards each edge within its zone, both axes independently', () => {
  const area = { left: 100, right: 900, top: 200, bottom: 600 };
  const cases = [
    [{ x: 500, y: 400 }, { dx: 0, dy: 0 }],
    [{ x: 100 + EDGE_PX - 1, y: 400 }, { dx: -STEP_PX, dy: 0 }],
    [{ x: 100 + EDGE_PX, y: 400 }, { dx: 0, dy: 0 }],
    [{ x: 900 - EDGE_PX + 1, y: 600 - 10 }, { dx: STEP_PX, dy: STEP_PX }],
    [{ x: 120, y: 210 }, { dx: -STEP_PX, dy: -STEP_PX }],
    [{ x: 500, y: 700 }, { dx: 0, dy: STEP_PX }], // below the area, still towards its bottom
  ];
  for (const [pointer, step] of cases) assert.deepEqual(edgeScrollStep(pointer, area), step, JSON.stringify(pointer));
});

test('a hover highlights whole rows, only the names of green, group and module child rows, and no header', () => {
  const cases = [
    ['Ring 1 -> A', 'row'], ['Speed', 'row'], ['Light 3', 'row'], ['Reset Fountain', 'row'],
    ['Back Row', 'name'], ['Dove Left', 'name'], ['Sweep Controls', 'name'], ['Module 2', 'name'],
    ['Module 2 - Left Side', 'name'], ['WATER | Notes', 'none'], ['LIGHTS', 'none'],
  ];
  for (const [label, kind] of cases) assert.equal(rowHighlightKind(findRowByLabel(label)), kind, label);
});
