// The waveform's figures computed off the page's thread: the page sends the figure spec and the
// views wanted, then
// the song's first channel chunk by chunk (each answered, so the page sends the next only as
// the worker keeps up), then asks for the result.
import { WaveformFigures } from './timeline-peaks.js';

let figures = null;

self.onmessage = ({ data }) => {
  if (data.type === 'start') {
    figures = new WaveformFigures(data.spec, data.views);
  } else if (data.type === 'chunk') {
    figures.add(data.samples);
    self.postMessage({ type: 'taken' });
  } else if (data.type === 'end') {
    const result = figures.result();
    figures = null;
    const arrays = Object.values(result.views).flatMap((view) => (view instanceof Float32Array ? [view] : [view.mins, view.maxs]));
    self.postMessage({ type: 'figures', figures: result }, arrays.map((array) => array.buffer));
  }
};
