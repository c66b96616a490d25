// `AudioMod`: the song's player, whose current time is the show's only clock, the song's
// samples read on demand for the waveform and the analyses (song-stream.js), the two-second
// preview, the left-only routing of "FW-" files, and the
// song's sound sent on to a recording. Whatever plays the song ends in one output node before
// the speakers, and a media element gets its one media-element source only once.
// A song is loaded into a fresh player; the current one is replaced only once the new song
// has proved playable, so a refused song leaves the open show and its song as they were. The
// load is done once the song's length is known; its samples follow. A song the web view's
// media player refuses but could decode plays from its samples decoded whole, the one case
// where a song is held whole (and only when small enough to decode).
import { base64Of } from '../../core/base64.js';
import { useService } from '../../core/services.js';
import { DecodedPlayer } from './decoded-player.js';
import { readSpan, songSamplesOfBuffer } from '../../document/song-samples.js';
import { byteSourceOf, decodeWhole, songSamplesOfFile } from './song-stream.js';

export const METADATA_WAIT_MS = 3000;
export const PLAYABLE_WAIT_MS = 1000;
export const PREVIEW_SEC = 2;
export const NO_LENGTH_MESSAGE = 'the song has no playable length (its duration is 0, unknown or endless)';
const LEFT_ONLY_PREFIX = 'FW-';


let context = null;
let player = null;
let playerUrl = null;
// The whole decoded song, only while it plays from its decoded samples.
let decoded = null;
// The song's samples as the analyses read them (null until they can be read, or never).
let songSamples = null;
let currentFile = null;
let previewSource = null;
let songOutput = null;
// media element → its media-element source (the audio context makes one per element, once).
const elementSources = new WeakMap();

function audioContext() {
  if (context === null) {
    const Context = globalThis.AudioContext ?? globalThis.webkitAudioContext;
    context = new Context();
    songOutput = context.createGain();
    songOutput.connect(context.destination);
  }
  return context;
}

// The node every route of the song ends in; it feeds the speakers and any recording.
function songOutputNode() {
  audioContext();
  return songOutput;
}

function elementSourceOf(element) {
  let source = elementSources.get(element);
  if (source === undefined) {
    source = audioContext().createMediaElementSource(element);
    elementSources.set(element, source);
  }
  return source;
}

// Resumes a suspended audio context. Without a user gesture the web view may hold the resume
// back indefinitely, so the player does not wait for it longer than a moment.
async function resumeContext() {
  if (context === null || context.state !== 'suspended') return;
  const resumed = context.resume().catch((error) => {
    console.warn(`⚠️ audio context could not resume: ${error?.message ?? error}`);
  });
  await Promise.race([resumed, new Promise((done) => { setTimeout(done, PLAYABLE_WAIT_MS); })]);
}

// Resolves once the element fires one of `events`, or after `ms` (resolving false then).
function waitForEvent(element, events, ms) {
  return new Promise((resolve) => {
    const finish = (arrived) => {
      clearTimeout(timer);
      for (const name of events) element.removeEventListener(name, onEvent);
      resolve(arrived);
    };
    const onEvent = () => finish(true);
    const timer = setTimeout(() => finish(false), ms);
    for (const name of events) element.addEventListener(name, onEvent);
  });
}

const isUsableDuration = (d) => typeof d === 'number' && Number.isFinite(d) && d > 0;

// A song file: a File from the page's chooser, or { name, url, size } served by the shell.
const sourceUrlOf = (file) => (typeof file.url === 'string' ? file.url : URL.createObjectURL(file));
const ownsUrl = (file) => typeof file.url !== 'string';

const isLeftOnly = (file) => String(file.name).toUpperCase().startsWith(LEFT_ONLY_PREFIX);

// The input of a chain that sends only the left channel, as mono, to the output (the right one
// of "FW-" files carries timecode).
function leftOnlyInput() {
  const ctx = audioContext();
  const splitter = ctx.createChannelSplitter(2);
  const mono = ctx.createGain();
  mono.channelCount = 1;
  mono.channelCountMode = 'explicit';
  splitter.connect(mono, 0);
  mono.connect(songOutputNode());
  return splitter;
}

