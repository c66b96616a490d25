// The virtual scrollbar under the grid: a thumb standing for the grid area's horizontal scroll.
// Dragging the thumb scrolls the grid; the bands follow through scroll sync.
export const MIN_THUMB_PX = 30;
export const START_UPDATE_DELAY_MS = 100;

// Thumb width and left edge for the grid's current scroll; left is 0 when nothing can scroll.
export function thumbGeometry({ trackWidth, visibleWidth, scrollWidth, scrollLeft }) {
  const width = Math.max(MIN_THUMB_PX, scrollWidth > 0 ? (trackWidth * visibleWidth) / scrollWidth : trackWidth);
  const scrollRange = scrollWidth - visibleWidth;
  const left = scrollRange > 0 ? (scrollLeft / scrollRange) * (trackWidth - width) : 0;
  return { width, left };
}

// The grid's scroll position while the thumb is dragged `movement` pixels from where it was
// pressed, limited to the scrollable range.
export function scrollForThumbDrag({ startScroll, movement, trackWidth, thumbWidth, visibleWidth, scrollWidth }) {
  const scrollRange = Math.max(0, scrollWidth - visibleWidth);
  const travel = trackWidth - thumbWidth;
  const moved = travel > 0 ? (movement / travel) * scrollRange : 0;
  return Math.min(scrollRange, Math.max(0, startScroll + moved));
}

let track = null;
let thumb = null;
let grid = null;

function measures() {
  return {
    trackWidth: track.clientWidth,
    visibleWidth: grid.clientWidth,
    scrollWidth: grid.scrollWidth,
  };
}

function startDrag(event) {
  if (event.button !== 0) return;
  event.preventDefault();
  const startX = event.clientX;
  const startScroll = grid.scrollLeft;
  const thumbWidth = thumb.getBoundingClientRect().width;
  thumb.setPointerCapture?.(event.pointerId);
  thumb.classList.add('dragging');
  document.body.classList.add('thumb-dragging');
  const onMove = (moveEvent) => {
    grid.scrollLeft = scrollForThumbDrag({ startScroll, movement: moveEvent.clientX - startX, thumbWidth, ...measures() });
  };
  const onUp = () => {
    thumb.removeEventListener('pointermove', onMove);
    thumb.removeEventListener('pointerup', onUp);
    thumb.removeEventListener('pointercancel', onUp);
    thumb.classList.remove('dragging');
    document.body.classList.remove('thumb-dragging');
  };
  thumb.addEventListener('pointermove', onMove);
  thumb.addEventListener('pointerup', onUp);
  thumb.addEventListener('pointercancel', onUp);
}

export const VirtualScrollbar = {
  // Connects the scrollbar to the grid area once; redraws on window resizes and 100 ms after start.
  init() {
    if (track !== null) return;
    track = document.getElementById('virtualScrollbar');
    thumb = track.querySelector('.virtual-scrollbar-thumb');
    grid = document.getElementById('gridArea');
    thumb.addEventListener('pointerdown', startDrag);
    window.addEventListener('resize', () => VirtualScrollbar.updateFromScroll());
    setTimeout(() => VirtualScrollbar.updateFromScroll(), START_UPDATE_DELAY_MS);
    VirtualScrollbar.updateFromScroll();
  },

  updateFromScroll() {
    if (track === null) return;
    const { width, left } = thumbGeometry({ ...measures(), scrollLeft: grid.scrollLeft });
    thumb.style.width = `${width}px`;
    thumb.style.transform = `translateX(${left}px)`;
  },
};
