// The decoded-song player's clock: play, pause, seeks and rate changes follow the audio
// context's time, and the end of the song is reported once, not after a pause or a seek.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DecodedPlayer } from '../../page/editor/playback/decoded-player.js';

function fakeContext() {
  const context = {
    currentTime: 0,
    destination: { name: 'speakers' },
    sources: [],
    createBufferSource() {
      const source = {
        playbackRate: { value: 1 },
        connect(node) { source.output = node; },
        disconnect() { source.output = null; },
        start(when, offset) { source.startedAt = offset; },
        stop() { source.stopped = true; queueMicrotask(() => source.onended?.()); },
      };
      context.sources.push(source);
      return source;
    },
  };
  return context;
}

test('the clock follows the context while playing and holds while paused, seeks and rates included', async () => {
  const context = fakeContext();
  const player = new DecodedPlayer(context, { duration: 10 });
  assert.equal(player.paused, true);
  await player.play();
  context.currentTime = 2;
  assert.equal(player.currentTime, 2);
  player.playbackRate = 0.5;
  context.currentTime = 4;
  assert.equal(player.currentTime, 3, 'half speed after the change');
  player.currentTime = 8;
  assert.equal(context.sources.at(-1).startedAt, 8, 'a seek while playing restarts the sound there');
  assert.equal(context.sources.at(-1).playbackRate.value, 0.5);
  context.currentTime = 6;
  player.pause();
  assert.equal(player.currentTime, 9);
  context.currentTime = 100;
  assert.equal(player.currentTime, 9, 'a paused player keeps its time');
  assert.equal(context.sources.at(-1).output, null, 'the stopped sound is disconnected');
});

test('the end is reported once, and playing again at the end starts from the beginning', async () => {
  const context = fakeContext();
  const player = new DecodedPlayer(context, { duration: 10 });
  let ended = 0;
  player.onended = () => { ended += 1; };
  await player.play();
  player.pause();
  player.currentTime = 3;
  await new Promise((done) => setTimeout(done));
  assert.equal(ended, 0, 'a pause or a seek is not the end');
  await player.play();
  context.sources.at(-1).onended();
  assert.equal(ended, 1);
  assert.equal(player.currentTime, 10);
  await player.play();
  assert.equal(context.sources.at(-1).startedAt, 0);
});
