#!/usr/bin/env node
// tq5-ctl: the fountain's CTL file from a saved show, without the application.
//
//   tq5-ctl export SHOW.fountain [-o OUT.ctl]
//
// Loads the fountain file with the page's own modules into a grid of the file's
// `settings.totalCols` columns and writes the text the application's "Export CTL" writes. The
// output goes beside the show ("SHOW.ctl") unless -o names a file; "-o -" writes to standard
// output. Exit status: 0 written, 1 the show could not be read or the file not written, 2 usage.
import { readFile, rename, rm, writeFile } from 'node:fs/promises';
import { basename, dirname, extname, join } from 'node:path';

export const USAGE = 'Usage: tq5-ctl export SHOW.fountain [-o OUT.ctl]';
// The longest show the exporter takes: ten hours of columns.
const MAX_TOTAL_COLS = 10 * 3600 * 10 + 2;

class UsageError extends Error {}

/**
 * The command line as { show, out }; throws a UsageError when it is not one.
 * @param {string[]} args
 */
export function parseArguments(args) {
  const [command, ...rest] = args;
  if (command !== 'export') throw new UsageError(command === undefined ? 'no command given' : `unknown command "${command}"`);
  let show = null;
  let out = null;
  for (let i = 0; i < rest.length; i += 1) {
    const arg = rest[i];
    if (arg === '-o' || arg === '--output') {
      if (rest[i + 1] === undefined) throw new UsageError(`${arg} needs a file name`);
      out = rest[i + 1];
      i += 1;
    } else if (arg.startsWith('-') && arg !== '-') {
      throw new UsageError(`unknown option "${arg}"`);
    } else if (show === null) {
      show = arg;
    } else {
      throw new UsageError(`more than one show given ("${show}", "${arg}")`);
    }
  }
  if (show === null) throw new UsageError('no show given');
  return { show, out: out ?? join(dirname(show), `${basename(show, extname(show))}.ctl`) };
}

// The page's services the loading modules ask for, as a program without a window has them:
// messages for the user are collected, everything that would be drawn does nothing.
async function installHeadlessPage(messages) {
  const { provideService } = await import('../page/core/services.js');
  const quiet = () => {};
  provideService('dialog', {
    alert: (message) => messages.push(String(message)),
    confirm: async () => false,
    prompt: async () => null,
  });
  provideService('columnRenderer', { renderToColumn: quiet });
  provideService('rowNameMarks', { show: quiet, clear: quiet });
  provideService('ticks', { redraw: quiet });
  provideService('statusBar', { flash: quiet });
  provideService('download', { offer: quiet });
  provideService('undoDialog', { open: quiet });
  provideService('clickDebug', { show: quiet });
  provideService('activeWater', { show: quiet });
  // Markers read from the file are kept, as the marker band keeps them.
  const { createMarkerList } = await import('../page/document/marker-list.js');
  provideService('markers', createMarkerList());
  // The `A` marks of the light groups follow a load as they do in the application.
  const { addCellChangeRefresher } = await import('../page/document/edit-effects.js');
  const { refreshGroupRows } = await import('../page/document/light-painting.js');
  addCellChangeRefresher(refreshGroupRows);
}

function totalColsOf(document) {
  const totalCols = document?.settings?.totalCols;
  if (!Number.isInteger(totalCols) || totalCols < 3 || totalCols > MAX_TOTAL_COLS) {
    throw new Error(`the file's settings.totalCols is ${JSON.stringify(totalCols)}, not a column count from 3 to ${MAX_TOTAL_COLS}`);
  }
  return totalCols;
}

/**
 * The CTL text of a fountain file's text, as the application exports it. Warnings (commands
 * left out, gradients that cannot be written) go to `warn`.
 * @param {string} showText
 * @param {{ warn?: (message: string) => void }} [options]
 * @returns {Promise<string>}
 */
export async function exportShowText(showText, { warn = () => {} } = {}) {
  let document;
  try {
    document = JSON.parse(showText);
  } catch (error) {
    throw new Error(`not a fountain file (${error.message})`);
  }
  const totalCols = totalColsOf(document);
  const messages = [];
  await installHeadlessPage(messages);
  const { State } = await import('../page/document/state.js');
  const { Grid } = await import('../page/document/grid.js');
  const { loadFountainData } = await import('../page/document/fountain-data.js');
  const { generateCTLFile } = await import('../page/document/ctl-export.js');
  State.totalCols = totalCols;
  State.durationSec = Number.isFinite(document.settings.durationSec) ? document.settings.durationSec : (totalCols - 2) / 10;
  Grid.build();
  const loaded = loadFountainData(document);
  await loaded.settled;
  if (!loaded.ok) throw new Error(loaded.error ?? messages.join('\n'));
  return generateCTLFile({ warn });
}

// Written beside the target first and renamed over it, so a failure leaves no half file.
async function writeReplacing(path, text) {
  const temporary = `${path}.${process.pid}.writing`;
  try {
    await writeFile(temporary, text, 'utf8');
    await rename(temporary, path);
  } catch (error) {
    await rm(temporary, { force: true });
    throw error;
  }
}

async function main(args) {
  let options;
  try {
    options = parseArguments(args);
  } catch (error) {
    if (!(error instanceof UsageError)) throw error;
    process.stderr.write(`tq5-ctl: ${error.message}\n${USAGE}\n`);
    return 2;
  }
  const warn = (message) => process.stderr.write(`${message}\n`);
  // Standard output may carry the file itself: what the page's modules log goes with the warnings.
  console.log = (...parts) => console.error(...parts);
  try {
    const text = await exportShowText(await readFile(options.show, 'utf8'), { warn });
    if (options.out === '-') {
      process.stdout.write(text);
    } else {
      await writeReplacing(options.out, text);
      process.stderr.write(`✅ ${options.out}: ${text.split('\n').length - 2} lines of commands\n`);
    }
    return 0;
  } catch (error) {
    process.stderr.write(`❌ tq5-ctl: ${options.show}: ${error?.message ?? error}\n`);
    return 1;
  }
}

// Only when run as a program: importing the module (its tests) starts nothing.
const { realpathSync } = await import('node:fs');
const { fileURLToPath } = await import('node:url');
const invoked = process.argv[1] !== undefined && realpathSync(process.argv[1]) === realpathSync(fileURLToPath(import.meta.url));
if (invoked) process.exitCode = await main(process.argv.slice(2));
