// HTTPS for a phone on the same network: scripts/web-cert makes a self-signed
// certificate for this machine's names and addresses once (its key readable by
// the user alone) and keeps it; scripts/web-serve serves the page over HTTPS
// with it, and a venue file as the page's venue.json. A client that trusts
// the certificate (as a phone does once it is installed) gets the page.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import https from 'node:https';
import net from 'node:net';
import path from 'node:path';
import { test } from 'node:test';
import { scratchDir } from './lib/native.mjs';
import { ROOT, findPageDir } from './lib/paths.mjs';

const cache = scratchDir('skyhunt-https-');
const env = { ...process.env, XDG_CACHE_HOME: cache };
const makeCertificate = () => execFileSync(path.join(ROOT, 'scripts', 'web-cert'), { env, encoding: 'utf8' }).trim();

const freePort = () => new Promise((resolve) => {
  const server = net.createServer().listen(0, '127.0.0.1', () => {
    const { port } = server.address();
    server.close(() => resolve(port));
  });
});

// GET aUrl trusting only aCa; resolves to { status, body }.
const get = (aUrl, aCa) => new Promise((resolve, reject) => {
  https.get(aUrl, { ca: aCa }, (res) => {
    const chunks = [];
    res.on('data', (c) => chunks.push(c));
    res.on('end', () => resolve({ status: res.statusCode, body: Buffer.concat(chunks).toString('utf8') }));
  }).on('error', reject);
});

test('the certificate is made once for this machine and the page is served over HTTPS with it', async (t) => {
  const dir = makeCertificate();
  const certFile = path.join(dir, 'cert.pem');
  const keyFile = path.join(dir, 'key.pem');
  const cert = new crypto.X509Certificate(fs.readFileSync(certFile));
  await t.test('for localhost and the loopback addresses, its key kept private, made once', () => {
    assert.equal(fs.statSync(keyFile).mode & 0o777, 0o600);
    assert.equal(fs.statSync(dir).mode & 0o777, 0o700);
    for (const name of ['DNS:localhost', 'IP Address:127.0.0.1']) assert.ok(cert.subjectAltName.includes(name), cert.subjectAltName);
    assert.equal(makeCertificate(), dir);
    assert.equal(new crypto.X509Certificate(fs.readFileSync(certFile)).fingerprint256, cert.fingerprint256, 'the same certificate again');
  });

  const port = await freePort();
  const venue = path.join(cache, 'my-venue.json');
  fs.writeFileSync(venue, '{"venueAddress": "https://other-venue.example/hunt"}\n');
  const server = spawn('python3', [path.join(ROOT, 'scripts', 'web-serve'), '--host', '127.0.0.1', '--port', String(port),
    '--cert', certFile, '--key', keyFile, '--venue', venue, findPageDir()], { stdio: 'ignore' });
  try {
    const ca = fs.readFileSync(certFile);
    let page = null;
    for (let i = 0; i < 50 && !page; ++i) {
      page = await get(`https://localhost:${port}/`, ca).catch(() => null);
      if (!page) await new Promise((r) => setTimeout(r, 100));
    }
    await t.test('a client trusting the certificate gets the page and the served venue file', async () => {
      assert.ok(page, 'the HTTPS server answers');
      assert.equal(page.status, 200);
      assert.match(page.body, /<title>Sky Hunt<\/title>/);
      assert.equal((await get(`https://127.0.0.1:${port}/venue.json`, ca)).body, fs.readFileSync(venue, 'utf8'));
    });
    await t.test('a client that does not trust it is refused', async () => {
      await assert.rejects(get(`https://localhost:${port}/`, undefined), /self[- ]signed/i);
    });
  } finally {
    server.kill();
    fs.rmSync(cache, { recursive: true, force: true });
  }
});
