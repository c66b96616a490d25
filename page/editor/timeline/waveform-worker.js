// The waveform's figures computed off the page's thread: the page sends the figure spec, the
// views wanted and, for a WAV song, its layout; then chunk by chunk the song's first channel or
// the WAV's stored bytes, which the worker converts (each chunk answered, so the page sends the
// next only as the worker keeps up); then asks for the result.
import { WaveformFigures } from './timeline-peaks.js';
import { framesOfWavBytes } from '../../document/wav-pcm.js';

let figures = null;
let wavLayout = null;

self.onmessage = ({ data }) => {
  if (data.type === 'start') {
    figures = new WaveformFigures(data.spec, data.views);
    wavLayout = data.wavLayout;
  } else if (data.type === 'chunk') {
    figures.add(wavLayout === null ? data.data : framesOfWavBytes(data.data, wavLayout, 1)[0]);
    self.postMessage({ type: 'taken' });
  } else if (data.type === 'end') {
    const result = figures.result();
    figures = null;
    const arrays = Object.values(result.views).flatMap((view) => (view instanceof Float32Array ? [view] : [view.mins, view.maxs]));
    self.postMessage({ type: 'figures', figures: result }, arrays.map((array) => array.buffer));
  }
};
