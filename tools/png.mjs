// PNG files read and written with zlib alone, for the page's build (its icons)
// and the browser tests (camera pictures): 8-bit, non-interlaced pictures.
import zlib from 'node:zlib';

const SIGNATURE = Buffer.from('89504e470d0a1a0a', 'hex');
// Samples a pixel for each colour type: grey, RGB, palette, grey+alpha, RGBA.
const CHANNELS = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

// The picture of aBytes: { width, height, colour (PNG colour type), channels,
// palette (PLTE's bytes or null), samples (rows of width * channels bytes) }.
// Throws for anything else than an 8-bit, non-interlaced PNG.
export function decodePng(aBytes) {
  if (!aBytes.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG file');
  let width = 0, height = 0, depth = 0, colour = 0, interlace = 0, palette = null;
  const idat = [];
  for (let at = 8; at + 8 <= aBytes.length;) {
    const length = aBytes.readUInt32BE(at);
    const type = aBytes.toString('latin1', at + 4, at + 8);
    const data = aBytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') [width, height, depth, colour, interlace] = [data.readUInt32BE(0), data.readUInt32BE(4), data[8], data[9], data[12]];
    else if (type === 'PLTE') palette = data;
    else if (type === 'IDAT') idat.push(data);
    else if (type === 'IEND') break;
    at += 12 + length;
  }
  const channels = CHANNELS[colour];
  if (depth !== 8 || !channels || interlace !== 0 || (colour === 3 && !palette))
    throw new Error(`unsupported PNG: depth ${depth}, colour type ${colour}, interlace ${interlace}`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const samples = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = samples.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? samples.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = up[i];
      const c = i >= channels ? up[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) v += paeth(a, b, c);
      else if (filter !== 0) throw new Error(`bad PNG filter ${filter}`);
      out[i] = v & 0xff;
    }
  }
  return { width, height, colour, channels, palette, samples };
}

// The PNG file of aSamples (rows of width * channels bytes) with colour type
// aColour: 0 grey, 2 RGB, 6 RGBA. Every row takes the Paeth filter when
// aPaeth (a smooth picture packs far smaller so), none otherwise.
export function encodePng(aWidth, aHeight, aColour, aSamples, { paeth: usePaeth = false, level = 6 } = {}) {
  const channels = CHANNELS[aColour];
  const stride = aWidth * channels;
  const rows = Buffer.alloc((stride + 1) * aHeight);
  for (let y = 0; y < aHeight; ++y) {
    const row = aSamples.subarray(y * stride, (y + 1) * stride);
    const at = y * (stride + 1);
    if (!usePaeth) {
      row.copy(rows, at + 1);
      continue;
    }
    rows[at] = 4;
    const up = y > 0 ? aSamples.subarray((y - 1) * stride, y * stride) : null;
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0;
      const b = up ? up[i] : 0;
      const c = up && i >= channels ? up[i - channels] : 0;
      rows[at + 1 + i] = (row[i] - paeth(a, b, c)) & 0xff;
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(aWidth, 0);
  ihdr.writeUInt32BE(aHeight, 4);
  ihdr[8] = 8;  // depth; no interlace
  ihdr[9] = aColour;
  return Buffer.concat([SIGNATURE, chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(rows, { level })),
    chunk('IEND', Buffer.alloc(0))]);
}

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

function chunk(aType, aData) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(aData.length, 0);
  head.write(aType, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), aData])), 0);
  return Buffer.concat([head, aData, crc]);
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(aBytes) {
  let c = 0xffffffff;
  for (const b of aBytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