// Routes a media element's sound through the left-only chain. Any failure leaves the player
// connected as it is.
function routeLeftOnly(element) {
  try {
    elementSourceOf(element).connect(leftOnlyInput());
  } catch (error) {
    console.warn(`⚠️ left-only routing failed; the song plays in stereo: ${error?.message ?? error}`);
  }
}

// A player of the decoded song, routed like the media element would be.
function decodedPlayerOf(file, buffer) {
  const output = isLeftOnly(file) ? leftOnlyInput() : songOutputNode();
  return new DecodedPlayer(audioContext(), buffer, output);
}

// A song that neither the media player nor the decoded samples can play; its message names the
// file and the reason, for the user.
export class UnplayableSongError extends Error {}
const unplayable = (file, reason) => new UnplayableSongError(`"${file.name}" cannot be played: ${reason || 'its format is not supported'}`);

function releasePlayer() {
  if (player === null) return;
  player.onended = null;
  if (player instanceof DecodedPlayer) {
    player.release();
  } else {
    player.pause();
    player.removeAttribute('src');
    player.load();
  }
  if (playerUrl !== null) URL.revokeObjectURL(playerUrl);
  player = null;
  playerUrl = null;
}

// Loads a song; resolves, once its length is known, to { durationSec, samples } where
// `samples` promises the song's samples (null when the page cannot read them), or rejects
// with an Error, leaving the previous song in place.
async function loadFile(file) {
  const ctx = audioContext();
  const element = new Audio();
  element.preload = 'auto';
  const url = sourceUrlOf(file);
  element.src = url;
  const discard = () => {
    element.removeAttribute('src');
    if (ownsUrl(file)) URL.revokeObjectURL(url);
  };
  try {
    if (!(element.readyState >= 1)) await waitForEvent(element, ['loadedmetadata', 'error'], METADATA_WAIT_MS);
    const refused = element.error !== null;
    const buffer = refused ? await decodeWhole(ctx, file) : null;
    if (refused && buffer === null) throw unplayable(file, element.error.message);
    const durationSec = buffer?.duration ?? element.duration;
    if (!isUsableDuration(durationSec)) throw new Error(NO_LENGTH_MESSAGE);
    stopPreview();
    releasePlayer();
    decoded = buffer;
    songSamples = null;
    currentFile = file;
    if (refused) {
      discard();
      usePlayer(decodedPlayerOf(file, buffer), null);
    } else {
      usePlayer(element, ownsUrl(file) ? url : null);
      if (isLeftOnly(file)) routeLeftOnly(element);
    }
    const samples = buffer !== null ? Promise.resolve(songSamplesOfBuffer(buffer)) : songSamplesOfFile(ctx, file);
    samples.then((read) => {
      if (currentFile === file) songSamples = read;
    });
    return { durationSec, samples };
  } catch (error) {
    discard();
    throw error;
  }
}

function usePlayer(next, url) {
  player = next;
  playerUrl = url;
  player.onended = () => useService('playback').onEnded();
}

// The media element refused the song after it loaded: the song decoded whole takes over where
// the element stood; a song that cannot be decoded cannot be played.
async function fallBackToDecoded(refusal) {
  const file = currentFile;
  if (player instanceof DecodedPlayer) throw unplayable(file, refusal.message);
  const buffer = await decodeWhole(audioContext(), file);
  if (buffer === null) throw unplayable(file, player?.error?.message ?? refusal.message);
  if (file !== currentFile) return;
  const at = getTime();
  const rate = getPlaybackRate();
  console.warn(`⚠️ the media player refused "${file.name}"; it plays from its decoded samples`);
  releasePlayer();
  decoded = buffer;
  usePlayer(decodedPlayerOf(currentFile, decoded), null);
  player.playbackRate = rate;
  player.currentTime = at;
}

// Counts play and pause requests: a pause that comes while a start still waits for the audio
// context or the song's data cancels that start.
let playRequests = 0;

async function play() {
  if (player === null) throw new Error('no song is loaded');
  const request = ++playRequests;
  await resumeContext();
  if (player.readyState < 3 && player.error === null) await waitForEvent(player, ['canplay', 'canplaythrough', 'error'], PLAYABLE_WAIT_MS);
  if (request !== playRequests) return;
  if (player.error !== null) await fallBackToDecoded(player.error);
  try {
    await player.play();
  } catch (error) {
    if (error?.name !== 'NotSupportedError') throw error;
    await fallBackToDecoded(error);
    await player.play();
  }
}

