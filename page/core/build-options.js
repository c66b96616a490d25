// Options fixed when the page is built, not user settings: the diagnostics that cost time on
// every event and are therefore off in the shipped build. A developer turns one on here.
export const BUILD_OPTIONS = Object.freeze({
  // Keep a log of significant events and write it to the crash log file through the shell.
  crashLogging: false,
  // Read the page's memory figures into the status bar this often (ms; 15000 for diagnostics);
  // 0 is off.
  memoryMonitorIntervalMs: 0,
});
