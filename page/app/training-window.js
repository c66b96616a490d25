// The training window (`trainingOverlay`): a video player over a strip of the lessons. Clicking
// a lesson makes it the current one (kept in the settings store), loads its video from the
// maker's video server and plays it from second 2; Ctrl or Cmd + click only marks it watched.
// The last entry opens the maker's download page in the browser. Closing pauses the video;
// opening loads the current lesson without playing it.
import { readSetting, writeSetting } from '../core/settings.js';
import { shellClient } from '../core/shell.js';
import { TRAINING_LESSONS, lessonIndex, lessonVideoAddress, watchedSet } from './training-lessons.js';
import { createInfoDialog, part } from './info-dialog.js';

export const STRIP_STEP_PX = 220;
export const ARROW_CHECK_DELAY_MS = 300;
export const SKIPPED_START_SEC = 2;

let dialog = null;
let video = null;
let title = null;
let strip = null;
let arrows = null;
let playWhenReady = false;

const currentLesson = () => lessonIndex(readSetting('currentTrainingLesson'));
const watchedLessons = () => watchedSet(readSetting('watchedLessons'));

function openDownloadPage() {
  const address = readSetting('training.downloadPage');
  const shell = shellClient();
  if (shell === null) {
    window.open(address, '_blank', 'noopener');
    return;
  }
  shell.invoke('opener.openUrl', { url: address })
    .catch((error) => console.error(`❌ The download page did not open: ${error?.message ?? error}`));
}

function markThumbs() {
  const current = currentLesson();
  const watched = watchedLessons();
  for (const thumb of strip.children) {
    const index = Number(thumb.dataset.index);
    thumb.classList.toggle('current', index === current);
    thumb.classList.toggle('watched', watched.has(index));
  }
}

// Loads a lesson's video; `play` starts it from second 2 once its length is known.
function loadLesson(index, play) {
  const { title: lessonTitle, file } = TRAINING_LESSONS[index];
  const address = lessonVideoAddress(readSetting('training.videoServer'), file);
  title.textContent = lessonTitle;
  playWhenReady = play;
  if (video.getAttribute('src') !== address) {
    video.src = address;
  } else if (play) {
    video.currentTime = SKIPPED_START_SEC;
    video.play().catch((error) => console.error(`❌ The lesson video did not play: ${error?.message ?? error}`));
    playWhenReady = false;
  }
}

function onVideoReady() {
  if (!playWhenReady) return;
  playWhenReady = false;
  if (video.duration > SKIPPED_START_SEC) video.currentTime = SKIPPED_START_SEC;
  video.play().catch((error) => console.error(`❌ The lesson video did not play: ${error?.message ?? error}`));
}

function onThumbClick(event, index) {
  if (TRAINING_LESSONS[index].file === null) {
    openDownloadPage();
    return;
  }
  if (event.ctrlKey || event.metaKey) {
    writeSetting('watchedLessons', [...watchedLessons().add(index)].sort((a, b) => a - b));
  } else {
    writeSetting('currentTrainingLesson', String(index));
    loadLesson(index, true);
  }
  markThumbs();
}

function buildThumb({ title: lessonTitle, file }, index) {
  const thumb = part('button', file === null ? 'training-thumb download' : 'training-thumb');
  thumb.type = 'button';
  thumb.dataset.index = String(index);
  thumb.append(part('span', 'training-thumb-number', `Lesson ${index + 1}`), part('span', 'training-thumb-title', lessonTitle));
  thumb.addEventListener('click', (event) => onThumbClick(event, index));
  return thumb;
}

function refreshArrows() {
  const end = strip.scrollWidth - strip.clientWidth;
  arrows.back.disabled = strip.scrollLeft <= 0;
  arrows.forward.disabled = strip.scrollLeft >= end - 1;
}

function arrow(text, direction) {
  const button = part('button', 'training-arrow', text);
  button.type = 'button';
  button.addEventListener('click', () => {
    strip.scrollBy({ left: direction * STRIP_STEP_PX, behavior: 'smooth' });
    setTimeout(refreshArrows, ARROW_CHECK_DELAY_MS);
  });
  return button;
}

function build() {
  dialog = createInfoDialog({
    overlayId: 'trainingOverlay', dialogId: 'trainingWindow', title: '🎓 Training', boxClass: 'training-window',
    onClose: () => video.pause(),
  });
  video = Object.assign(document.createElement('video'), { id: 'trainingVideo', controls: true, preload: 'metadata' });
  video.addEventListener('loadedmetadata', onVideoReady);
  video.addEventListener('error', () => console.error(`❌ The lesson video did not load: ${video.getAttribute('src')}`));
  title = part('div', 'training-title');
  title.id = 'trainingLessonTitle';
  strip = part('div', 'training-strip');
  strip.id = 'trainingStrip';
  strip.append(...TRAINING_LESSONS.map(buildThumb));
  strip.addEventListener('scroll', refreshArrows);
  arrows = { back: arrow('◀', -1), forward: arrow('▶', 1) };
  arrows.back.id = 'trainingStripBack';
  arrows.forward.id = 'trainingStripForward';
  const lessons = part('div', 'training-lessons');
  lessons.append(arrows.back, strip, arrows.forward);
  dialog.dialog.append(video, title, lessons);
}

export function openTraining() {
  if (dialog === null) build();
  dialog.show();
  markThumbs();
  refreshArrows();
  loadLesson(currentLesson(), false);
}