function pause() {
  playRequests += 1;
  player?.pause();
}

function getTime() {
  const t = player?.currentTime;
  return Number.isFinite(t) ? t : 0;
}

function setTime(t) {
  if (player === null) return;
  try {
    player.currentTime = t;
  } catch (error) {
    console.warn(`⚠️ the player refused the time ${t}: ${error?.message ?? error}`);
  }
}

function getPlaybackRate() {
  const rate = player?.playbackRate;
  return Number.isFinite(rate) && rate > 0 ? rate : 1;
}

function getDuration() {
  if (decoded !== null) return decoded.duration;
  const d = player?.duration;
  return Number.isFinite(d) ? d : 0;
}

function setPlaybackRate(rate) {
  if (player !== null) player.playbackRate = rate;
}

function stopPreview() {
  if (previewSource === null) return;
  const source = previewSource;
  previewSource = null;
  try {
    source.stop();
  } catch {
    // already ended
  }
  source.disconnect();
}

// Plays two seconds of the song from the current time through a separate source, so the
// player's time and the playhead stay where they are; only those two seconds are read. Answers
// the length played.
async function preview2s() {
  const samples = songSamples;
  if (samples === null) return 0;
  stopPreview();
  const duration = samples.durationSec;
  const start = Math.min(Math.max(0, getTime()), duration - 0.001);
  const length = Math.min(PREVIEW_SEC, duration - start);
  if (!(length > 0)) return 0;
  const ctx = audioContext();
  const from = Math.floor(start * samples.sampleRate);
  const to = Math.min(samples.frameCount, from + Math.ceil(length * samples.sampleRate));
  if (!(to > from)) return 0;
  const span = ctx.createBuffer(samples.channelCount, to - from, samples.sampleRate);
  for (let c = 0; c < samples.channelCount; c += 1) span.copyToChannel(await readSpan(samples, from, to, c), c);
  if (samples !== songSamples) return 0;
  await resumeContext();
  stopPreview();
  const source = ctx.createBufferSource();
  source.buffer = span;
  source.connect(ctx.destination);
  source.onended = () => {
    if (previewSource === source) previewSource = null;
    source.disconnect();
  };
  previewSource = source;
  source.start(0);
  return length;
}

// Sends the song's sound to a recording as well as to the speakers; answers the recording's
// audio stream and the function that ends the sending. A media element played straight to the
// speakers is routed through the audio context from then on (an element, once routed, plays
// only through it), so it keeps sounding after the recording.
async function tapSongSound() {
  if (player === null) throw new Error('no song is loaded');
  await resumeContext();
  if (!(player instanceof DecodedPlayer) && !elementSources.has(player)) elementSourceOf(player).connect(songOutputNode());
  const output = songOutputNode();
  const destination = audioContext().createMediaStreamDestination();
  output.connect(destination);
  return {
    stream: destination.stream,
    release: () => {
      try {
        output.disconnect(destination);
      } catch {
        // already disconnected
      }
    },
  };
}

async function getAudioAsBase64() {
  if (currentFile === null) return undefined;
  return base64Of(await byteSourceOf(currentFile).read(0, currentFile.size));
}

export const AudioMod = {
  loadFile,
  play,
  pause,
  getTime,
  setTime,
  getDuration,
  setPlaybackRate,
  getPlaybackRate,
  preview2s,
  stopPreview,
  getAudioAsBase64,
  getCurrentFileName: () => currentFile?.name,
  getCurrentFile: () => currentFile,
  getSongSamples: () => songSamples,
  getAudioElement: () => player,
  hasSong: () => player !== null,
  isPreviewing: () => previewSource !== null,
  tapSongSound,
  // Redraws the waveform band, with the spectrum view when asked.
  redrawWaveform: (spectrum) => useService('waveform').redraw(spectrum),
  // Stops everything when the page closes.
  shutdown() {
    stopPreview();
    player?.pause();
    context?.close().catch(() => {});
  },
};
