// The packages that hand a saved show to someone else, as plain data: the share package written
// beside the song and the submission package sent to the song collection service, the e-mail
// address a submission is made under, and the texts that report each outcome. No file, network
// or DOM access here; app/song-sharing.js runs the flows.

export const SHARE_LEVEL = 6;
export const SUBMIT_LEVEL = 9;
export const SUBMIT_PATH = 'api/submit-song.php';
export const EMAIL_KEYS = Object.freeze(['userEmail', 'email', 'choreographer_email']);
// Values earlier versions left in the e-mail keys that name no one.
export const EMAIL_PLACEHOLDERS = Object.freeze(['', 'null', 'undefined', 'user@example.com']);

export const SHARING_MESSAGES = Object.freeze({
  noSong: 'No song is currently loaded. Please load a song first.',
  sharing: 'Creating share package...',
  packaging: 'Packaging song...',
  submitting: 'Submitting song...',
  noFountain: (song) => `No fountain file found for "${song}". Please save your work first.`,
  noFountainToSubmit: (song) => `No fountain file found for "${song}". Please save your work first (Cmd/Ctrl+S).`,
  unreadableFountain: (song) => `Unable to read fountain file for "${song}". Please save your work first.`,
  unreadableAudio: 'Unable to read audio file. Please try again.',
  noZip: 'The ZIP library is not loaded, so no package can be made. Please refresh the page and try again.',
  shareFailed: 'Failed to create share package: ',
  saveFirst: 'This show has unsaved changes. Save them first, so that the package holds the show as you see it?',
  confirmSubmit: (song) => `This will upload "${song}" with its fountain file and CTL to the database. Continue?`,
  emailTitle: 'Email Required',
  emailPrompt: 'Please enter your email address:\n(This will be saved for future submissions)',
  emailMissing: 'Email is required to submit a song.',
  emailInvalid: 'Please enter a valid email address.',
  invalidJson: 'Server returned invalid JSON: ',
  submitFailed: '❌ Submission failed: ',
  submitError: (reason) => `❌ Error submitting song: ${reason}\n\nPlease check the console for details.`,
  songNamePrompt: 'Enter a name for this song:',
  noSongName: 'No song name provided',
  noStoredShow: 'No fountain file found in storage. Please save your work first.',
});

/**
 * The share package's file name for a song.
 * @param {string} song
 * @returns {string}
 */
export const sharePackageName = (song) => `${song} (Share).zip`;

/**
 * Whether a folder entry is a wave sequence CSV file (".csv" in any case).
 * @param {{ name: string, isFile?: boolean }} entry
 * @returns {boolean}
 */
export const isCsvEntry = (entry) => entry.isFile !== false && /\.csv$/i.test(entry.name);

/**
 * A saved fountain file's text written again with two-space indentation; throws when it is not JSON.
 * @param {string} text
 * @returns {string}
 */
export const reindentedShow = (text) => JSON.stringify(JSON.parse(text), null, 2);

/**
 * Whether a text is an e-mail address: no blanks, exactly one "@", and a dot with text on both
 * sides after it.
 * @param {string} text
 * @returns {boolean}
 */
export function isEmailAddress(text) {
  if (/\s/.test(text)) return false;
  const parts = text.split('@');
  if (parts.length !== 2 || parts[0] === '') return false;
  const dot = parts[1].lastIndexOf('.');
  return dot > 0 && dot < parts[1].length - 1;
}

const usable = (value) => typeof value === 'string' && !EMAIL_PLACEHOLDERS.includes(value.trim())
  && isEmailAddress(value.trim());

/**
 * The first usable address among the stored values of EMAIL_KEYS, and the keys whose values
 * are placeholders or not addresses (to be removed when none is usable).
 * @param {(key: string) => string | null} read
 * @returns {{ address: string | null, unusableKeys: string[] }}
 */
export function storedEmail(read) {
  const values = EMAIL_KEYS.map((key) => [key, read(key)]);
  const found = values.find(([, value]) => usable(value));
  return {
    address: found ? found[1].trim() : null,
    unusableKeys: values.filter(([, value]) => value !== null && !usable(value)).map(([key]) => key),
  };
}

/**
 * The share package's success report.
 * @param {{ packageName: string, folder: string, audioName: string, song: string, csvCount: number }} facts
 * @returns {string}
 */
export function shareReport({ packageName, folder, audioName, song, csvCount }) {
  const csv = csvCount > 0 ? ` + ${csvCount} CSV file${csvCount === 1 ? '' : 's'}` : '';
  return `Share package created successfully!\n\nFile: ${packageName}\nLocation: ${folder}\nContents: ${audioName} + ${song}.fountain${csv}`;
}

const kb = (bytes) => Math.round(bytes / 1024);

/**
 * The report of a stored submission.
 * @param {{ action?: string, id?: any }} reply
 * @param {{ song: string, email: string, duration: number | null, audioName: string, audioBytes: number,
 *   fountainBytes: number, ctlBytes: number | null, zipBytes: number }} facts
 * @returns {string}
 */
export function submissionReport(reply, facts) {
  const action = typeof reply.action === 'string' && reply.action !== '' ? reply.action : 'submitted';
  return `✅ Song ${action} successfully!\n\n`
    + `Title: ${facts.song}\n`
    + `Artist: ${facts.email}\n`
    + (Number.isFinite(facts.duration) && facts.duration > 0 ? `Duration: ${Math.round(facts.duration)}s\n` : '')
    + '\nZip package includes:\n'
    + `  • ${facts.audioName} (${kb(facts.audioBytes)}KB)\n`
    + `  • ${facts.song}.fountain (${kb(facts.fountainBytes)}KB)\n`
    + (facts.ctlBytes !== null ? `  • ${facts.song}.ctl (${kb(facts.ctlBytes)}KB)\n` : '')
    + `\nZip size: ${kb(facts.zipBytes)}KB`
    + (reply.id !== undefined && reply.id !== null ? `\nDatabase ID: ${reply.id}` : '');
}

/**
 * The service's reply text read as JSON; throws "Server returned invalid JSON: …" otherwise.
 * @param {string} text
 * @returns {any}
 */
export function parsedReply(text) {
  try {
    return JSON.parse(text);
  } catch {
    throw new Error(`${SHARING_MESSAGES.invalidJson}${text.slice(0, 200)}`);
  }
}

/**
 * The failure text of a reply without `success`.
 * @param {any} reply
 * @returns {string}
 */
export function failureText(reply) {
  const reason = reply?.error || reply?.message || 'Unknown error';
  return `${SHARING_MESSAGES.submitFailed}${reason}`;
}

/**
 * The submission address under the service's address: "<service>/api/submit-song.php". Only an
 * HTTPS service is used (plain HTTP only to this machine's loopback address); otherwise null.
 * @param {string} serviceAddress
 * @returns {string | null}
 */
export function submissionAddress(serviceAddress) {
  let base;
  try {
    base = new URL(serviceAddress.endsWith('/') ? serviceAddress : `${serviceAddress}/`);
  } catch {
    return null;
  }
  const loopback = ['127.0.0.1', 'localhost', '[::1]'].includes(base.hostname);
  if (base.protocol !== 'https:' && !(base.protocol === 'http:' && loopback)) return null;
  return new URL(SUBMIT_PATH, base).href;
}
