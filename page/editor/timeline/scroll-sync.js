// The waveform band, the tick band and the grid area scroll horizontally as one. A scroll of
// any of them is copied to the other two. The copies raise scroll events of their own, later
// and asynchronously; each strip remembers the position a copy gave it, and the event that
// reports exactly that position is recognised as the copy's echo and not copied back (so a
// strip that cannot scroll as far as another never pulls it back). During playback the grid
// area, whose fixed name cells make every move costly, follows only every third copy.
import { State } from '../../document/state.js';

export const GRID_FOLLOWS_EVERY = 3;

// `strips` = { wave, ticks, grid }: anything with a read/write `scrollLeft`.
export function createScrollSync(strips, isPlaying = () => false) {
  const { wave, ticks, grid } = strips;
  const all = [wave, ticks, grid];
  const echoes = new Map();
  let copying = false;
  let skipCount = 0;

  function moveStrip(strip, x) {
    const before = strip.scrollLeft;
    strip.scrollLeft = x;
    const after = strip.scrollLeft;
    if (after !== before) echoes.set(strip, after);
  }

  function gridFollowsNow() {
    if (!isPlaying()) return true;
    skipCount += 1;
    if (skipCount < GRID_FOLLOWS_EVERY) return false;
    skipCount = 0;
    return true;
  }

  function copyFrom(source) {
    copying = true;
    try {
      const x = source.scrollLeft;
      const gridFollows = source === grid || gridFollowsNow();
      for (const strip of all) {
        if (strip !== source && (strip !== grid || gridFollows)) moveStrip(strip, x);
      }
    } finally {
      copying = false;
    }
  }

  return {
    // Copies the source's scroll position to the other strips. Ignored while a copy is under
    // way and for the echo of an earlier copy; answers whether it copied.
    from(source) {
      if (copying) return false;
      if (echoes.has(source)) {
        const echoed = echoes.get(source) === source.scrollLeft;
        echoes.delete(source);
        if (echoed) return false;
      }
      copyFrom(source);
      return true;
    },

    // Scrolls all three strips to x (the playhead lock and playback use this).
    scrollTo(x) {
      moveStrip(wave, x);
      copyFrom(wave);
    },

    // Restarts the grid's every-third-copy count (at every start and stop of playback's frame loop).
    resetSkip() {
      skipCount = 0;
    },
  };
}

let pageSync = null;

// The page's scroll sync, wired to the three strips by init().
export const ScrollSync = {
  from(source) {
    return pageSync?.from(source) ?? false;
  },

  scrollTo(x) {
    pageSync?.scrollTo(x);
  },

  resetSkip() {
    pageSync?.resetSkip();
  },

  // Connects the strips once; `onGridScroll` runs after every scroll of the grid area.
  init(onGridScroll = () => {}) {
    if (pageSync !== null) return;
    const wave = document.getElementById('waveBand');
    const ticks = document.getElementById('markerBand');
    const grid = document.getElementById('gridArea');
    pageSync = createScrollSync({ wave, ticks, grid }, () => State.isPlaying);
    wave.addEventListener('scroll', () => pageSync.from(wave), { passive: true });
    ticks.addEventListener('scroll', () => pageSync.from(ticks), { passive: true });
    grid.addEventListener('scroll', () => {
      pageSync.from(grid);
      onGridScroll();
    }, { passive: true });
  },
};
