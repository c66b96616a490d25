// Renders the simulator's backdrop photograph, page/images/Tarrow_Bluff.jpg: a night scene of
// a bluff over still water, painted on a canvas in Debian's Chromium from a fixed seed, so the
// image is our own and the same on every run. Run: node scripts/make-backdrop.mjs
import { chromium } from '@playwright/test';
import { writeFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';

const output = fileURLToPath(new URL('../page/images/Tarrow_Bluff.jpg', import.meta.url));
const WIDTH = 2400;
const HEIGHT = 675;

// Runs in the page: paints the scene and returns it as a JPEG data URL.
function paintScene({ width, height }) {
  let seed = 20260518;
  const random = () => {
    seed = (seed * 1664525 + 1013904223) >>> 0;
    return seed / 4294967296;
  };
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext('2d');
  const horizon = Math.round(height * 0.72);

  const sky = ctx.createLinearGradient(0, 0, 0, horizon);
  sky.addColorStop(0, '#02040c');
  sky.addColorStop(0.55, '#0a1430');
  sky.addColorStop(1, '#1d2a4a');
  ctx.fillStyle = sky;
  ctx.fillRect(0, 0, width, horizon);

  for (let i = 0; i < 900; i++) {
    const x = random() * width;
    const y = random() * horizon * 0.9;
    const size = random() < 0.93 ? random() * 1.1 + 0.3 : random() * 1.8 + 1;
    ctx.fillStyle = `rgba(255, ${235 + Math.round(random() * 20)}, ${215 + Math.round(random() * 40)}, ${0.35 + random() * 0.6})`;
    ctx.beginPath();
    ctx.arc(x, y, size, 0, Math.PI * 2);
    ctx.fill();
  }

  const moonX = width * 0.22;
  const moonY = height * 0.2;
  const glow = ctx.createRadialGradient(moonX, moonY, 10, moonX, moonY, height * 0.45);
  glow.addColorStop(0, 'rgba(210, 220, 255, 0.35)');
  glow.addColorStop(1, 'rgba(210, 220, 255, 0)');
  ctx.fillStyle = glow;
  ctx.fillRect(0, 0, width, horizon);
  ctx.fillStyle = '#f1f3ff';
  ctx.beginPath();
  ctx.arc(moonX, moonY, height * 0.045, 0, Math.PI * 2);
  ctx.fill();

  // Distant hills, then the bluff rising on the right.
  ctx.fillStyle = '#0b1120';
  ctx.beginPath();
  ctx.moveTo(0, horizon);
  for (let x = 0; x <= width; x += 40) {
    ctx.lineTo(x, horizon - 30 - 25 * Math.sin(x / 260) - 15 * Math.sin(x / 97 + 1.3));
  }
  ctx.lineTo(width, horizon);
  ctx.fill();

  ctx.fillStyle = '#05080f';
  ctx.beginPath();
  ctx.moveTo(width * 0.58, horizon);
  let x = width * 0.58;
  let y = horizon;
  while (x < width) {
    x += 18 + random() * 30;
    const rise = x < width * 0.7 ? (x - width * 0.58) / (width * 0.12) : 1;
    y = horizon - rise * height * 0.42 + (random() - 0.5) * 22;
    ctx.lineTo(Math.min(x, width), y);
  }
  ctx.lineTo(width, horizon);
  ctx.fill();

  // A few warm windows along the top of the bluff.
  for (let i = 0; i < 26; i++) {
    const wx = width * (0.72 + random() * 0.26);
    const wy = horizon - height * (0.36 + random() * 0.05);
    ctx.fillStyle = `rgba(255, ${180 + Math.round(random() * 50)}, 90, ${0.5 + random() * 0.5})`;
    ctx.fillRect(wx, wy, 3 + random() * 3, 2 + random() * 2);
  }

  // Still water: the sky darkened, the moon's path broken into ripples.
  const water = ctx.createLinearGradient(0, horizon, 0, height);
  water.addColorStop(0, '#101a33');
  water.addColorStop(1, '#020308');
  ctx.fillStyle = water;
  ctx.fillRect(0, horizon, width, height - horizon);
  for (let row = horizon + 4; row < height; row += 3 + (row - horizon) / 40) {
    const spread = 20 + (row - horizon) * 0.9;
    const alpha = 0.5 * (1 - (row - horizon) / (height - horizon));
    ctx.fillStyle = `rgba(220, 228, 255, ${alpha})`;
    ctx.fillRect(moonX - spread * random(), row, spread * (0.6 + random()), 1.5);
  }
  return canvas.toDataURL('image/jpeg', 0.86);
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking'],
});
try {
  const page = await browser.newPage();
  const dataUrl = await page.evaluate(paintScene, { width: WIDTH, height: HEIGHT });
  await writeFile(output, Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64'));
} finally {
  await browser.close();
}
console.log('✅ backdrop written to page/images/Tarrow_Bluff.jpg');
