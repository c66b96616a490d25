// Serves page/ on loopback for the plain-browser mode and for the browser tests.
// Usage: node scripts/serve.mjs [--port N]   (port 0 picks a free one; the address is printed)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const pageRoot = resolve(fileURLToPath(new URL('../page', import.meta.url)));
const repoRoot = resolve(fileURLToPath(new URL('..', import.meta.url)));
// Libraries from npm that the build compiles in beside the page files, by their page path.
const pageLibraries = JSON.parse(await readFile(join(repoRoot, 'scripts/page-libraries.json'), 'utf8'));
const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.wav': 'audio/wav',
  '.ogg': 'audio/ogg',
  '.mp3': 'audio/mpeg',
};

function pathInsidePage(urlPath) {
  const relative = normalize(decodeURIComponent(urlPath)).replace(/^([/\\])+/, '');
  if (Object.hasOwn(pageLibraries, relative)) return join(repoRoot, pageLibraries[relative]);
  const full = resolve(join(pageRoot, relative || 'index.html'));
  return full === pageRoot || full.startsWith(pageRoot + sep) ? full : null;
}

export function startServer(port = 0) {
  const server = createServer(async (req, res) => {
    const path = pathInsidePage(new URL(req.url, 'http://localhost').pathname);
    if (!path) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(path);
      res.writeHead(200, {
        'Content-Type': MIME_TYPES[extname(path)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolveStart) => {
    server.listen(port, '127.0.0.1', () => resolveStart(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const portFlag = process.argv.indexOf('--port');
  const port = portFlag > 0 ? Number(process.argv[portFlag + 1]) : 8173;
  const server = await startServer(port);
  console.log(`TQ5 page served at http://127.0.0.1:${server.address().port}/`);
}
