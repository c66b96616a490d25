// The current song as the show's storage sees it: the song name (the audio file's name without
// its extension; a loaded file's `audioFile` only while no song is open), the audio file's full
// path and the paths of the fountain and recovery files beside it. Pure: no DOM, importable in
// Node.

export const FOUNTAIN_EXTENSION = '.fountain';
export const RECOVERY_EXTENSION = '.fountain.recovery';

const song = { name: null, audioPath: null, fountainPath: null };

/**
 * The last component of a path whose folders are separated by "/" or "\".
 * @param {string} path
 * @returns {string}
 */
export function fileNameOf(path) {
  const parts = String(path).split(/[\\/]/);
  return parts[parts.length - 1];
}

/**
 * A file name without its last extension ("a.b.mp3" → "a.b"; ".mp3" stays as it is).
 * @param {string} fileName
 * @returns {string}
 */
export function withoutLastExtension(fileName) {
  const dot = fileName.lastIndexOf('.');
  return dot > 0 ? fileName.slice(0, dot) : fileName;
}

/**
 * The fountain file of an audio file: its folder components joined by "/", then the song name
 * and ".fountain". "C:\Music\Song.mp3" → "C:/Music/Song.fountain".
 * @param {string} audioPath
 * @returns {string}
 */
export function fountainPathFor(audioPath) {
  const parts = String(audioPath).split(/[\\/]/);
  const name = withoutLastExtension(parts.pop());
  return [...parts, `${name}${FOUNTAIN_EXTENSION}`].join('/');
}

/**
 * The recovery file beside a fountain file: "…/Song.fountain" → "…/Song.fountain.recovery".
 * @param {string} fountainPath
 * @returns {string}
 */
export function recoveryPathFor(fountainPath) {
  return fountainPath.slice(0, -FOUNTAIN_EXTENSION.length) + RECOVERY_EXTENSION;
}

/**
 * Records the song from an audio file: a File (or anything with a `name`), or a path or file
 * name as text. A text that names folders also becomes the audio path.
 * @param {string | { name?: string, path?: string } | null | undefined} file
 */
export function setCurrentAudioFile(file) {
  const given = typeof file === 'string' ? file : file?.path ?? file?.name;
  if (typeof given !== 'string' || given === '') {
    song.name = null;
    song.audioPath = null;
    song.fountainPath = null;
    return;
  }
  song.name = withoutLastExtension(fileNameOf(given));
  const hasFolder = /[\\/]/.test(given);
  song.audioPath = hasFolder ? given : null;
  song.fountainPath = hasFolder ? fountainPathFor(given) : null;
}

/**
 * The song name, or null when no song is open.
 * @returns {string | null}
 */
export function getCurrentFileName() {
  return song.name;
}

/**
 * A loaded fountain file's `audioFile` names the song only while none is open: an open song
 * names its own file, and an empty name (which no save could use) never names one.
 * @param {string | null} name
 */
export function nameSongFromFile(name) {
  if (song.name === null && typeof name === 'string' && name !== '') song.name = name;
}

/**
 * { name, audioPath, fountainPath, recoveryPath } of the current song (null where unknown).
 * @returns {{
 *   name: string | null, audioPath: string | null, fountainPath: string | null, recoveryPath: string | null,
 * }}
 */
export function currentSong() {
  return {
    name: song.name,
    audioPath: song.audioPath,
    fountainPath: song.fountainPath,
    recoveryPath: song.fountainPath === null ? null : recoveryPathFor(song.fountainPath),
  };
}
