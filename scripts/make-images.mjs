// Renders the page's images from the SVG sources in scripts/image-sources with Debian's
// Chromium, so every image in page/images is our own. Run: node scripts/make-images.mjs
import { chromium } from '@playwright/test';
import { readFile, writeFile, copyFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';

const sources = fileURLToPath(new URL('./image-sources/', import.meta.url));
const images = fileURLToPath(new URL('../page/images/', import.meta.url));

// [source SVG, output file, width, height]
const RASTER_IMAGES = [
  ['TQ5-Logo.svg', 'TQ5-Logo.png', 800, 300],
  ['icon.svg', 'icon-192.png', 192, 192],
  ['icon.svg', 'icon-512.png', 512, 512],
  ['icon.svg', 'icon-ico.png', 256, 256],
  // toolbar and grid icons: white on transparent, 20 × 20 px
  ...[
    'open', 'save', 'wave', 'audio', 'keys', 'editing', 'to_start', 'to_end', 'play', 'pause',
    'paint_palette', 'active_water', 'sequences', 'lyrics', 'edit_mode', 'marker_mode',
    'playback_view', 'water', 'waterwave', 'pin',
    'eyedropper', 'size', 'palette', 'mic', 'brightness',
  ].map((name) => [`toolbar/${name}.svg`, `${name}.png`, 20, 20]),
];
// SVG images the page loads as they are.
const VECTOR_IMAGES = [
  ['icon.svg', 'icon-192.svg'],
  ['icon.svg', 'icon-512.svg'],
];

// An .ico file holding one 256 × 256 PNG image.
function icoFromPng(png) {
  const header = Buffer.alloc(22);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(1, 4);
  header.writeUInt8(0, 6); // 0 means 256 px
  header.writeUInt8(0, 7);
  header.writeUInt16LE(1, 10);
  header.writeUInt16LE(32, 12);
  header.writeUInt32LE(png.length, 14);
  header.writeUInt32LE(22, 18);
  return Buffer.concat([header, png]);
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking'],
});
try {
  const page = await browser.newPage();
  for (const [source, output, width, height] of RASTER_IMAGES) {
    const svg = await readFile(sources + source, 'utf8');
    await page.setViewportSize({ width, height });
    await page.setContent(
      `<style>html,body{margin:0;background:transparent}</style>` +
        `<img src="data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}" width="${width}" height="${height}">`,
    );
    const png = await page.screenshot({ omitBackground: true, clip: { x: 0, y: 0, width, height } });
    if (output === 'icon-ico.png') await writeFile(images + 'tq5.ico', icoFromPng(png));
    else await writeFile(images + output, png);
  }
} finally {
  await browser.close();
}
for (const [source, output] of VECTOR_IMAGES) await copyFile(sources + source, images + output);
console.log('✅ images written to page/images');
