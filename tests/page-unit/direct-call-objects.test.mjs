import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { AudioGridAPI, TQ5Bridge, TQ5State, registerTransport } from '../../page/frame/direct-call-objects.js';
import { State } from '../../page/document/state.js';

afterEach(() => {
  delete globalThis.SimulatorAPI;
  registerTransport({});
});

test('TQ5Bridge calls a simulator member with the data and answers its result', () => {
  const calls = [];
  globalThis.SimulatorAPI = { setBrightness: (data) => { calls.push(data); return 'done'; }, version: '1' };
  const cases = [
    // [command, answer, calls after]
    ['setBrightness', 'done', [{ level: 80 }]],
    ['missing', undefined, []],
    ['version', undefined, []],
    ['constructor', undefined, []],
    ['toString', undefined, []],
    ['__proto__', undefined, []],
  ];
  for (const [command, answer, after] of cases) {
    calls.length = 0;
    assert.equal(TQ5Bridge.sendToSimulator(command, { level: 80 }), answer, command);
    assert.deepEqual(calls, after, command);
  }
  delete globalThis.SimulatorAPI;
  assert.equal(TQ5Bridge.sendToSimulator('setBrightness', {}), undefined, 'no simulator yet');
});

test('AudioGridAPI does nothing until the transport registers, then calls it; the bridge reaches it too', () => {
  for (const member of ['play', 'pause', 'stop', 'audioSync']) {
    assert.doesNotThrow(() => AudioGridAPI[member](), `${member} before the transport exists`);
  }
  const calls = [];
  registerTransport({
    play: () => calls.push('play'),
    pause: () => calls.push('pause'),
    stop: () => calls.push('stop'),
    audioSync: (data) => calls.push(['audioSync', data]),
  });
  AudioGridAPI.play();
  TQ5Bridge.sendToAudioGrid('pause');
  TQ5Bridge.sendToAudioGrid('stop', {});
  TQ5Bridge.sendToAudioGrid('audioSync', { offset: 0.5 });
  TQ5Bridge.sendToAudioGrid('State', {});
  assert.deepEqual(calls, ['play', 'pause', 'stop', ['audioSync', { offset: 0.5 }]]);
  assert.equal(AudioGridAPI.State, State);
  assert.equal(AudioGridAPI.initialized, true);
});

test('TQ5State starts with its fixed record', () => {
  assert.deepEqual(TQ5State, {
    simulator: { isRunning: false, brightness: 100, formations: {} },
    audioGrid: { isPlaying: false, currentTime: 0, duration: 0, timeline: [] },
    ui: { viewOptions: { waveform: true, beatMarkers: true, beatDetection: true, lyrics: true } },
  });
});
