// What the system information dialog shows and exports, without the DOM: the display texts, the
// performance rating from three timed tests, and the "system-info.rtf" document. The RTF is pure
// ASCII: backslashes and braces are escaped and every other character outside printable ASCII
// is written as an RTF Unicode escape, so a GPU name or a "×" survives any reader.

export const RTF_FILE_NAME = 'system-info.rtf';
export const RTF_MIME_TYPE = 'application/rtf';

// The three timed tests: how many milliseconds cost one point.
export const TEST_DIVISORS = Object.freeze({ math: 10, dom: 5, canvas: 10 });

/**
 * One test's score from its time in milliseconds: 100 less a point per `divisor` ms, 0 … 100.
 * @param {number} ms
 * @param {number} divisor
 * @returns {number}
 */
export function testScore(ms, divisor) {
  return Math.min(100, Math.max(0, 100 - ms / divisor));
}

/**
 * The rating text from the scores of the tests that ran: "87% (Excellent)".
 * @param {number[]} scores
 * @returns {string}
 */
export function ratingText(scores) {
  const rating = Math.round(scores.reduce((sum, score) => sum + score, 0) / scores.length);
  let word = 'Poor';
  if (rating >= 80) word = 'Excellent';
  else if (rating >= 60) word = 'Good';
  else if (rating >= 40) word = 'Fair';
  return `${rating}% (${word})`;
}

/**
 * "1.25x (125%)" for a device pixel ratio of 1.25.
 * @param {number} ratio
 * @returns {string}
 */
export function displayScaleText(ratio) {
  return `${ratio.toFixed(2)}x (${Math.round(ratio * 100)}%)`;
}

/**
 * "1920 × 1080 pixels".
 * @param {number} width
 * @param {number} height
 * @returns {string}
 */
export function screenText(width, height) {
  return `${width} × ${height} pixels`;
}

/**
 * A text as RTF body text: "\", "{" and "}" escaped, a tab as \tab, line breaks as \line, other
 * control characters as blanks, and every character above ASCII as \uN? (N a signed 16-bit
 * number; characters beyond 16 bits as their two UTF-16 halves).
 * @param {string} text
 * @returns {string}
 */
export function rtfEscape(text) {
  let out = '';
  for (let i = 0; i < text.length; i += 1) {
    const code = text.charCodeAt(i);
    const char = text[i];
    if (char === '\\' || char === '{' || char === '}') out += `\\${char}`;
    else if (char === '\t') out += '\\tab ';
    else if (char === '\n') out += '\\line ';
    else if (code < 0x20 || code === 0x7f) out += ' ';
    else if (code < 0x80) out += char;
    else out += `\\u${code > 0x7fff ? code - 0x10000 : code}?`;
  }
  return out;
}

/**
 * The "system-info.rtf" document: Arial 12 pt, the bold heading, the three lines and the rating.
 * @param {{ gpu: string, screen: string, scale: string, rating: string }} info
 * @returns {string}
 */
export function systemInfoRtf({ gpu, screen, scale, rating }) {
  const line = (label, value) => `{\\b ${rtfEscape(label)}}\\tab ${rtfEscape(value)}\\par\n`;
  return '{\\rtf1\\ansi\\deff0\\uc1\n'
    + '{\\fonttbl{\\f0 Arial;}}\n'
    + '\\f0\\fs24\n'
    + '{\\b System Information}\\par\n'
    + '\\par\n'
    + line('GPU:', gpu)
    + line('Screen Resolution:', screen)
    + line('Display Scale:', scale)
    + '\\par\n'
    + line('Performance Rating:', rating)
    + '}\n';
}
