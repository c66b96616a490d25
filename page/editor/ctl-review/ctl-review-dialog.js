// The CTL review dialog: the exported file's text, colour-coded, with its command count in the
// title, a search that highlights the commands containing the search text, and a collapsible
// legend. Closes on ✕, a click outside its box and Escape.
//
// The content is built once, from text nodes only (the file text is never read as markup), in
// blocks of lines that the browser lays out only when they scroll into sight, so a file of many
// thousand lines opens quickly; a search compares the commands' texts kept aside and redraws the
// highlight only where it changes, and only near sight (the rest as it scrolls into sight).
import { createModalBox, showModalBackdrop } from '../../ui/modal-box.js';
import { setGridPointerBlocked } from '../grid/grid-pointer.js';
import {
  COMMAND_RULES, HEADER_STYLE, LEGEND_ENTRIES, SEARCH_COLOURS, SEARCH_PLACEHOLDER, TIME_STAMP_COLOUR, commandCount,
  legendToggleText, lightingParts, parseCtlText, reviewTitle, ruleFor, ruleNamed, searchKey, searchResult,
} from './ctl-review-text.js';

export const CTL_REVIEW_ID = 'ctlReviewDialog';
const RULE_STYLE_ID = 'ctlReviewRuleStyles';
const LINES_PER_BLOCK = 200;
const LINE_HEIGHT_PX = 18;
const MATCH_CLASS = 'ctl-match';
const CURRENT_CLASS = 'ctl-current';

const ruleClass = (rule) => `ctl-rule-${rule.name}`;

// The colours of the rules, the header line and the time stamps, from their tables, once.
function installRuleStyles() {
  if (document.getElementById(RULE_STYLE_ID) !== null) return;
  const lines = COMMAND_RULES.map((rule) => `.ctl-review-box .${ruleClass(rule)} { color: ${rule.colour};`
    + `${rule.bold ? ' font-weight: bold;' : ''} }`);
  lines.push(`.ctl-review-box .ctl-header-line { color: ${HEADER_STYLE.colour};${HEADER_STYLE.italic ? ' font-style: italic;' : ''} }`);
  lines.push(`.ctl-review-box .ctl-time { color: ${TIME_STAMP_COLOUR}; }`);
  lines.push(`.ctl-review-box .ctl-result-none { color: ${SEARCH_COLOURS.none}; }`);
  lines.push(`.ctl-review-box .ctl-result-some { color: ${SEARCH_COLOURS.some}; }`);
  const style = document.createElement('style');
  style.id = RULE_STYLE_ID;
  style.textContent = lines.join('\n');
  document.head.appendChild(style);
}

function span(className, text) {
  const element = document.createElement('span');
  element.className = className;
  element.textContent = text;
  return element;
}

// The six digits of a lighting command, bold in the colour they name.
function digitsSpan(digits, colour) {
  const element = span('ctl-hex', digits);
  element.style.color = colour;
  return element;
}

// A command as drawn by its rule. Built once per distinct command and cloned after that.
function commandSpan(command) {
  const rule = ruleFor(command);
  if (!rule.colourDigits) return span(`ctl-cmd ${ruleClass(rule)}`, command);
  const { code, digits, colour } = lightingParts(command);
  const element = span(`ctl-cmd ${ruleClass(rule)}`, code);
  element.appendChild(digitsSpan(digits, colour));
  return element;
}

// ---- the text ------------------------------------------------------------------------------

/**
 * Builds the lines into `target`, in blocks. Answers every command's search key and element, in
 * order, and the blocks with the range of commands each holds.
 * @param {HTMLElement} target
 * @param {{ header: string, lines: { time: string, commands: string[] }[] }} parsed
 */
