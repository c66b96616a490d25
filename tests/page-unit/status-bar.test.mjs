import { test } from 'node:test';
import assert from 'node:assert/strict';
import { statusDisplay, songDisplay } from '../../page/editor/status-bar.js';
import { withoutLastExtension } from '../../page/document/current-song.js';

test('status text starts with a capital and names its colour class', () => {
  const cases = [
    ['playback', { text: 'Playback', colourClass: 'playback' }],
    ['Editing', { text: 'Editing', colourClass: 'editing' }],
    ['SAVED', { text: 'SAVED', colourClass: 'saved' }],
    ['', { text: '', colourClass: '' }],
  ];
  for (const [status, expected] of cases) assert.deepEqual(statusDisplay(status), expected, status);
});

test('song item: name, path in brackets, or the no-song text', () => {
  const cases = [
    ['Thunder', '/music/Thunder.mp3', 'Thunder [/music/Thunder.mp3]'],
    ['Thunder', '', 'Thunder'],
    ['', '/music/Thunder.mp3', 'No audio loaded'],
    [null, '', 'No audio loaded'],
  ];
  for (const [name, path, expected] of cases) assert.equal(songDisplay(name, path), expected, `${name} ${path}`);
});

test('file names lose only their last extension', () => {
  const cases = [
    ['Thunder.mp3', 'Thunder'],
    ['my.song.final.wav', 'my.song.final'],
    ['NoExtension', 'NoExtension'],
    ['.hidden', '.hidden'],
  ];
  for (const [name, expected] of cases) assert.equal(withoutLastExtension(name), expected, name);
});
