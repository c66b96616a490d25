// Lets a dialog box be dragged by its header and keeps it inside the window: while dragged,
// after the window is resized, and when it is first placed.

const clamp = (value, low, high) => Math.max(low, Math.min(high, value));

// Moves the box to (left, top), kept inside the window.
function placeInside(box, left, top) {
  const { width, height } = box.getBoundingClientRect();
  box.style.left = `${clamp(left, 0, Math.max(0, window.innerWidth - width))}px`;
  box.style.top = `${clamp(top, 0, Math.max(0, window.innerHeight - height))}px`;
}

// Makes `box` (inside a full-window backdrop) draggable by `handle`; answers the remover of the
// window listener. The box is taken out of the backdrop's layout where it stands.
export function makeDraggable(box, handle) {
  const pin = () => {
    const { left, top } = box.getBoundingClientRect();
    box.style.position = 'fixed';
    box.style.margin = '0';
    placeInside(box, left, top);
  };
  handle.style.cursor = 'move';
  handle.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    pin();
    const { left, top } = box.getBoundingClientRect();
    const dx = event.clientX - left;
    const dy = event.clientY - top;
    const move = (moveEvent) => placeInside(box, moveEvent.clientX - dx, moveEvent.clientY - dy);
    const release = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', release);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', release);
  });
  const onResize = () => {
    if (box.style.position === 'fixed') placeInside(box, box.offsetLeft, box.offsetTop);
  };
  window.addEventListener('resize', onResize);
  return () => window.removeEventListener('resize', onResize);
}
