// Playback view mode: which row categories are collapsed while playback runs. Playback applies
// it when it starts and undoes it when it stops. Not stored; "show-all" at start.
export const PLAYBACK_VIEW_MODES = {
  'show-all': [],
  'collapse-all': ['water', 'lights', 'functions'],
  'just-water': ['lights', 'functions'],
  'just-lights': ['water', 'functions'],
};

let playbackViewMode = 'show-all';

export function getPlaybackViewMode() {
  return playbackViewMode;
}

// Unknown modes are refused (false) and leave the mode unchanged.
export function setPlaybackViewMode(mode) {
  if (!Object.hasOwn(PLAYBACK_VIEW_MODES, mode)) return false;
  playbackViewMode = mode;
  return true;
}

// Category keys ("water", "lights", "functions") collapsed during playback in the current mode.
export function categoriesCollapsedForPlayback(mode = playbackViewMode) {
  return PLAYBACK_VIEW_MODES[mode] ?? [];
}
