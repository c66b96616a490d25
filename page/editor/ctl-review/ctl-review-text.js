// What the CTL review dialog shows, worked out without the DOM: the file text split into its
// header and time-stamped lines of commands, the colour rule of each command (the first rule of
// the table that matches), the legend, the title and the search result texts. Pure.

export const TITLE_PREFIX = 'CTL File Review - Commands = ';
export const SEARCH_PLACEHOLDER = 'Search commands... (e.g., 017, FF0000, RESET)';
export const NO_MATCHES_TEXT = 'No matches';
export const LEGEND_CLOSED_TEXT = '📖 Color Code Legend ▶';
export const LEGEND_OPEN_TEXT = '📖 Color Code Legend ▼';
export const ERROR_PREFIX = 'Error generating CTL review: ';

export const HEADER_STYLE = Object.freeze({ colour: '#888', italic: true });
export const TIME_STAMP_COLOUR = '#aaa';
export const SEARCH_COLOURS = Object.freeze({ none: '#ff4444', some: '#44ff44' });

// How a rule tests a command: `exact` text, `caseless` text in any case, a `pattern`, or a
// function `code` range (the three digits before the hyphen).
/**
 * @typedef {{ exact: string } | { caseless: string } | { pattern: RegExp } | { code: [number, number] } | { any: true }} RuleTest
 * @typedef {{ name: string, test: RuleTest, colour: string, bold?: boolean, colourDigits?: boolean }} CommandRule
 */

/**
 * The colour rules in the order they are tried. `colourDigits`: the code and hyphen take the
 * rule's colour, the six digits are drawn bold in the colour they name.
 * @type {readonly CommandRule[]}
 */
export const COMMAND_RULES = Object.freeze([
  { name: 'reset-word', test: { caseless: 'RESET' }, colour: '#ff4444', bold: true },
  { name: 'fireworks', test: { exact: 'FWC-001' }, colour: '#bb44ff', bold: true },
  { name: 'reset', test: { exact: '099-000' }, colour: '#ff4444', bold: true },
  { name: 'wave-timer', test: { pattern: /^(?:089|090)-/ }, colour: '#ff8800' },
  { name: 'sweep', test: { code: [33, 40] }, colour: '#ffff00' },
  { name: 'lighting', test: { pattern: /^\d{3}-[0-9A-Fa-f]{6}$/ }, colour: '#44ff44', colourDigits: true },
  { name: 'wave', test: { pattern: /^128-/ }, colour: '#ffffff' },
  { name: 'water', test: { code: [1, 99] }, colour: '#4488ff' },
  { name: 'green-timer', test: { code: [640, 669] }, colour: '#ffff00' },
  { name: 'gradient-timer', test: { pattern: /^1\d\d-\d{3,}$/ }, colour: '#ff8800' },
  { name: 'other', test: { any: true }, colour: '#ddd' },
].map((rule) => Object.freeze(rule)));

const RULE_BY_NAME = new Map(COMMAND_RULES.map((rule) => [rule.name, rule]));

const CODE = /^(\d{3})-/;

function ruleMatches(test, command) {
  if ('exact' in test) return command === test.exact;
  if ('caseless' in test) return command.toUpperCase() === test.caseless;
  if ('pattern' in test) return test.pattern.test(command);
  if ('code' in test) {
    const found = CODE.exec(command);
    const code = found === null ? NaN : Number(found[1]);
    return code >= test.code[0] && code <= test.code[1];
  }
  return true;
}

/**
 * The first colour rule that matches a command.
 * @param {string} command
 * @returns {CommandRule}
 */
export function ruleFor(command) {
  for (const rule of COMMAND_RULES) {
    if (ruleMatches(rule.test, command)) return rule;
  }
  return COMMAND_RULES[COMMAND_RULES.length - 1];
}

/**
 * A lighting command's parts: the code with its hyphen, and the six digits as "#RRGGBB".
 * @param {string} command
 * @returns {{ code: string, digits: string, colour: string }}
 */
