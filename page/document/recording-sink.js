// Writes a recording to a file as its pieces arrive, so a long recording is not held in memory:
// every piece is appended, in order, to a partial file beside the target, and the finished
// partial file is renamed to the target. When a write fails the pieces that follow are kept in
// memory instead, so that nothing recorded is lost and the whole can still be saved elsewhere.
import { base64Of, bytesOfBase64 } from '../core/base64.js';
import { PARTIAL_SUFFIX } from './recording-file.js';

export const NOTHING_RECORDED = 'nothing was recorded';

const errorText = (error) => String(error?.message ?? error);

/**
 * A recording's file being written through the shell.
 * @param {{ invoke(command: string, args?: object): Promise<any> }} shell
 * @param {string} targetPath
 */
export function createRecordingSink(shell, targetPath) {
  const partialPath = `${targetPath}${PARTIAL_SUFFIX}`;
  /** @type {Blob[]} pieces that could not be written */
  const kept = [];
  let written = 0;
  let writtenBytes = 0;
  let failure = null;
  let queue = Promise.resolve();

  async function write(piece) {
    if (failure === null) {
      try {
        const bytes = new Uint8Array(await piece.arrayBuffer());
        await shell.invoke('fs.writeFile', { path: partialPath, data: base64Of(bytes), append: written > 0 });
        written += 1;
        writtenBytes += bytes.length;
        return;
      } catch (error) {
        failure = errorText(error);
      }
    }
    kept.push(piece);
  }

  return {
    targetPath,
    partialPath,
    /**
     * Queues one piece; pieces are written in the order they are given.
     * @param {Blob} piece
     */
    append(piece) {
      queue = queue.then(() => write(piece));
    },
    /**
     * Waits for every queued piece and renames the partial file to the target.
     * @returns {Promise<{ ok: true } | { ok: false, error: string }>}
     */
    async finish() {
      await queue;
      if (failure === null && written === 0) failure = NOTHING_RECORDED;
      if (failure === null) {
        try {
          await shell.invoke('fs.rename', { path: partialPath, newPath: targetPath });
        } catch (error) {
          failure = errorText(error);
        }
      }
      return failure === null ? { ok: true } : { ok: false, error: failure };
    },
    /**
     * The whole recording after a failure: what reached the partial file, then what was kept.
     * @param {string} type
     * @returns {Promise<Blob>}
     */
    async recorded(type) {
      await queue;
      const parts = [];
      // A write that failed half way may have left part of its piece; that piece is kept whole.
      if (written > 0) parts.push(bytesOfBase64(await shell.invoke('fs.readFile', { path: partialPath })).subarray(0, writtenBytes));
      return new Blob([...parts, ...kept], { type });
    },
    /** Removes the partial file, if any was written. */
    async discard() {
      await queue;
      if (written > 0) await shell.invoke('fs.remove', { path: partialPath }).catch(() => {});
    },
  };
}

/**
 * Writes a whole recording to `path` through a sink, in slices, so no single message carries
 * the whole file.
 * @param {{ invoke(command: string, args?: object): Promise<any> }} shell
 * @param {string} path
 * @param {Blob} recording
 * @param {number} [sliceBytes]
 * @returns {Promise<{ ok: true } | { ok: false, error: string }>}
 */
export async function writeRecordingTo(shell, path, recording, sliceBytes = 4 * 1024 * 1024) {
  const sink = createRecordingSink(shell, path);
  for (let at = 0; at < recording.size; at += sliceBytes) sink.append(recording.slice(at, at + sliceBytes));
  const outcome = await sink.finish();
  if (!outcome.ok) await sink.discard();
  return outcome;
}
