// The training lessons in their order, each with its title and video file (the file names keep
// their blanks as the video server has them), and the lesson records kept in the settings store.
// The last lesson has no video: it opens the download page.

export const TRAINING_LESSONS = Object.freeze([
  ['Welcome To TQ5', 'Lesson_ 1.mp4'],
  ['Installing the Software', 'Lesson_2 .mp4'],
  ['Opening a Song', 'Lesson_3.mp4'],
  ['Markers', 'Lesson_4.mp4'],
  ['Timeline', 'Lesson_5.mp4'],
  ['Working with Water', 'Lesson_6.mp4'],
  ['Expanding The Grid', 'Lesson_7.mp4'],
  ['Cut - Copy - Paste', 'Lesson_8.mp4'],
  ['Sweeps and Motion', 'Lesson_9.mp4'],
  ['Spout and Helix', 'Lesson_10.mp4'],
  ['Wave Builder', 'Lesson_11.mp4'],
  ['Import Waves', 'Lesson_12.mp4'],
  ['Palettes', 'Lesson_13.mp4'],
  ['Painting Lights', 'Lesson_14.mp4'],
  ['Layered Lighting Effects', 'Lesson_15.mp4'],
  ['Advanced Lighting', 'Lesson_16.mp4'],
  ['Sequences', 'Lesson_17.mp4'],
  ['Lyrics Helper', 'Lesson_18.mp4'],
  ['Presentation Mode', 'Lesson_19.mp4'],
  ['Record Video', 'Lesson_20.mp4'],
  ['Submitting a Song', 'Lesson_21.mp4'],
  ['Making a Backup', 'Lesson_22.mp4'],
  ['Optimizing the Simulator', 'Lesson_23.mp4'],
  ['Join Us On Slack', 'Lesson_24.mp4'],
  ['Download TQ5', null],
].map(([title, file]) => Object.freeze({ title, file })));

/**
 * The address of a lesson's video on the video server: "/video/" and the file name.
 * @param {string} server the server's address, for example "https://training.example.com"
 * @param {string} file
 * @returns {string}
 */
export function lessonVideoAddress(server, file) {
  return `${server.replace(/\/+$/, '')}/video/${encodeURIComponent(file)}`;
}

/**
 * A stored lesson index, or 0 when it is not a lesson with a video.
 * @param {string | null} text
 * @returns {number}
 */
export function lessonIndex(text) {
  const index = Number(text);
  return Number.isInteger(index) && index >= 0 && TRAINING_LESSONS[index]?.file != null ? index : 0;
}

/**
 * The stored watched lessons as a set of lesson indices (anything else in the list is dropped).
 * @param {unknown[]} list
 * @returns {Set<number>}
 */
export function watchedSet(list) {
  return new Set(list.filter((index) => Number.isInteger(index) && index >= 0 && index < TRAINING_LESSONS.length));
}
