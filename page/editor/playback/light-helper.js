// The Light Helper: lights Ring 1 and Ring 5 (A and B) at level 5 on top of the show, so a
// choreographer can judge colours against lit water. Switching it off renders the current
// column again.
import { State } from '../../document/state.js';
import { renderAtColumn } from '../../document/edit-effects.js';
import { postToPage } from '../../core/message-bus.js';
import { AudioMod } from './audio-module.js';
import { timeToColumn } from '../timeline/timeline-geometry.js';

export const LIGHT_HELPER_COMMANDS = Object.freeze(['001-021', '001-037', '005-021', '005-037']);
const LABELS = { on: '💡 Light Helper ✓', off: '💡 Light Helper' };

export function lightHelperMessage() {
  return {
    type: 'ctl_commands',
    source: 'audio',
    target: 'water',
    data: { column: -1, time: 0, commands: [...LIGHT_HELPER_COMMANDS], duringWavePreview: true, lightHelper: true },
  };
}

export function toggleLightHelper() {
  State.lightHelperActive = !State.lightHelperActive;
  const trigger = document.getElementById('lightHelperBtn');
  if (trigger) trigger.textContent = State.lightHelperActive ? LABELS.on : LABELS.off;
  if (State.lightHelperActive) postToPage(lightHelperMessage());
  else renderAtColumn(timeToColumn(AudioMod.getTime()));
}
