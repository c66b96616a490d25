// The Lyrics Helper: its window, built hidden, and the `lyricsHelper` service through which a
// click on a WATER header cell places the selected words as a note.
import { provideService } from '../core/services.js';
import { LyricsHelper, installLyricsPalette } from '../editor/lyrics/lyrics-helper.js';

export function installLyricsHelper() {
  installLyricsPalette();
  provideService('lyricsHelper', LyricsHelper);
}