function buildText(target, parsed) {
  const header = span('ctl-line ctl-header-line', parsed.header);
  target.appendChild(header);
  const templates = new Map();
  const keys = [];
  const elements = [];
  const blocks = [];
  for (let first = 0; first < parsed.lines.length; first += LINES_PER_BLOCK) {
    const block = document.createElement('div');
    block.className = 'ctl-block';
    const last = Math.min(first + LINES_PER_BLOCK, parsed.lines.length);
    block.style.containIntrinsicSize = `auto ${(last - first) * LINE_HEIGHT_PX}px`;
    const firstPiece = elements.length;
    for (let i = first; i < last; i += 1) {
      const { time, commands } = parsed.lines[i];
      const line = document.createElement('div');
      line.className = 'ctl-line';
      line.appendChild(span('ctl-time', time));
      for (const command of commands) {
        let template = templates.get(command);
        if (template === undefined) {
          template = commandSpan(command);
          templates.set(command, template);
        }
        const element = /** @type {HTMLElement} */ (template.cloneNode(true));
        line.append(' ', element);
        keys.push(searchKey(command));
        elements.push(element);
      }
      block.appendChild(line);
    }
    target.appendChild(block);
    blocks.push({ element: block, first: firstPiece, end: elements.length, shownSearch: 0 });
  }
  return { keys, elements, blocks };
}

// ---- search --------------------------------------------------------------------------------

// A search decides at once which commands match and how many; the highlight itself is drawn
// only in the blocks in or near sight, and in each other block when it comes near, so that a
// keystroke costs the same in a file of any length.
function createSearch({ keys, elements, blocks }, scroller, resultElement) {
  const wanted = new Uint8Array(keys.length);
  const shown = new Uint8Array(keys.length);
  const blockOf = new Map(blocks.map((block) => [block.element, block]));
  const nearSight = new Set();
  let searchCount = 0;
  let lastQuery = '';
  let matches = [];
  let current = -1;

  const draw = (block) => {
    if (block.shownSearch === searchCount) return;
    block.shownSearch = searchCount;
    for (let i = block.first; i < block.end; i += 1) {
      if (shown[i] === wanted[i]) continue;
      shown[i] = wanted[i];
      elements[i].classList.toggle(MATCH_CLASS, wanted[i] === 1);
    }
  };

  const observer = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      const block = blockOf.get(entry.target);
      if (entry.isIntersecting) {
        nearSight.add(block);
        draw(block);
      } else {
        nearSight.delete(block);
      }
    }
  }, { root: scroller, rootMargin: '800px 0px' });
  for (const block of blocks) observer.observe(block.element);

  const blockHolding = (piece) => blocks.find((block) => piece >= block.first && piece < block.end);

  const setCurrent = (index) => {
    if (current >= 0) elements[matches[current]]?.classList.remove(CURRENT_CLASS);
    current = index;
    if (current < 0) return;
    const piece = matches[current];
    draw(blockHolding(piece));
    elements[piece].classList.add(CURRENT_CLASS);
    elements[piece].scrollIntoView({ block: 'center' });
  };

  return {
    // Highlights every command whose text contains the query; answers the match count.
    run(query) {
      setCurrent(-1);
      lastQuery = query;
      const key = searchKey(query);
      matches = [];
      for (let i = 0; i < keys.length; i += 1) {
        const hit = key !== '' && keys[i].includes(key);
        wanted[i] = hit ? 1 : 0;
        if (hit) matches.push(i);
      }
      searchCount += 1;
      for (const block of nearSight) draw(block);
      const result = searchResult(query, matches.length);
      resultElement.textContent = result?.text ?? '';
      resultElement.className = `ctl-review-result${result === null ? '' : result.found ? ' ctl-result-some' : ' ctl-result-none'}`;
      return matches.length;
    },
    query: () => lastQuery,
    // Brings the next match into sight.
    next() {
      if (matches.length > 0) setCurrent((current + 1) % matches.length);
    },
    stop() {
      observer.disconnect();
    },
  };
}

// ---- the legend ----------------------------------------------------------------------------

function legendSample(part) {
  if (part.timeStamp) return span('ctl-time', part.text);
  if (part.digits) return digitsSpan(part.text, `#${part.text}`);
  const rule = ruleNamed(part.rule ?? 'other') ?? COMMAND_RULES[COMMAND_RULES.length - 1];
  return span(ruleClass(rule), part.text);
}

