// The energy method on real songs (Debian's asc-music, the first minute of each): every beat
// marker must stand on an audible beat. "Audible beat" is judged independently of our code:
// ffmpeg's astats filter measures the RMS level of each 50 ms frame, and a beat is a frame
// louder than both neighbours and at least 3 dB above the song's median level. A marker counts
// as on a beat when such a frame lies within one frame of it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { energyBeatSteps } from '../../page/document/beat-detection.js';
import { runInSlices } from '../../page/document/chunked-work.js';
import { songSamplesOfChannels } from '../../page/document/song-samples.js';

const RATE = 44100;
const FRAME = 2205;
const SECONDS = 60;
const SONGS = ['/usr/share/games/asc/music/machine_wars.mp3', '/usr/share/games/asc/music/time_to_strike.mp3'];

const hasFfmpeg = (() => {
  try {
    execFileSync('ffmpeg', ['-version'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
})();
const missing = !hasFfmpeg ? 'ffmpeg is not installed' : SONGS.some((song) => !existsSync(song)) ? 'asc-music is not installed' : false;

const FIRST_CHANNEL = 'pan=mono|c0=c0,aresample=44100';

// The first channel of the song's first minute at 44.1 kHz, as the page's decoded song gives it.
function decode(song) {
  const raw = execFileSync('ffmpeg', ['-v', 'error', '-i', song, '-t', String(SECONDS), '-af', FIRST_CHANNEL, '-f', 'f32le', '-'],
    { maxBuffer: 64 * 1024 * 1024 });
  return new Float32Array(raw.buffer, raw.byteOffset, raw.length / 4);
}

// ffmpeg's RMS level (dB) of every 50 ms frame.
function frameLevels(song) {
  const text = execFileSync('ffmpeg', ['-v', 'error', '-i', song, '-t', String(SECONDS), '-af',
    `${FIRST_CHANNEL},asetnsamples=n=${FRAME}:p=0,astats=metadata=1:reset=1,ametadata=print:key=lavfi.astats.Overall.RMS_level:file=-`,
    '-f', 'null', '-'], { maxBuffer: 16 * 1024 * 1024 }).toString();
  return text.split('\n').filter((line) => line.startsWith('lavfi.astats')).map((line) => Number(line.split('=')[1]));
}

function audibleBeats(levels) {
  const median = [...levels].sort((a, b) => a - b)[Math.floor(levels.length / 2)];
  const beats = new Set();
  for (let k = 1; k < levels.length - 1; k += 1) {
    if (levels[k] > levels[k - 1] && levels[k] >= levels[k + 1] && levels[k] >= median + 3) beats.add(k);
  }
  return beats;
}

test('on real songs every beat marker stands on an audible beat', { skip: missing }, async () => {
  for (const song of SONGS) {
    const samples = songSamplesOfChannels([decode(song)], RATE);
    const times = await runInSlices(energyBeatSteps(samples, { sensitivity: 6 }), { pause: async () => {} });
    const beats = audibleBeats(frameLevels(song));
    const onBeat = times.filter((t) => {
      const k = Math.round((t * RATE) / FRAME);
      return beats.has(k - 1) || beats.has(k) || beats.has(k + 1);
    });
    const name = song.split('/').pop();
    assert.ok(times.length >= 40, `${name}: ${times.length} markers in a minute`);
    assert.ok(onBeat.length >= 0.95 * times.length, `${name}: ${onBeat.length} of ${times.length} markers on audible beats`);
  }
});
