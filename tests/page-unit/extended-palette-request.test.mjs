// Loading a theme's palettes from the palette site: what is asked, which answers are used, and
// every way of falling back to the built-in palettes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadThemePalettes, REQUEST_TIMEOUT_MS } from '../../page/palette/color-hunt-request.js';
import { builtinPaletteEntries } from '../../page/palette/color-hunt-palettes.js';

const SITE = 'https://colorhunt.co';
const json = (value, init = {}) => new Response(JSON.stringify(value), {
  status: 200, headers: { 'content-type': 'application/json' }, ...init,
});

// A fetch that records its calls and answers with `answer(address, options)`.
function fakeFetch(answer) {
  const calls = [];
  const fetchAnswer = async (address, options) => {
    calls.push({ address, options });
    return answer(address, options);
  };
  return { calls, fetchAnswer };
}

const quiet = (t) => t.mock.method(console, 'warn', () => {});

test('a JSON answer of the theme page gives the site\'s palettes', async (t) => {
  quiet(t);
  const { calls, fetchAnswer } = fakeFetch(() => json({ palettes: [{ title: 'Sea', colors: ['00ADB5', 'bogus', '#00ADB5FF'] }] }));
  const result = await loadThemePalettes('retro', { siteAddress: SITE, fetchAnswer });
  assert.deepEqual(result, { entries: [{ hex: '#00ADB5', name: '#00ADB5', palette: 'Sea' }], fromSite: true });
  assert.equal(calls[0].address, 'https://colorhunt.co/palettes/retro');
  assert.match(calls[0].options.headers.Accept, /application\/json/);
  assert.match(calls[0].options.headers.Accept, /text\/html/);
  assert.equal(calls[0].options.credentials, 'omit');
});

test('an HTML answer goes to the page parser; JSON text without a JSON type is still read as JSON', async (t) => {
  quiet(t);
  const parsed = [];
  const parseHtml = (text) => {
    parsed.push(text);
    return { querySelectorAll: () => [] };
  };
  const html = fakeFetch(() => new Response('<div class="item"></div>', { headers: { 'content-type': 'text/html' } }));
  const fromHtml = await loadThemePalettes('pink', { siteAddress: SITE, fetchAnswer: html.fetchAnswer, parseHtml });
  assert.deepEqual(parsed, ['<div class="item"></div>']);
  assert.equal(fromHtml.fromSite, false); // a page without palette cards has no colour

  const untyped = fakeFetch(() => new Response('{"palettes":[{"colors":["#fff"]}]}'));
  const fromText = await loadThemePalettes('pink', { siteAddress: SITE, fetchAnswer: untyped.fetchAnswer, parseHtml });
  assert.deepEqual(fromText.entries.map(({ hex }) => hex), ['#FFFFFF']);
  assert.equal(parsed.length, 1);
});

test('failures, error statuses, unreadable or colourless answers and non-https sites give the built-in palettes', async (t) => {
  const warnings = quiet(t);
  const cases = [
    ['error status', () => json({ palettes: [{ colors: ['#FFFFFF'] }] }, { status: 503 })],
    ['network failure', () => { throw new TypeError('Failed to fetch'); }],
    ['broken JSON', () => new Response('{ "palettes": [', { headers: { 'content-type': 'application/json' } })],
    ['no colour', () => json({ palettes: [{ colors: ['nope'] }] })],
    ['large declared', () => new Response('{}', { headers: { 'content-length': String(3 * 1024 * 1024) } })],
    ['large streamed', () => json({ palettes: [{ colors: ['#ABCDEF'], title: 'x'.repeat(4096) }] })],
  ];
  for (const [label, answer] of cases) {
    const { fetchAnswer } = fakeFetch(answer);
    const result = await loadThemePalettes('neon', { siteAddress: SITE, fetchAnswer, maxBytes: 2048 });
    assert.equal(result.fromSite, false, label);
    assert.deepEqual(result.entries, builtinPaletteEntries('neon'), label);
  }
  const { calls, fetchAnswer } = fakeFetch(() => json({ palettes: [{ colors: ['#FFFFFF'] }] }));
  const insecure = await loadThemePalettes('neon', { siteAddress: 'http://colorhunt.co', fetchAnswer });
  assert.equal(insecure.fromSite, false);
  assert.equal(calls.length, 0);
  assert.equal(warnings.mock.callCount(), cases.length + 1);
  assert.match(warnings.mock.calls[0].arguments[0], /^⚠️ .*status 503/);
});

test('a request without an answer is given up after the timeout', async (t) => {
  quiet(t);
  t.mock.timers.enable({ apis: ['setTimeout'] });
  let aborted = false;
  const { fetchAnswer } = fakeFetch((_address, { signal }) => new Promise((_resolve, reject) => {
    signal.addEventListener('abort', () => {
      aborted = true;
      reject(new DOMException('The operation was aborted.', 'AbortError'));
    });
  }));
  const loading = loadThemePalettes('cool', { siteAddress: SITE, fetchAnswer });
  t.mock.timers.tick(REQUEST_TIMEOUT_MS - 1);
  assert.equal(aborted, false);
  t.mock.timers.tick(1);
  const result = await loading;
  assert.equal(aborted, true);
  assert.equal(result.fromSite, false);
  assert.match(result.reason, /no answer within 8000 ms/);
  assert.equal(result.entries.length, 30 * 4);
});
