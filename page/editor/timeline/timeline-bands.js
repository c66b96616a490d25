// The waveform band and the tick band: sizing their canvases for the song, drawing them, the
// three playheads, the View menu's view state, and the start of scroll sync and the virtual
// scrollbar. The drawing itself lives in timeline-ticks.js and timeline-waveform.js; what the
// waveform shows is computed once per song in timeline-peaks.js, off the page's thread
// (waveform-feed.js), and drawn when it arrives.
//
// The tick canvas covers only the part of the band in sight and is redrawn as the band
// scrolls: an hour-long band is 720,000 px wide, and the web view draws nothing on a canvas
// wider than 65,535 px.
import { State } from '../../document/state.js';
import {
  WF_OFFSET, WAVEFORM_HEIGHT, TICKS_HEIGHT, bandSizes, exactWaveformWidth, timeToX, playheadStripX,
  seekScrollLeft, bandClickScrollLeft, playbackScrollTarget, easeScroll,
} from './timeline-geometry.js';
import { drawTickSpan, notesInSpan, tickSpanOrigin } from './timeline-ticks.js';
import { drawMinMaxWaveform, drawLoudnessBars, drawBandScope, drawPlaceholder, drawBackground } from './timeline-waveform.js';
import { FIRST_VIEWS, SongWaveform } from './timeline-peaks.js';
import { computeSongFigures } from './waveform-feed.js';
import { ScrollSync } from './scroll-sync.js';
import { VirtualScrollbar } from './timeline-scrollbar.js';

export const SPECTRUMS = Object.freeze(['full', 'low', 'mid', 'vocal', 'high', 'rms']);
export const VISUALIZATION_MODES = Object.freeze(['waveform', 'bandscope']);

// What the View menu shows; everything on at start.
export const currentViewState = {
  waveform: true,
  beatMarkers: true,
  lyrics: true,
  beatDetection: true,
  spectrum: 'full',
  visualizationMode: 'waveform',
};

// Which waveform the band shows: nothing before a song, the background while the song's
// figures are computed, the placeholder for a song whose samples cannot be read, else the
// song's figures.
const WAVE_SOURCE = Object.freeze({ NONE: 'none', PENDING: 'pending', UNAVAILABLE: 'unavailable', SONG: 'song' });
let waveSource = WAVE_SOURCE.NONE;
// The song's samples, its figures once computed, and the computation under way ({ controller,
// key }: what it computes).
let songSamples = null;
let song = null;
let computing = null;
let sizes = null;
let lastPlayheadX = 0;
const waveformDrawnListeners = [];

const element = (id) => document.getElementById(id);

// ---- ticks -----------------------------------------------------------------------------------

// Draws the part of the tick band in sight (after sizing, a song load, a stop of playback, a
// change of the view state or of the notes, and on every scroll of the band).
export function drawTicks() {
  const band = element('markerBand');
  const canvas = element('ticks');
  if (!band || !canvas) return;
  const timedWidth = sizes?.tickWidth ?? 0;
  const tileWidth = Math.min(Math.ceil(band.clientWidth) + 2, timedWidth);
  if (canvas.width !== tileWidth) canvas.width = tileWidth;
  if (canvas.height !== TICKS_HEIGHT) canvas.height = TICKS_HEIGHT;
  canvas.style.width = `${tileWidth}px`;
  const originX = tickSpanOrigin(band.scrollLeft, WF_OFFSET, tileWidth, timedWidth);
  canvas.style.transform = `translateX(${WF_OFFSET + originX}px)`;
  canvas.dataset.originX = String(originX);
  if (tileWidth === 0) return;
  const headerCells = State.gridEls[State.waterHeaderRowIndex];
  const showNotes = !State.isPlaying && currentViewState.lyrics !== false && headerCells !== undefined;
  drawTickSpan(canvas.getContext('2d'), {
    originX,
    width: tileWidth,
    height: TICKS_HEIGHT,
    columnCount: State.gridEls[0]?.length ?? 0,
    timedWidth,
    notes: showNotes ? notesInSpan(headerCells, originX, tileWidth) : [],
  });
}

export const redrawTimeline = drawTicks;

