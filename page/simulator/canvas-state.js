// Drawing attributes handed to a 2-D context only when they change. Gradients and other
// object styles are always handed over. Resizing a canvas resets its context, so the cache
// must be forgotten then.

/**
 * @param {() => CanvasRenderingContext2D | null} getContext the context in use, null when there is none
 * @returns {{
 *   cachedCanvasState: object, forgetCanvasState: () => void, setFillStyle: (value: any) => void,
 *   setStrokeStyle: (value: any) => void, setLineWidth: (value: number) => void, setLineCap: (value: CanvasLineCap) => void,
 * }}
 */
export function createCanvasStateCache(getContext) {
  const cachedCanvasState = {};

  function forget() {
    cachedCanvasState.fillStyle = undefined;
    cachedCanvasState.strokeStyle = undefined;
    cachedCanvasState.lineWidth = undefined;
    cachedCanvasState.lineCap = undefined;
  }

  function setter(name) {
    return (value) => {
      const ctx = getContext();
      if (!ctx) return;
      if (typeof value !== 'object' && cachedCanvasState[name] === value) return;
      ctx[name] = value;
      cachedCanvasState[name] = typeof value === 'object' ? undefined : value;
    };
  }

  forget();
  return {
    cachedCanvasState,
    forgetCanvasState: forget,
    setFillStyle: setter('fillStyle'),
    setStrokeStyle: setter('strokeStyle'),
    setLineWidth: setter('lineWidth'),
    setLineCap: setter('lineCap'),
  };
}
