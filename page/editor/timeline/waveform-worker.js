// The waveform's figures computed off the page's thread: the page sends the figure spec, then
// the song's first channel chunk by chunk (each answered, so the page sends the next only as
// the worker keeps up), then asks for the result.
import { WaveformFigures } from './timeline-peaks.js';

let figures = null;

self.onmessage = ({ data }) => {
  if (data.type === 'start') {
    figures = new WaveformFigures(data.spec);
  } else if (data.type === 'chunk') {
    figures.add(data.samples);
    self.postMessage({ type: 'taken' });
  } else if (data.type === 'end') {
    const result = figures.result();
    figures = null;
    const arrays = [...Object.values(result.peaks).flatMap(({ mins, maxs }) => [mins, maxs]), result.rms, result.scope];
    self.postMessage({ type: 'figures', figures: result }, arrays.map((array) => array.buffer));
  }
};
