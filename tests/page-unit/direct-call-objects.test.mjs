import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createDirectCallObjects } from '../../page/app/direct-call-objects.js';
import { State } from '../../page/document/state.js';

function objectsWith({ simulatorApi = null } = {}) {
  const calls = [];
  const transport = {
    play: () => calls.push('play'),
    pause: () => calls.push('pause'),
    stop: () => calls.push('stop'),
    audioSync: (data) => calls.push(['audioSync', data]),
  };
  return { calls, ...createDirectCallObjects({ transport, simulatorApi }) };
}

test('TQ5Bridge calls a simulator member with the data and answers its result', () => {
  const calls = [];
  const simulatorApi = { setBrightness: (data) => { calls.push(data); return 'done'; }, version: '1' };
  const { TQ5Bridge } = objectsWith({ simulatorApi });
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
  assert.equal(objectsWith().TQ5Bridge.sendToSimulator('setBrightness', {}), undefined, 'no simulator');
});

test('AudioGridAPI calls the transport; the bridge reaches it too, but not its other members', () => {
  const { calls, AudioGridAPI, TQ5Bridge } = objectsWith();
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
  assert.deepEqual(objectsWith().TQ5State, {
    simulator: { isRunning: false, brightness: 100, formations: {} },
    audioGrid: { isPlaying: false, currentTime: 0, duration: 0, timeline: [] },
    ui: { viewOptions: { waveform: true, beatMarkers: true, beatDetection: true, lyrics: true } },
  });
});
