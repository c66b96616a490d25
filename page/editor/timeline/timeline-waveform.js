// Drawing the waveform band from a song's precomputed figures (timeline-peaks.js): the min/max
// waveform, the loudness bars, the band scope and the placeholder shown when a song has no
// decoded samples. Works on any 2-D drawing context; free of the DOM.
export const WAVE_STYLE = Object.freeze({
  background: '#0b1223',
  wave: '#66c2ff',
  placeholderLine: '#3a5a7a',
  placeholderText: '#4a7a9b',
  placeholderFont: '12px system-ui, sans-serif',
  placeholderDash: Object.freeze([8, 8]),
  placeholderMinWidth: 10,
});

export const PLACEHOLDER_TEXT = 'Waveform preview unavailable for large files';

// The seven bands of the band scope: name, lower and upper frequency, colour.
export const BAND_SCOPE_BANDS = Object.freeze([
  ['Sub Bass', 20, 60, '#1a3a5c'],
  ['Bass', 60, 250, '#2d5280'],
  ['Low Mid', 250, 500, '#3d6aa3'],
  ['Mid', 500, 2000, '#4d82c6'],
  ['High Mid', 2000, 4000, '#5d9ae9'],
  ['Presence', 4000, 6000, '#7db3ff'],
  ['Brilliance', 6000, 20000, '#a3ccff'],
].map(([name, low, high, colour]) => Object.freeze({ name, low, high, colour })));

// Boost of a band by its lower frequency: the first row whose limit is above it.
const BAND_BOOSTS = [[100, 1.5], [500, 1.3], [2000, 1.2], [6000, 1.1], [Infinity, 1.4]];
const GROUP_PX = 4;
const TALL_BAR_PX = 5;

export function bandBoost(lowFrequency) {
  return BAND_BOOSTS.find(([limit]) => lowFrequency < limit)[1];
}

// The band colour at half brightness: each channel × 0.5, rounded down.
export function halfBrightness(hex) {
  const value = parseInt(hex.slice(1), 16);
  const half = (shift) => Math.floor(((value >> shift) & 0xff) * 0.5);
  return `#${[16, 8, 0].map((shift) => half(shift).toString(16).padStart(2, '0')).join('')}`;
}

// The band's background alone: the waveform of a song whose figures are still being computed.
export function drawBackground(ctx, width, height) {
  ctx.fillStyle = WAVE_STYLE.background;
  ctx.fillRect(0, 0, width, height);
}

// One vertical line per pixel column, from mid + min × mid to mid + max × mid, in one path.
export function drawMinMaxWaveform(ctx, { mins, maxs }, width, height) {
  drawBackground(ctx, width, height);
  const mid = height / 2;
  ctx.strokeStyle = WAVE_STYLE.wave;
  ctx.lineWidth = 1;
  ctx.beginPath();
  for (let x = 0; x < width; x += 1) {
    ctx.moveTo(x + 0.5, mid + mins[x] * mid);
    ctx.lineTo(x + 0.5, mid + maxs[x] * mid);
  }
  ctx.stroke();
}

// Loudness bars: each segment's root mean square doubled and limited to 1, at least 1 px.
export function drawLoudnessBars(ctx, levels, width, height) {
  drawBackground(ctx, width, height);
  const count = levels.length;
  if (count === 0) return;
  const step = width / count;
  const barWidth = Math.max(1, step - 1);
  ctx.fillStyle = WAVE_STYLE.wave;
  for (let k = 0; k < count; k += 1) {
    const barHeight = Math.max(1, Math.min(1, levels[k] * 2) * height);
    ctx.fillRect(k * step, height - barHeight, barWidth, barHeight);
  }
}

// Band scope: per 4 px group seven bars side by side, every band from the group's loudness
// with its own boost. Bars taller than 5 px fade to half brightness at the bottom.
export function drawBandScope(ctx, levels, width, height) {
  drawBackground(ctx, width, height);
  const barStep = GROUP_PX / BAND_SCOPE_BANDS.length;
  const barWidth = Math.max(0.8, barStep - 0.2);
  const bands = BAND_SCOPE_BANDS.map((band) => ({ ...band, boost: bandBoost(band.low), dim: halfBrightness(band.colour) }));
  for (let g = 0; g < levels.length; g += 1) {
    const x = g * GROUP_PX;
    for (let b = 0; b < bands.length; b += 1) {
      const band = bands[b];
      const amplitude = Math.min(1, levels[g] * band.boost * 1.5);
      const barHeight = Math.max(1, amplitude * height * 0.8);
      const top = height - barHeight;
      if (barHeight > TALL_BAR_PX) {
        const gradient = ctx.createLinearGradient(0, top, 0, height);
        gradient.addColorStop(0, band.colour);
        gradient.addColorStop(1, band.dim);
        ctx.fillStyle = gradient;
      } else {
        ctx.fillStyle = band.colour;
      }
      ctx.fillRect(x + b * barStep, top, barWidth, barHeight);
    }
  }
}

// Shown for a song without decoded samples: a dashed middle line and a centred note; a canvas
// narrower than 10 px only gets the background.
export function drawPlaceholder(ctx, width, height) {
  drawBackground(ctx, width, height);
  if (width < WAVE_STYLE.placeholderMinWidth) return;
  const mid = height / 2;
  ctx.save();
  ctx.strokeStyle = WAVE_STYLE.placeholderLine;
  ctx.lineWidth = 1;
  ctx.setLineDash(WAVE_STYLE.placeholderDash);
  ctx.beginPath();
  ctx.moveTo(0, mid);
  ctx.lineTo(width, mid);
  ctx.stroke();
  ctx.restore();
  ctx.font = WAVE_STYLE.placeholderFont;
  ctx.fillStyle = WAVE_STYLE.placeholderText;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillText(PLACEHOLDER_TEXT, width / 2, mid);
}