// ---- waveform --------------------------------------------------------------------------------

// Redraws the waveform band with a spectrum view ("full", "low", "mid", "vocal", "high",
// "rms"); the band scope mode draws the band scope whatever the spectrum.
export function redrawWaveform(spectrum = currentViewState.spectrum) {
  const canvas = element('wave');
  if (!canvas || !sizes) return;
  const ctx = canvas.getContext('2d');
  const width = canvas.width;
  const height = canvas.height;
  if (waveSource === WAVE_SOURCE.NONE) {
    ctx.clearRect(0, 0, width, height);
    return;
  }
  if (waveSource === WAVE_SOURCE.UNAVAILABLE) {
    drawPlaceholder(ctx, width, height);
    return;
  }
  const view = currentViewState.visualizationMode === 'bandscope' ? 'scope' : spectrum;
  if (waveSource === WAVE_SOURCE.PENDING || !song.fits(sizes.waveDisplayWidth, width) || !(song.viewFor(view) in song.views)) {
    drawBackground(ctx, width, height);
    if (waveSource === WAVE_SOURCE.SONG) computeFigures(view);
    return;
  }
  if (view === 'scope') {
    drawBandScope(ctx, song.bandScopeLevels(width), width, height);
  } else if (view === 'rms') {
    drawLoudnessBars(ctx, song.rmsSegments(), width, height);
  } else {
    drawMinMaxWaveform(ctx, song.peaks(spectrum, sizes.waveDisplayWidth, width), width, height);
  }
  for (const listener of waveformDrawnListeners) listener(spectrum);
}

// Runs `listener(spectrum)` after every drawing of a song's waveform (the recovery auto-save
// starts its timer from here).
export function onWaveformDrawn(listener) {
  waveformDrawnListeners.push(listener);
}

// Called by the audio loader, once the grid is built for the song, with the promise of the
// song's samples (null when they cannot be read: the band then shows the placeholder). The
// band shows its background until the song's figures arrive. A load calls
// clearWaveformAudio() before it rebuilds the grid, so the old song is not redrawn at the new
// song's size, and this after it; the figures of a song replaced meanwhile are dropped.
export async function setWaveformSamples(samplesPromise) {
  forgetSong(WAVE_SOURCE.PENDING);
  const asked = computing;
  const samples = await samplesPromise.catch(() => null);
  if (computing !== asked) return;
  songSamples = samples;
  if (samples === null) forgetSong(WAVE_SOURCE.UNAVAILABLE);
  else await computeFigures(currentViewState.spectrum);
}

// Computes what the band lacks to draw `view` on the canvas as sized now (with the first
// views when the song has no figures for this canvas yet), then draws.
async function computeFigures(view) {
  const canvas = element('wave');
  if (!canvas || !sizes || songSamples === null) return;
  const canvasSpec = { exactWidth: sizes.waveDisplayWidth, canvasWidth: canvas.width };
  const fresh = song === null || !song.fits(canvasSpec.exactWidth, canvasSpec.canvasWidth);
  const views = fresh ? [...new Set([...FIRST_VIEWS, view])] : [view];
  const key = `${canvasSpec.exactWidth}:${canvasSpec.canvasWidth}:${views.join()}`;
  if (computing?.key === key) return;
  computing?.controller.abort();
  const job = { controller: new AbortController(), key };
  computing = job;
  try {
    const figures = await computeSongFigures(songSamples, canvasSpec, views, job.controller.signal);
    if (computing !== job) return;
    if (fresh) song = new SongWaveform(figures);
    else song.addViews(figures);
    waveSource = WAVE_SOURCE.SONG;
  } catch (error) {
    if (computing !== job || error?.name === 'AbortError') return;
    console.warn(`⚠️ the waveform could not be computed: ${error?.message ?? error}`);
    waveSource = WAVE_SOURCE.UNAVAILABLE;
  }
  computing = null;
  redrawWaveform();
}

function forgetSong(source) {
  computing?.controller.abort();
  computing = source === WAVE_SOURCE.PENDING ? { controller: new AbortController(), key: 'samples' } : null;
  songSamples = null;
  song = null;
  waveSource = source;
  redrawWaveform();
}

