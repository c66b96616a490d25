// What the CTL review dialog shows: the colour rule of each kind of command (first match wins),
// the command count, the search result texts and the legend.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  COMMAND_RULES, LEGEND_ENTRIES, commandCount, legendToggleText, lightingParts, parseCtlText, reviewTitle, ruleFor,
  searchResult,
} from '../../page/editor/ctl-review/ctl-review-text.js';

test('each command takes the colour of the first rule that matches it', () => {
  const cases = [
    // [command, colour, bold]
    ['RESET', '#ff4444', true], ['reset', '#ff4444', true],
    ['FWC-001', '#bb44ff', true],
    ['099-000', '#ff4444', true],
    ['089-020', '#ff8800', false], ['090-1300', '#ff8800', false],
    ['033-000', '#ffff00', false], ['034-050', '#ffff00', false], ['040-001', '#ffff00', false],
    ['017-FF0000', '#44ff44', false], ['312-0000ff', '#44ff44', false],
    ['128-001', '#ffffff', false],
    ['001-019', '#4488ff', false], ['041-000', '#4488ff', false], ['010-005', '#4488ff', false],
    ['642-010', '#ffff00', false], ['669-001', '#ffff00', false],
    ['118-015', '#ff8800', false], ['401-020', '#ddd', false],
    ['255-000', '#ddd', false], ['217-016', '#ddd', false], ['670-001', '#ddd', false], ['FWC-002', '#ddd', false],
  ];
  for (const [command, colour, bold] of cases) {
    const rule = ruleFor(command);
    assert.deepEqual([rule.colour, Boolean(rule.bold)], [colour, bold], command);
  }
  assert.equal(COMMAND_RULES.length, 11);
  assert.equal(ruleFor('017-FF0000').colourDigits, true);
  assert.deepEqual(lightingParts('017-ff8800'), { code: '017-', digits: 'ff8800', colour: '#FF8800' });
});

test('the file text splits into its header and lines; the title counts the commands', () => {
  const text = 'Created by ZARN Vellicor v3.1.0-beta\n00:00.0 099-000 255-000 017-000000\n00:04.3 001-017\n';
  const parsed = parseCtlText(text);
  assert.equal(parsed.header, 'Created by ZARN Vellicor v3.1.0-beta');
  assert.deepEqual(parsed.lines, [
    { time: '00:00.0', commands: ['099-000', '255-000', '017-000000'] },
    { time: '00:04.3', commands: ['001-017'] },
  ]);
  // One hyphen per command; the version's hyphen is not a command.
  assert.equal(reviewTitle(commandCount(parsed)), 'CTL File Review - Commands = 4');
  assert.equal(commandCount(parseCtlText('Created by ZARN Vellicor v3.1.0\n')), 0);
});

test('search results read "No matches", "1 match" or "N matches"; an empty search shows none', () => {
  assert.equal(searchResult('', 0), null);
  assert.deepEqual(searchResult('zz', 0), { text: 'No matches', found: false });
  assert.deepEqual(searchResult('017', 1), { text: '1 match', found: true });
  assert.deepEqual(searchResult('0', 12), { text: '12 matches', found: true });
});

test('the legend lists its entries in order, toggled by its own line', () => {
  const entries = LEGEND_ENTRIES.map(({ parts, meaning }) => [parts.map((part) => part.text).join(''), meaning]);
  assert.deepEqual(entries, [
    ['RESET', 'Reset / 099-000'], ['FWC-001', 'Fireworks Sync'], ['128-XXX', 'Wave Commands'], ['001-099', 'Water Commands'],
    ['089/090', 'Wave Timers'], ['034-018', 'Sweep Controls'], ['117-127', 'Gradient Timers'],
    ['017-FF0000', 'Lighting (Code-Color)'], ['00:00.0', 'Timestamps'],
  ]);
  assert.equal(legendToggleText(false), '📖 Color Code Legend ▶');
  assert.equal(legendToggleText(true), '📖 Color Code Legend ▼');
});
