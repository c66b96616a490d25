// The statistics badge over the simulator panel: frames per second, live particles and the
// spawn rate. A click opens the level-of-detail dialog; hovering it tells an embedding page
// ("fps_hover").
import { element } from './overlay-elements.js';

/**
 * Builds the badge in `panel`.
 * @param {{ panel: HTMLElement | null, onOpen: () => void, post: (message: { type: string, [field: string]: any }) => void }} parts
 * @returns {{ show: (fps: number, particles: number, rate: number) => void }}
 */
export function installStatsBadge({ panel, onOpen, post }) {
  const fps = element('span', { id: 'fps', text: '0' });
  const particles = element('span', { id: 'particleCount', text: '0' });
  const lod = element('span', { id: 'lod-count', text: '' });
  const badge = element('div', { id: 'stats', className: 'sim-stats', attributes: { title: 'Particle Performance' } },
    ['FPS: ', fps, ' | Particles: ', particles, ' | LOD: ', lod]);
  panel?.append(badge);
  const hover = (hovering) => post({ type: 'fps_hover', target: 'parent', data: { hovering } });
  badge.addEventListener('mouseenter', () => hover(true));
  badge.addEventListener('mouseleave', () => hover(false));
  badge.addEventListener('click', onOpen);

  const shown = { fps: '', particles: '', rate: '' };
  // Writes a figure only when its text changes.
  const write = (node, key, text) => {
    if (shown[key] === text) return;
    shown[key] = text;
    node.textContent = text;
  };
  return {
    show(fpsValue, particleCount, rate) {
      write(fps, 'fps', String(fpsValue));
      write(particles, 'particles', String(particleCount));
      write(lod, 'rate', String(Math.round(rate)));
    },
  };
}
