// A static file server on the loopback address for the built page: the page
// needs http (wasm streaming, IndexedDB) and nothing outside its folder is served.
import crypto from 'node:crypto';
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

// Starts serving aRoot; resolves to { url, close() }. Requests are counted by
// path in `served`, all of them in `requests`, the bytes of their bodies in `bytes`; `refusing` cuts every request off;
// `files` maps a path ("/venue.json")
// to the text or bytes served in place of aRoot's file there.
export async function serve(aRoot) {
  const root = fs.realpathSync(aRoot);
  const served = new Map();
  const files = new Map();
  const stats = { bytes: 0, requests: 0, refusing: false };
  const server = http.createServer((req, res) => {
    if (stats.refusing) { req.socket.destroy(); return; }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    stats.requests += 1;
    const urlPath = req.url.split('?')[0];
    const file = resolveInside(root, req.url);
    let body = files.has(urlPath) ? Buffer.from(files.get(urlPath)) : null;
    if (!body) {
      let stat = null;
      try { stat = file && fs.statSync(file); } catch { stat = null; }
      if (stat && stat.isFile()) body = fs.readFileSync(file);
    }
    if (!body) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    // Kept by the browser but asked again each time (as scripts/web-serve does):
    // an unchanged file costs a 304, a changed one is never taken from the cache.
    const etag = `"${crypto.createHash('sha256').update(body).digest('hex').slice(0, 20)}"`;
    const headers = { ETag: etag, 'Cache-Control': 'no-cache' };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers).end();
      return;
    }
    served.set(urlPath, body.length);
    res.writeHead(200, {
      ...headers,
      'Content-Type': TYPES[path.extname(file || urlPath).toLowerCase()] || 'application/octet-stream',
      'Content-Length': body.length,
    });
    if (req.method === 'HEAD') { res.end(); return; }
    stats.bytes += body.length;
    res.end(body);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    served,
    files,
    get bytes() { return stats.bytes; },
    get requests() { return stats.requests; },
    // While set, every request is cut off, as with no reception.
    set refusing(aOn) { stats.refusing = aOn; },
    close: () => new Promise((resolve) => { server.closeAllConnections?.(); server.close(() => resolve()); }),
  };
}
