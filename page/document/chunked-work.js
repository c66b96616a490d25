// Long work cut into slices so the page stays responsive: a generator does the work step by
// step, yielding its progress; the runner takes steps until a slice's time is used up, reports
// the progress, lets the page run (timers, input, drawing) and goes on. A run can be cancelled
// between slices through an AbortSignal.

export const SLICE_MS = 12;

// The next task of the event loop. A message comes back at once, where a chain of zero timers
// would be held back to 4 ms each; input and drawing still get their turn between tasks.
/** @returns {Promise<void>} */
function nextTask() {
  if (typeof MessageChannel !== 'function') return new Promise((resolve) => { setTimeout(resolve, 0); });
  return new Promise(/** @param {(value?: void) => void} resolve */ (resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

/**
 * Whether an error is the cancellation of a run.
 * @param {unknown} error
 * @returns {boolean}
 */
export const isAbort = (error) => /** @type {any} */ (error)?.name === 'AbortError';

/**
 * @param {AbortSignal} signal
 * @returns {Error}
 */
function abortReason(signal) {
  if (isAbort(signal.reason)) return signal.reason;
  const error = new Error('The run was cancelled');
  error.name = 'AbortError';
  return error;
}

/**
 * Runs `steps` to its end in slices of about `sliceMs` and resolves with its return value.
 * `onProgress(progress)` hears the latest yielded value after each slice. A step that throws
 * rejects the run. A run whose `signal` is aborted rejects with the signal's reason (an Error
 * named "AbortError") before its next slice. A run that ends early closes `steps`, so an
 * asynchronous generator lets go of its source. `now` and `pause` can be replaced (tests, benchmarks).
 * @template T
 * @param {Iterator<number, T> | AsyncIterator<number, T>} steps
 * @param {{ sliceMs?: number, now?: () => number, pause?: () => Promise<void>, onProgress?: (progress: number) => void,
 *   signal?: AbortSignal }} [options]
 * @returns {Promise<T>}
 */
export async function runInSlices(steps, {
  sliceMs = SLICE_MS, now = () => performance.now(), pause = nextTask, onProgress, signal,
} = {}) {
  try {
    for (;;) {
      if (signal?.aborted) throw abortReason(signal);
      const sliceStart = now();
      let progress = 0;
      for (;;) {
        const step = await steps.next();
        if (step.done === true) return step.value;
        progress = Number(step.value);
        if (now() - sliceStart >= sliceMs) break;
      }
      onProgress?.(progress);
      await pause();
    }
  } catch (error) {
    await steps.return?.();
    throw error;
  }
}
