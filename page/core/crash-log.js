// The crash logger: significant events with the page's memory figures, kept in a bounded list
// and written whole to the crash log file through the shell after every event. At most one
// write is in flight; events that arrive meanwhile are covered by one more write of the whole
// list when it has finished.

export const MAX_ENTRIES = 500;
const MIB = 1048576;

/**
 * The page's heap figures as whole megabytes, or null where the engine does not report them.
 * @param {{ usedJSHeapSize: number, totalJSHeapSize: number, jsHeapSizeLimit: number } | undefined} heap
 * @returns {{ usedJS: string, totalJS: string, limit: string } | null}
 */
export function memoryFigures(heap) {
  if (!heap || !(heap.jsHeapSizeLimit > 0)) return null;
  const mb = (bytes) => `${Math.round(bytes / MIB)}MB`;
  return { usedJS: mb(heap.usedJSHeapSize), totalJS: mb(heap.totalJSHeapSize), limit: mb(heap.jsHeapSizeLimit) };
}

/**
 * @typedef {{ timestamp: string, category: string, action: string, details: Record<string, unknown>,
 *   memory?: { usedJS: string, totalJS: string, limit: string } }} CrashLogEntry
 */

/**
 * One line of the log file.
 * @param {CrashLogEntry} entry
 * @returns {string}
 */
export function crashLogLine({ timestamp, category, action, details, memory }) {
  let line = `${timestamp} [${category}] ${action}`;
  if (Object.keys(details).length > 0) line += ` | ${JSON.stringify(details)}`;
  if (memory) line += ` | Memory: ${memory.usedJS}/${memory.limit}`;
  return line;
}

/**
 * A crash logger. `shell` is the desktop shell's client (null in a plain browser, where nothing
 * is written); `heap` reads the engine's heap figures; `now` the current time.
 * @param {{
 *   shell: { invoke(command: string, args?: object): Promise<any> } | null,
 *   heap?: () => any, now?: () => Date, console?: Pick<Console, 'log' | 'warn'>,
 * }} options
 */
export function createCrashLogger({ shell, heap = () => undefined, now = () => new Date(), console: out = console }) {
  /** @type {CrashLogEntry[]} */
  let entries = [];
  let writing = false;
  let writeAgain = false;

  async function write() {
    writing = true;
    try {
      do {
        writeAgain = false;
        try {
          await shell.invoke('write_crash_log', { content: entries.map(crashLogLine).join('\n') });
        } catch (error) {
          out.warn('Failed to write crash log:', error);
        }
      } while (writeAgain);
    } finally {
      writing = false;
    }
  }

  const logger = {
    /** Writes the whole log to the file, without waiting; inside the shell only. */
    writeToFile() {
      if (shell === null) return;
      if (writing) writeAgain = true;
      else write();
    },
    /**
     * @param {string} category
     * @param {string} action
     * @param {Record<string, unknown>} [details]
     */
    log(category, action, details = {}) {
      const memory = memoryFigures(heap());
      /** @type {CrashLogEntry} */
      const entry = { timestamp: now().toISOString(), category, action, details };
      if (memory) entry.memory = memory;
      entries.push(entry);
      if (entries.length > MAX_ENTRIES) entries.splice(0, entries.length - MAX_ENTRIES);
      out.log(`📋 CrashLog [${category}] ${action}${memory ? ` [Mem: ${memory.usedJS}/${memory.limit}]` : ''}`, details);
      logger.writeToFile();
    },
    clear() {
      entries = [];
      out.log('📋 CrashLog cleared');
    },
    /** @returns {readonly CrashLogEntry[]} */
    entries: () => entries,
  };
  return logger;
}
