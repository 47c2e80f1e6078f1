// A static file server on the loopback address for the built page: the page
// needs http (wasm streaming, IndexedDB) and nothing outside its folder is served.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
  '.ttf': 'font/ttf',
  '.webmanifest': 'application/manifest+json',
};

// Resolves a request path inside aRoot, or null for one that leaves it.
export function resolveInside(aRoot, aUrlPath) {
  let decoded;
  try { decoded = decodeURIComponent(aUrlPath.split('?')[0]); } catch { return null; }
  if (decoded.includes('\0')) return null;
  const file = path.resolve(aRoot, '.' + path.posix.normalize('/' + decoded));
  if (file !== aRoot && !file.startsWith(aRoot + path.sep)) return null;
  return file.endsWith(path.sep) || decoded.endsWith('/') ? path.join(file, 'index.html') : file;
}

// Starts serving aRoot; resolves to { url, close() }. Requests are counted by path in `served`.
export async function serve(aRoot) {
  const root = fs.realpathSync(aRoot);
  const served = new Map();
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = resolveInside(root, req.url);
    let stat = null;
    try { stat = file && fs.statSync(file); } catch { stat = null; }
    if (!stat || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    served.set(req.url.split('?')[0], stat.size);
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
      'Content-Length': stat.size,
      'Cache-Control': 'no-store',
    });
    if (req.method === 'HEAD') { res.end(); return; }
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    served,
    close: () => new Promise((resolve) => { server.closeAllConnections?.(); server.close(() => resolve()); }),
  };
}
