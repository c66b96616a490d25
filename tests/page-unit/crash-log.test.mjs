// The crash logger (entries, lines, the 500-entry bound, one write in flight with the rest
// coalesced, quiet failures and no writes without the shell) and the memory monitor's rules.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { MAX_ENTRIES, createCrashLogger, crashLogLine } from '../../page/core/crash-log.js';
import { createMemoryMonitor, memorySizeText } from '../../page/core/memory-monitor.js';

const MIB = 1048576;
const quiet = () => {
  const lines = [];
  return { lines, log: (...args) => lines.push(['log', ...args]), warn: (...args) => lines.push(['warn', ...args]) };
};

// A shell whose write_crash_log calls wait until the test settles them.
function heldShell() {
  const calls = [];
  return {
    calls,
    invoke(command, args) {
      return new Promise((resolve, reject) => calls.push({ command, content: args.content, resolve, reject }));
    },
  };
}
const settle = () => new Promise((done) => { setImmediate(done); });

test('a line has the details as JSON only when there are any, then the memory', () => {
  const at = '2026-01-02T03:04:05.000Z';
  const memory = { usedJS: '12MB', totalJS: '20MB', limit: '4096MB' };
  assert.equal(crashLogLine({ timestamp: at, category: 'APP', action: 'Started', details: {} }), `${at} [APP] Started`);
  assert.equal(crashLogLine({ timestamp: at, category: 'PLAYBACK', action: 'Stop', details: {}, memory }),
    `${at} [PLAYBACK] Stop | Memory: 12MB/4096MB`);
  assert.equal(crashLogLine({ timestamp: at, category: 'FILE', action: 'LoadStart', details: { fileName: 'a' }, memory }),
    `${at} [FILE] LoadStart | {"fileName":"a"} | Memory: 12MB/4096MB`);
});

test('entries carry the time and memory figures; the console line names them', () => {
  const out = quiet();
  const logger = createCrashLogger({
    shell: null, console: out, now: () => new Date(Date.UTC(2026, 0, 2)),
    heap: () => ({ usedJSHeapSize: 12.4 * MIB, totalJSHeapSize: 20 * MIB, jsHeapSizeLimit: 4096 * MIB }),
  });
  logger.log('AUDIO', 'LoadStart', { fileName: 'Song.mp3' });
  assert.deepEqual(logger.entries(), [{
    timestamp: '2026-01-02T00:00:00.000Z', category: 'AUDIO', action: 'LoadStart', details: { fileName: 'Song.mp3' },
    memory: { usedJS: '12MB', totalJS: '20MB', limit: '4096MB' },
  }]);
  assert.deepEqual(out.lines, [['log', '📋 CrashLog [AUDIO] LoadStart [Mem: 12MB/4096MB]', { fileName: 'Song.mp3' }]]);
  logger.clear();
  assert.deepEqual(logger.entries(), []);
  assert.deepEqual(out.lines.at(-1), ['log', '📋 CrashLog cleared']);
});

test('one write at a time: events meanwhile are covered by one more write of the whole log', async () => {
  const shell = heldShell();
  const logger = createCrashLogger({ shell, console: quiet(), now: () => new Date(0) });
  logger.log('APP', 'Started');
  logger.log('PLAYBACK', 'Start', { position: '0s' });
  logger.log('PLAYBACK', 'Stop');
  assert.equal(shell.calls.length, 1, 'one write in flight');
  assert.equal(shell.calls[0].command, 'write_crash_log');
  shell.calls[0].resolve(null);
  await settle();
  assert.equal(shell.calls.length, 2, 'the two later events share one write');
  assert.equal(shell.calls[1].content.split('\n').length, 3);
  shell.calls[1].resolve(null);
  await settle();
  assert.equal(shell.calls.length, 2);
});

test('a failed write only warns, and the next event writes again', async () => {
  const shell = heldShell();
  const out = quiet();
  const logger = createCrashLogger({ shell, console: out, now: () => new Date(0) });
  logger.log('APP', 'Started');
  shell.calls[0].reject('Failed to write crash log: disk full');
  await settle();
  assert.deepEqual(out.lines.at(-1), ['warn', 'Failed to write crash log:', 'Failed to write crash log: disk full']);
  logger.log('PLAYBACK', 'Stop');
  assert.equal(shell.calls.length, 2);
});

test('the 501st entry drops the first; the file then holds 500 lines', async () => {
  const shell = heldShell();
  const logger = createCrashLogger({ shell, console: quiet(), now: () => new Date(0) });
  for (let i = 0; i <= MAX_ENTRIES; i += 1) logger.log('APP', `Event${i}`);
  assert.equal(logger.entries().length, MAX_ENTRIES);
  assert.equal(logger.entries()[0].action, 'Event1');
  shell.calls[0].resolve(null);
  await settle();
  const lines = shell.calls[1].content.split('\n');
  assert.equal(lines.length, MAX_ENTRIES);
  assert.match(lines[0], /\[APP\] Event1$/);
});

test('memory sizes and pressure levels, with the cleanup at most once a minute', () => {
  assert.deepEqual([memorySizeText(512 * 1024), memorySizeText(1.6 * MIB)], ['512KB', '2MB']);
  let used = 0;
  let clock = 0;
  const logged = [];
  const monitor = createMemoryMonitor({
    readHeap: () => ({ used, limit: 100 * MIB }), now: () => clock, isPlaying: () => false,
    cleanup: () => 'none', log: (category, action, details) => logged.push([action, details]),
  });
  // [used MB, text, level, tooltip's first line, actions logged]
  const cases = [
    [50, '50% (50MB)', 'ok', 'Memory usage healthy: 50MB / 100MB', []],
    [75, '75% (75MB)', 'warning', 'Memory pressure elevated: 75MB / 100MB', []],
    [90, '90% (90MB)', 'critical', 'Memory pressure CRITICAL: 90MB / 100MB', ['AutoCleanup', 'CriticalPressure']],
    [90, '90% (90MB)', 'critical', 'Memory pressure CRITICAL: 90MB / 100MB', ['CriticalPressure']],
    [80, '80% (80MB)', 'warning', 'Memory pressure elevated: 80MB / 100MB', ['ElevatedPressure']],
  ];
  for (const [mb, text, level, tooltip, actions] of cases) {
    used = mb * MIB;
    logged.length = 0;
    const shown = monitor.tick();
    assert.deepEqual([shown.text, shown.level, shown.tooltip.split('\n')[0]], [text, level, tooltip], `${mb} MB`);
    assert.deepEqual(logged.map(([action]) => action), actions, `${mb} MB`);
    clock += 15_000;
  }
  assert.deepEqual(logged[0][1], { percentage: 80, avgPercentage: 77 });
  const none = createMemoryMonitor({ readHeap: () => null, now: () => 0, isPlaying: () => false, cleanup: () => 'none', log: null });
  assert.deepEqual(none.tick(), { text: 'N/A', level: null, tooltip: 'Memory API not available in this browser' });
});