function buildLegend() {
  const toggle = document.createElement('button');
  toggle.type = 'button';
  toggle.className = 'ctl-legend-toggle';
  toggle.textContent = legendToggleText(false);
  toggle.setAttribute('aria-expanded', 'false');
  const legend = document.createElement('div');
  legend.className = 'ctl-legend';
  legend.hidden = true;
  for (const entry of LEGEND_ENTRIES) {
    const row = document.createElement('div');
    row.className = 'ctl-legend-entry';
    const sample = document.createElement('span');
    sample.className = 'ctl-legend-sample';
    sample.append(...entry.parts.map(legendSample));
    row.append(sample, span('ctl-legend-meaning', entry.meaning));
    legend.appendChild(row);
  }
  toggle.addEventListener('click', () => {
    legend.hidden = !legend.hidden;
    toggle.textContent = legendToggleText(!legend.hidden);
    toggle.setAttribute('aria-expanded', String(!legend.hidden));
  });
  return { toggle, legend };
}

// ---- the dialog ----------------------------------------------------------------------------

function buildDialog(text, close) {
  const parsed = parseCtlText(text);
  const { backdrop, box } = createModalBox({ id: CTL_REVIEW_ID, boxClass: 'ctl-review-box', title: reviewTitle(commandCount(parsed)) });
  const heading = box.querySelector('h2');
  const head = document.createElement('div');
  head.className = 'ctl-review-head';
  const closeButton = document.createElement('button');
  closeButton.type = 'button';
  closeButton.className = 'ctl-review-close';
  closeButton.textContent = '✕';
  closeButton.setAttribute('aria-label', 'Close');
  closeButton.addEventListener('click', close);
  head.append(heading, closeButton);

  const searchRow = document.createElement('div');
  searchRow.className = 'ctl-review-search';
  const input = document.createElement('input');
  input.type = 'text';
  input.className = 'ctl-review-input';
  input.placeholder = SEARCH_PLACEHOLDER;
  input.spellcheck = false;
  input.autocomplete = 'off';
  const result = span('ctl-review-result', '');
  result.setAttribute('aria-live', 'polite');
  searchRow.append(input, result);

  const { toggle, legend } = buildLegend();
  const content = document.createElement('div');
  content.className = 'ctl-review-text';
  content.tabIndex = 0;
  const search = createSearch(buildText(content, parsed), content, result);
  input.addEventListener('input', () => search.run(input.value));
  input.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    if (input.value !== search.query()) search.run(input.value);
    search.next();
  });

  box.append(head, searchRow, toggle, legend, content);
  // A click outside the box closes the dialog, unless it began inside (a text selection
  // dragged past the box's edge).
  let pressedOnBackdrop = false;
  backdrop.addEventListener('mousedown', (event) => {
    pressedOnBackdrop = event.target === backdrop;
  });
  backdrop.addEventListener('click', (event) => {
    if (event.target === backdrop && pressedOnBackdrop) close();
    pressedOnBackdrop = false;
  });
  return { backdrop, input, search };
}

let closeOpenDialog = null;

/**
 * Whether the review dialog is open; it owns the keyboard then.
 * @returns {boolean}
 */
export function isCtlReviewOpen() {
  return closeOpenDialog !== null;
}

/**
 * Closes the review dialog if it is open.
 */
export function closeCtlReview() {
  closeOpenDialog?.();
}

/**
 * Opens the review dialog on a CTL file's text; an open one is replaced.
 * @param {string} text
 */
export function showCtlReview(text) {
  closeCtlReview();
  installRuleStyles();
  let close = null;
  const { backdrop, input, search } = buildDialog(text, () => close());
  close = showModalBackdrop(backdrop, () => {
    search.stop();
    setGridPointerBlocked(CTL_REVIEW_ID, false);
    if (closeOpenDialog === close) closeOpenDialog = null;
  });
  setGridPointerBlocked(CTL_REVIEW_ID, true);
  closeOpenDialog = close;
  input.focus();
}
