// Feeds a song's samples to the waveform worker chunk by chunk and answers the song's figures;
// a WAV song's stored bytes go as read, and the worker converts them. At most a few chunks
// wait in the worker at a time, so a long song is never held whole on either side. Where no
// worker can start, the same figures are computed on the page's thread between chunks.
import { WaveformFigures } from './timeline-peaks.js';
import { readAhead } from '../../document/song-samples.js';

// Frames per chunk sent to the worker: 4 MB of the first channel's samples, or a WAV's stored
// bytes of as many frames.
export const FEED_CHUNK_FRAMES = 1 << 20;
const IN_FLIGHT = 2;

const abortError = () => new DOMException('the song was replaced', 'AbortError');

function startWorker() {
  try {
    return new Worker(new URL('./waveform-worker.js', import.meta.url), { type: 'module' });
  } catch (error) {
    console.warn(`⚠️ the waveform worker could not start; the page computes the waveform: ${error?.message ?? error}`);
    return null;
  }
}

// A worker's conversation: `send` posts a message and `next()` answers the worker's next
// answer, in order; answers that come while nobody waits are kept for the next call. An error
// of the worker rejects every wait.
function conversation(worker) {
  const waiting = [];
  const arrived = [];
  let failure = null;
  worker.onmessage = ({ data }) => {
    const wait = waiting.shift();
    if (wait === undefined) arrived.push(data);
    else wait.resolve(data);
  };
  worker.onerror = (event) => {
    event.preventDefault?.();
    failure = new Error(`the waveform worker failed: ${event.message ?? 'unknown error'}`);
    for (const wait of waiting.splice(0)) wait.reject(failure);
  };
  return {
    send: (message, transfer = []) => worker.postMessage(message, transfer),
    next: () => {
      if (arrived.length > 0) return Promise.resolve(arrived.shift());
      if (failure !== null) return Promise.reject(failure);
      return new Promise((resolve, reject) => waiting.push({ resolve, reject }));
    },
  };
}

/**
 * The figures of `samples` (a SongSamples) for the views `views`, drawn on `canvas` (its exact
 * and drawn widths); rejects with an AbortError once `signal` aborts.
 * @param {import('../../document/song-samples.js').SongSamples} samples
 * @param {{ exactWidth: number, canvasWidth: number }} canvas
 * @param {string[]} views
 * @param {AbortSignal} signal
 */
export async function computeSongFigures(samples, canvas, views, signal) {
  const spec = { sampleRate: samples.sampleRate, frameCount: samples.frameCount, durationSec: samples.durationSec, ...canvas };
  const worker = startWorker();
  if (worker === null) return computeOnPage(samples, spec, views, signal);
  const stop = () => worker.terminate();
  signal.addEventListener('abort', stop);
  try {
    const talk = conversation(worker);
    talk.send({ type: 'start', spec, views, wavLayout: samples.wav?.layout ?? null });
    let inFlight = 0;
    for await (const data of workerChunks(samples)) {
      if (signal.aborted) throw abortError();
      if (inFlight === IN_FLIGHT) {
        await talk.next();
        inFlight -= 1;
      }
      talk.send({ type: 'chunk', data }, [data.buffer]);
      inFlight += 1;
    }
    if (signal.aborted) throw abortError();
    talk.send({ type: 'end' });
    let answer = await talk.next();
    while (answer.type !== 'figures') answer = await talk.next();
    return answer.figures;
  } finally {
    signal.removeEventListener('abort', stop);
    stop();
  }
}

// What the worker is sent, each array its own to hand over: a WAV song's stored bytes, which
// the worker converts, so the page's thread only reads; else the first channel's samples (an
// owned chunk's array as it is, a view of samples the source keeps copied).
async function* workerChunks(samples) {
  if (samples.wav !== undefined) {
    for await (const { value } of readAhead(0, samples.frameCount, FEED_CHUNK_FRAMES, samples.wav.readBytes)) {
      yield value.byteOffset === 0 && value.byteLength === value.buffer.byteLength ? value : value.slice();
    }
    return;
  }
  for await (const chunk of samples.chunks({ maxFrames: FEED_CHUNK_FRAMES, maxChannels: 1 })) {
    yield chunk.owned ? chunk.channels[0] : chunk.channels[0].slice();
  }
}

async function computeOnPage(samples, spec, views, signal) {
  const figures = new WaveformFigures(spec, views);
  for await (const chunk of samples.chunks({ maxFrames: FEED_CHUNK_FRAMES, maxChannels: 1 })) {
    if (signal.aborted) throw abortError();
    figures.add(chunk.channels[0]);
  }
  return figures.result();
}