// Forgets the song: the band is empty again.
export function clearWaveformAudio() {
  forgetSong(WAVE_SOURCE.NONE);
}

// ---- sizing ----------------------------------------------------------------------------------

// Sizes both bands for the grid's columns and the song's length, then draws them.
export function resize() {
  const waveCanvas = element('wave');
  if (!waveCanvas) return;
  sizes = bandSizes(State.totalCols, State.durationSec);
  waveCanvas.width = sizes.waveCanvasWidth;
  waveCanvas.height = WAVEFORM_HEIGHT;
  waveCanvas.style.width = `${exactWaveformWidth(State.durationSec)}px`;
  for (const id of ['waveInner', 'tickInner']) element(id).style.width = `${sizes.innerWidth}px`;
  redrawWaveform();
  drawTicks();
  VirtualScrollbar.updateFromScroll();
}

// ---- playheads -------------------------------------------------------------------------------

const PLAYHEAD_IDS = ['phWave', 'phTicks', 'phGrid'];

// Places the three playheads at strip position WF_OFFSET + x by translation only.
export function setPlayheadsX(x) {
  lastPlayheadX = x;
  const transform = `translateX(${WF_OFFSET + x}px)`;
  for (const id of PLAYHEAD_IDS) {
    const playhead = element(id);
    if (playhead) playhead.style.transform = transform;
  }
}

export function getLastPlayheadX() {
  return lastPlayheadX;
}

// Puts the playheads on time t and scrolls the strips as a seek with centring does: centred
// below the lock time, then locked 200 px from the left edge.
export function showTimeCentred(t) {
  setPlayheadsX(timeToX(t));
  ScrollSync.scrollTo(seekScrollLeft(t, element('waveBand').clientWidth));
}

// Puts the playheads on time t after a click in a band: from the lock time on the view
// scrolls so the playhead stands 400 px from the left edge; before it the view stays.
export function showTimeAfterBandClick(t) {
  setPlayheadsX(timeToX(t));
  const scrollLeft = bandClickScrollLeft(t);
  if (scrollLeft !== null) ScrollSync.scrollTo(scrollLeft);
}

// One frame of playback: the playheads move to t and the strips ease after them when the
// playhead nears either edge. The band's scroll position and width are read before anything
// is written, so a frame never forces the page to lay out again part-way through.
export function followPlayback(t) {
  const band = element('waveBand');
  const scrollLeft = band.scrollLeft;
  const target = playbackScrollTarget(scrollLeft, playheadStripX(t), band.clientWidth);
  setPlayheadsX(timeToX(t));
  if (target !== null) ScrollSync.scrollTo(Math.round(easeScroll(scrollLeft, target)));
}

// ---- view state ------------------------------------------------------------------------------

// Applies the View menu's state: waveform opacity, marker visibility, a changed visualisation
// mode or spectrum redraws the waveform, and the ticks are redrawn (note labels follow lyrics).
export function applyViewState(next) {
  const modeChanged = next.visualizationMode !== undefined && next.visualizationMode !== currentViewState.visualizationMode;
  const spectrumChanged = next.spectrum !== undefined && next.spectrum !== currentViewState.spectrum;
  Object.assign(currentViewState, next);
  const waveCanvas = element('wave');
  if (waveCanvas) waveCanvas.style.opacity = currentViewState.waveform === false ? '0' : '1';
  element('waveInner')?.classList.toggle('markers-hidden', currentViewState.beatMarkers === false);
  if (modeChanged || spectrumChanged) redrawWaveform(currentViewState.spectrum);
  drawTicks();
}

// ---- start -----------------------------------------------------------------------------------

let started = false;

// Sizes and draws the bands, redraws the ticks as the tick band scrolls or changes width, and
// starts scroll sync and the virtual scrollbar.
export function initTimeline() {
  if (started) return;
  started = true;
  const tickBand = element('markerBand');
  tickBand.addEventListener('scroll', drawTicks, { passive: true });
  new ResizeObserver(drawTicks).observe(tickBand);
  ScrollSync.init(() => VirtualScrollbar.updateFromScroll());
  VirtualScrollbar.init();
  resize();
}
