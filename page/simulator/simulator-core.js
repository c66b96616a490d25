// The simulator's shared core in the page: the drawing surface and its context, the device
// pixel ratio, the cached attribute setters, debug logging and the fixed constants.
import {
  LOD_DEFAULTS, MATH_CONSTANTS, MODULE_GRAVITY, PEACOCK_GRAVITY, SURFACE_HEIGHT, SURFACE_WIDTH,
} from './constants.js';
import { createCanvasStateCache } from './canvas-state.js';

const $ = (id) => document.getElementById(id);

/**
 * @param {HTMLCanvasElement | null} canvas
 * @param {boolean} isPopup
 * @returns {CanvasRenderingContext2D | null}
 */
function openContext(canvas, isPopup) {
  if (!canvas) {
    console.error('❌ simCanvas element not found!');
    return null;
  }
  try {
    return canvas.getContext('2d', { alpha: isPopup, willReadFrequently: false });
  } catch (error) {
    console.error('❌ Failed to initialize canvas context:', error);
    return null;
  }
}

const debugEnabled = () => globalThis.DEBUG_SIMULATOR === true;

/** The core of the page's simulator surface (`waterCanvas`), made once at start-up. */
export function createSimulatorCore() {
  const isPopup = new URLSearchParams(location.search).get('mode') === 'popup';
  const simCanvas = /** @type {HTMLCanvasElement | null} */ ($('waterCanvas'));
  const simCtx = openContext(simCanvas, isPopup);
  const simDPR = Math.max(1, window.devicePixelRatio || 1);
  const canvasState = createCanvasStateCache(() => simCtx);
  return {
    get DEBUG() {
      return debugEnabled();
    },
    debugLog: (...args) => debugEnabled() && console.log(...args),
    debugWarn: (...args) => debugEnabled() && console.warn(...args),
    debugError: (...args) => debugEnabled() && console.error(...args),
    $,
    isPopup,
    simCanvas,
    simCtx,
    simDPR,
    ...canvasState,
    MODULE_GRAVITY,
    PEACOCK_GRAVITY,
    MATH_CONSTANTS,
    LOD_DEFAULTS,

    // Backing store of SURFACE × DPR device pixels; every drawing call goes through the DPR
    // scale. The surface is shown across its frame (the stylesheet's 100 %), which the panel
    // height makes wider as it draws it smaller, so the fountain spans the panel at every
    // height. Resizing resets the context, so the attribute cache goes too.
    sizeSurface() {
      if (!simCanvas || !simCtx) return;
      simCanvas.width = Math.round(SURFACE_WIDTH * simDPR);
      simCanvas.height = Math.round(SURFACE_HEIGHT * simDPR);
      simCtx.setTransform(simDPR, 0, 0, simDPR, 0, 0);
      canvasState.forgetCanvasState();
    },
  };
}

/** @typedef {ReturnType<typeof createSimulatorCore>} SimulatorCore */