export function lightingParts(command) {
  const digits = command.slice(4);
  return { code: command.slice(0, 4), digits, colour: `#${digits.toUpperCase()}` };
}

/**
 * The legend: each entry's sample, as parts drawn by a rule (or as a time stamp, or as digits in
 * their own colour), and what it stands for.
 * @typedef {{ text: string, rule?: string, timeStamp?: true, digits?: true }} LegendPart
 * @type {readonly { parts: readonly LegendPart[], meaning: string }[]}
 */
export const LEGEND_ENTRIES = Object.freeze([
  { parts: [{ text: 'RESET', rule: 'reset-word' }], meaning: 'Reset / 099-000' },
  { parts: [{ text: 'FWC-001', rule: 'fireworks' }], meaning: 'Fireworks Sync' },
  { parts: [{ text: '128-XXX', rule: 'wave' }], meaning: 'Wave Commands' },
  { parts: [{ text: '001-099', rule: 'water' }], meaning: 'Water Commands' },
  { parts: [{ text: '089/090', rule: 'wave-timer' }], meaning: 'Wave Timers' },
  { parts: [{ text: '034-018', rule: 'sweep' }], meaning: 'Sweep Controls' },
  { parts: [{ text: '117-127', rule: 'gradient-timer' }], meaning: 'Gradient Timers' },
  { parts: [{ text: '017-', rule: 'lighting' }, { text: 'FF0000', digits: true }], meaning: 'Lighting (Code-Color)' },
  { parts: [{ text: '00:00.0', timeStamp: true }], meaning: 'Timestamps' },
].map((entry) => Object.freeze(entry)));

/**
 * A rule by name.
 * @param {string} name
 * @returns {CommandRule | undefined}
 */
export const ruleNamed = (name) => RULE_BY_NAME.get(name);

/**
 * The file text as { header, lines: [{ time, commands }] }: the first line, then each other
 * non-empty line split at single spaces into its time stamp and commands.
 * @param {string} text
 * @returns {{ header: string, lines: { time: string, commands: string[] }[] }}
 */
export function parseCtlText(text) {
  const all = text.split('\n');
  if (all.length > 0 && all[all.length - 1] === '') all.pop();
  const [header = '', ...rest] = all;
  const lines = [];
  for (const line of rest) {
    if (line === '') continue;
    const pieces = line.split(' ').filter((piece) => piece !== '');
    lines.push({ time: pieces[0] ?? '', commands: pieces.slice(1) });
  }
  return { header, lines };
}

/**
 * The number of commands: one hyphen each. The header is not counted, so a version text with a
 * hyphen in it does not add a command.
 * @param {{ lines: { commands: string[] }[] }} parsed
 * @returns {number}
 */
export function commandCount(parsed) {
  let count = 0;
  for (const line of parsed.lines) {
    for (const command of line.commands) {
      for (let i = command.indexOf('-'); i >= 0; i = command.indexOf('-', i + 1)) count += 1;
    }
  }
  return count;
}

/**
 * The dialog's title for a command count.
 * @param {number} count
 * @returns {string}
 */
export const reviewTitle = (count) => `${TITLE_PREFIX}${count}`;

/**
 * The search text as compared: upper case.
 * @param {string} query
 * @returns {string}
 */
export const searchKey = (query) => query.toUpperCase();

/**
 * The search result for a match count: { text, found }, or null for an empty search.
 * @param {string} query
 * @param {number} count
 * @returns {{ text: string, found: boolean } | null}
 */
export function searchResult(query, count) {
  if (query === '') return null;
  if (count === 0) return { text: NO_MATCHES_TEXT, found: false };
  return { text: `${count} ${count === 1 ? 'match' : 'matches'}`, found: true };
}

/**
 * The legend toggle's text.
 * @param {boolean} open
 * @returns {string}
 */
export const legendToggleText = (open) => (open ? LEGEND_OPEN_TEXT : LEGEND_CLOSED_TEXT);
