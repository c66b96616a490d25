// Diagnostics of the page: the page-wide handlers of uncaught errors and unhandled failures
// (always), and the crash logger and memory monitor when the build turns them on. Off, the page
// writes no log and the "Memory:" status item stays hidden.
import { BUILD_OPTIONS } from '../core/build-options.js';
import { createCrashLogger } from '../core/crash-log.js';
import { createMemoryMonitor, DEBUG_MONITOR_DELAY_MS } from '../core/memory-monitor.js';
import { provideService, useService } from '../core/services.js';
import { shellClient } from '../core/shell.js';
import { State } from '../document/state.js';

const MEMORY_LEVELS = ['ok', 'warning', 'critical'];
const heapOf = () => /** @type {any} */ (performance).memory;
const crashLogger = () => useService('crashLogger');

function onPageError(event) {
  const { message, error, filename, lineno, colno } = event;
  console.error('❌ Uncaught error:', message, error?.stack ?? '');
  crashLogger()?.log('ERROR', 'GlobalError', {
    message, error: String(error ?? ''), stack: error?.stack ?? '', filename, lineno, colno,
  });
}

function onUnhandledRejection(event) {
  const { reason } = event;
  console.error('❌ Unhandled failure:', reason);
  crashLogger()?.log('ERROR', 'UnhandledRejection', { reason: String(reason?.message ?? reason), stack: reason?.stack ?? '' });
  event.preventDefault();
}

// The page's start as the crash log records it.
function startDetails() {
  const screenKnown = typeof window.screen !== 'undefined' && window.screen !== null;
  let displayRefreshRate = 'unknown';
  if (screenKnown) displayRefreshRate = window.matchMedia('(min-resolution: 120dpi)').matches ? '120Hz+' : '60Hz';
  return {
    userAgent: navigator.userAgent,
    viewport: `${window.innerWidth}x${window.innerHeight}`,
    displayRefreshRate,
    platform: navigator.platform,
    hardwareConcurrency: navigator.hardwareConcurrency || 'unknown',
  };
}

function installCrashLogger() {
  const logger = createCrashLogger({ shell: shellClient(), heap: heapOf });
  provideService('crashLogger', logger);
  logger.log('APP', 'Started', startDetails());
  console.log('✅ Crash logger initialized');
  return logger;
}

// The status bar's memory item: read every interval while monitoring is on; a click on the
// value switches monitoring and the item together.
function installMemoryMonitor(intervalMs) {
  const item = document.getElementById('memoryMonitorItem');
  const value = document.getElementById('memoryMonitorValue');
  const monitor = createMemoryMonitor({
    readHeap: () => {
      const heap = heapOf();
      return heap ? { used: heap.usedJSHeapSize, limit: heap.jsHeapSizeLimit } : null;
    },
    now: () => Date.now(),
    isPlaying: () => State.isPlaying,
    cleanup: () => {
      globalThis.gc?.();
      return 'none';
    },
    log: (category, action, details) => crashLogger()?.log(category, action, details),
  });
  let timer = null;
  const show = () => {
    const { text, level, tooltip } = monitor.tick();
    value.textContent = text;
    value.title = tooltip;
    value.classList.remove(...MEMORY_LEVELS.map((name) => `memory-${name}`));
    if (level !== null) value.classList.add(`memory-${level}`);
  };
  const setMonitoring = (on) => {
    clearInterval(timer);
    timer = on ? setInterval(show, intervalMs) : null;
    item.hidden = !on;
    if (on) show();
  };
  value.addEventListener('click', () => setMonitoring(timer === null));
  if (globalThis.DEBUG_SIMULATOR === true) setTimeout(() => setMonitoring(true), DEBUG_MONITOR_DELAY_MS);
  window.addEventListener('pagehide', () => clearInterval(timer));
}

// Answers the crash logger when the build turns it on, else null.
export function installDiagnostics() {
  window.addEventListener('error', onPageError);
  window.addEventListener('unhandledrejection', onUnhandledRejection);
  window.addEventListener('pagehide', () => {
    window.removeEventListener('error', onPageError);
    window.removeEventListener('unhandledrejection', onUnhandledRejection);
  });
  const logger = BUILD_OPTIONS.crashLogging ? installCrashLogger() : null;
  if (BUILD_OPTIONS.memoryMonitorIntervalMs > 0) installMemoryMonitor(BUILD_OPTIONS.memoryMonitorIntervalMs);
  return logger;
}
