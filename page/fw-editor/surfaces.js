// The waveform and ruler canvases: fitted to the window (the waveform to its box, the ruler to
// the same width) and drawn; and where on the waveform a click landed.
import { drawZoneRuler, drawZoneWave } from './zone-drawing.js';

export function fitSurfaces({ waveCanvas, timelineCanvas }) {
  const box = waveCanvas.parentElement;
  waveCanvas.width = Math.max(1, box.clientWidth);
  waveCanvas.height = Math.max(1, box.clientHeight);
  timelineCanvas.width = waveCanvas.width;
  timelineCanvas.height = timelineCanvas.clientHeight;
}

// `view`: what zone-drawing.js's drawZoneWave takes, less the sizes, plus the song's length.
export function drawSurfaces({ waveCanvas, timelineCanvas }, view) {
  drawZoneWave(waveCanvas.getContext('2d'), { ...view, width: waveCanvas.width, height: waveCanvas.height });
  drawZoneRuler(timelineCanvas.getContext('2d'), {
    width: timelineCanvas.width,
    height: timelineCanvas.height,
    durationSec: view.durationSec,
    pixelsPerSecond: view.pixelsPerSecond,
  });
}

// The x of a pointer event in the waveform's pixels (its displayed size may differ).
export function surfaceX(canvas, event) {
  const box = canvas.getBoundingClientRect();
  return ((event.clientX - box.left) * canvas.width) / box.width;
}
