// The progress box of a long audio analysis: what runs, a bar and the percentage done, and a
// Cancel button for an analysis that can be cancelled.

export const ANALYSIS_PROGRESS_ID = 'analysisProgress';

/**
 * Shows the box with `label`; answers { update(progress 0 … 1), close() }. With `onCancel` the
 * box has a "Cancel" button that calls it.
 * @param {string} label
 * @param {{ onCancel?: () => void }} [options]
 * @returns {{ update: (progress: number) => void, close: () => void }}
 */
export function showAnalysisProgress(label, { onCancel } = {}) {
  document.getElementById(ANALYSIS_PROGRESS_ID)?.remove();
  const box = document.createElement('div');
  box.id = ANALYSIS_PROGRESS_ID;
  box.className = 'analysis-progress';
  box.setAttribute('role', 'progressbar');
  box.setAttribute('aria-valuemin', '0');
  box.setAttribute('aria-valuemax', '100');
  const text = document.createElement('div');
  text.className = 'analysis-progress-text';
  const track = document.createElement('div');
  track.className = 'analysis-progress-track';
  const bar = document.createElement('div');
  bar.className = 'analysis-progress-bar';
  track.appendChild(bar);
  box.append(text, track);
  if (onCancel !== undefined) {
    const cancel = document.createElement('button');
    cancel.type = 'button';
    cancel.className = 'analysis-progress-cancel';
    cancel.textContent = 'Cancel';
    cancel.addEventListener('click', () => onCancel());
    box.append(cancel);
  }
  document.body.appendChild(box);
  const update = (progress) => {
    const percent = Math.max(0, Math.min(100, Math.round(progress * 100)));
    text.textContent = `${label} ${percent}%`;
    bar.style.width = `${percent}%`;
    box.setAttribute('aria-valuenow', String(percent));
  };
  update(0);
  return { update, close: () => box.remove() };
}
