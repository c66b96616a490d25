// The grab bar under the grid frame: dragging it changes the frame's height. The height is not
// remembered; every start begins with the stylesheet's 350 px.
export const FRAME_MIN_HEIGHT = 220;
export const FRAME_DRAG_MAX_HEIGHT = 1000; // the frame's own maximum (750 px) is applied by its style

export function frameHeightForDrag(startHeight, movement) {
  return Math.min(FRAME_DRAG_MAX_HEIGHT, Math.max(FRAME_MIN_HEIGHT, startHeight + movement));
}

export function installGridFrameResizer(frame, grab) {
  grab.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    const startY = event.clientY;
    const startHeight = frame.getBoundingClientRect().height;
    document.body.style.userSelect = 'none';
    const onMove = (moveEvent) => {
      frame.style.height = `${frameHeightForDrag(startHeight, moveEvent.clientY - startY)}px`;
    };
    const onUp = () => {
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('pointerup', onUp);
      window.removeEventListener('pointercancel', onUp);
      document.body.style.userSelect = '';
    };
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
    window.addEventListener('pointercancel', onUp);
  });
}
