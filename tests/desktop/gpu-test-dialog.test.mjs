// The GPU test dialog in the built application: "Test 1,000" times the page's step and then
// one native request. The application never takes a software device, so on a machine without
// a graphics processor the request fails with the adapter error, shown as an error line.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { DesktopSession, readUntil } from './desktop-session.mjs';

let session;

const ADAPTER_ERROR = 'Failed to initialize GPU: Failed to find suitable GPU adapter';

// The result lines without their time stamps, with their colours.
const resultLines = () => session.evaluate(`Array.from(document.querySelectorAll('#gpuTestResults > div'),
  (row) => ({ text: row.textContent.replace(/^\\[[^\\]]*\\] /, ''), colour: getComputedStyle(row).color }))`);

before(async () => {
  session = await DesktopSession.launch();
  await session.waitForLoad();
  // The splash screen covers the page at first; a click then would land on it.
  await session.waitFor('window.AudioGridAPI?.initialized === true && !document.getElementById("splash-screen")');
});

after(async () => {
  await session?.close();
});

test('"Test 1,000" logs the page timing, then the GPU timing or the adapter error', async () => {
  assert.equal(await session.evaluate(`document.getElementById('gpuStatus').textContent`), 'JS');
  await session.evaluate('showGpuTestDialog()');
  assert.ok(await session.evaluate(`document.getElementById('gpuTestDialog').classList.contains('visible')`));
  const welcome = await resultLines();
  assert.equal(welcome[0].text, '🎮 GPU Acceleration Comparison Ready!');

  await session.clickElement('gpuTest1000');
  const finished = (lines) => lines.slice(welcome.length)
    .some(({ text }) => text.startsWith('❌ Error:') || /^(⚖️|💡|🐌)/u.test(text));
  const lines = (await readUntil(resultLines, finished, 60000)).slice(welcome.length).map(({ text }) => text);
  assert.deepEqual(lines.slice(0, 3), [
    '━'.repeat(60), '🧪 Testing 1,000 particles...', '💻 JavaScript (CPU):',
  ]);
  assert.match(lines[3], /^ {3}⏱️ {2}Time: \d+\.\d\dms$/u);
  if (lines[4] === '🎮 GPU (native compute):') {
    assert.match(lines[5], /^ {3}⏱️ {2}Time: \d+\.\d\dms$/u);
  } else {
    const rows = await resultLines();
    assert.deepEqual(rows.at(-1), { text: `❌ Error: ${ADAPTER_ERROR}`, colour: 'rgb(244, 135, 113)' });
    assert.ok(session.output.includes('🚀 Initializing GPU compute...'), session.output);
  }

  await session.clickElement('gpuTestClear');
  assert.deepEqual(await resultLines(), welcome);
  await session.clickElement('closeGpuTestBtn');
  assert.equal(await session.evaluate(`document.getElementById('gpuTestOverlay').classList.contains('visible')`), false);
});

test('the status bar names the families on the GPU path in green, and shows JS in grey otherwise', async () => {
  const status = () => session.evaluate(`(() => {
    const field = document.getElementById('gpuStatus');
    return { text: field.textContent, colour: getComputedStyle(field).color };
  })()`);
  const grey = await status();
  assert.equal(grey.text, 'JS');
  await session.evaluate('SimulatorAPI.gpuPaths.modules.setOnGpu(true); SimulatorAPI.gpuPaths.peacock.setOnGpu(true)');
  assert.deepEqual(await status(), { text: 'GPU (Modules, Peacock)', colour: 'rgb(0, 255, 0)' });
  await session.evaluate('SimulatorAPI.gpuPaths.modules.setOnGpu(false); SimulatorAPI.gpuPaths.peacock.setOnGpu(false)');
  assert.deepEqual(await status(), grey);
});
