// The audio fixtures of the browser tests, made by scripts/make-audio-fixtures when missing.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { resolve } from 'node:path';

const root = resolve(fileURLToPath(new URL('.', import.meta.url)), '../..');
const folder = resolve(root, 'tests/fixtures/audio');

export function audioFixture(name) {
  const path = resolve(folder, name);
  if (!existsSync(path)) execFileSync(resolve(root, 'scripts/make-audio-fixtures'), [folder], { stdio: 'ignore' });
  return path;
}

// Opens the page without its splash and loads a song through the page's file chooser.
export async function openPageWithSong(page, fixtureName) {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.AudioMod !== undefined && document.getElementById('ticks')?.dataset.originX !== undefined);
  await page.setInputFiles('#fileInput', audioFixture(fixtureName));
  await page.locator('#messageModal').waitFor({ state: 'visible' });
  await page.locator('#messageModalButtons button').first().click();
}
