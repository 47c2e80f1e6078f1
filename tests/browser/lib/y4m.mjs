// Pictures for chromium's fake camera: a PNG read with zlib alone and written
// as a YUV4MPEG2 stream (header, then FRAME and the I420 planes a frame).
import fs from 'node:fs';
import zlib from 'node:zlib';

// Decodes an 8-bit, non-interlaced PNG (grey, grey+alpha, RGB, RGBA or palette) into grey levels.
export function readPngGrey(aBytes) {
  const SIGNATURE = '89504e470d0a1a0a';
  if (aBytes.subarray(0, 8).toString('hex') !== SIGNATURE) throw new Error('not a PNG file');
  let width = 0, height = 0, depth = 0, colour = 0, interlace = 0, palette = null;
  const idat = [];
  for (let at = 8; at + 8 <= aBytes.length;) {
    const length = aBytes.readUInt32BE(at);
    const type = aBytes.toString('latin1', at + 4, at + 8);
    const data = aBytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      depth = data[8]; colour = data[9]; interlace = data[12];
    } else if (type === 'PLTE') palette = data;
    else if (type === 'IDAT') idat.push(data);
    else if (type === 'IEND') break;
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colour];
  if (depth !== 8 || !channels || interlace !== 0 || (colour === 3 && !palette))
    throw new Error(`unsupported PNG: depth ${depth}, colour type ${colour}, interlace ${interlace}`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = up[i];
      const c = i >= channels ? up[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`bad PNG filter ${filter}`);
      out[i] = v & 0xff;
    }
  }
  const grey = Buffer.alloc(width * height);
  for (let p = 0; p < width * height; ++p) {
    let r, g, b, alpha = 255;
    const s = p * channels;
    if (colour === 3) [r, g, b] = [palette[rows[s] * 3], palette[rows[s] * 3 + 1], palette[rows[s] * 3 + 2]];
    else if (channels <= 2) r = g = b = rows[s];
    else [r, g, b] = [rows[s], rows[s + 1], rows[s + 2]];
    if (channels === 2) alpha = rows[s + 1];
    if (channels === 4) alpha = rows[s + 3];
    const luma = 0.299 * r + 0.587 * g + 0.114 * b;
    grey[p] = Math.round((luma * alpha + 255 * (255 - alpha)) / 255);  // over white paper
  }
  return { width, height, grey };
}

// aPicture (grey levels) centred on white paper in a camera frame, scaled to fill aFit of it.
export function cameraFrame(aPicture, { width = 640, height = 480, fit = 0.8 } = {}) {
  const scale = Math.min((width * fit) / aPicture.width, (height * fit) / aPicture.height);
  const w = Math.round(aPicture.width * scale), h = Math.round(aPicture.height * scale);
  const left = Math.floor((width - w) / 2), top = Math.floor((height - h) / 2);
  const grey = Buffer.alloc(width * height, 255);
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w; ++x) {
      const sx = Math.min(aPicture.width - 1, Math.floor(x / scale));
      const sy = Math.min(aPicture.height - 1, Math.floor(y / scale));
      grey[(top + y) * width + left + x] = aPicture.grey[sy * aPicture.width + sx];
    }
  return { width, height, grey };
}

// Writes a frame as a y4m file of aFrames identical frames (studio-range luma, neutral chroma).
export function writeY4m(aFile, aFrame, aFrames = 1) {
  writeY4mSequence(aFile, [[aFrame, aFrames]]);
}

// Writes a y4m file of scenes in turn, each [frame, count] (at 30 frames a second); the frames share one size.
export function writeY4mSequence(aFile, aScenes) {
  const { width, height } = aScenes[0][0];
  if (width % 2 || height % 2) throw new Error('I420 needs an even frame size');
  const chroma = Buffer.alloc((width / 2) * (height / 2), 128);
  const header = Buffer.from(`YUV4MPEG2 W${width} H${height} F30:1 Ip A1:1 C420jpeg\n`, 'latin1');
  const frames = aScenes.flatMap(([aFrame, aCount]) => {
    if (aFrame.width !== width || aFrame.height !== height) throw new Error('the frames of a y4m file share one size');
    const luma = Buffer.from(Uint8Array.from(aFrame.grey, (g) => 16 + Math.round((g * 219) / 255)));
    return Array(aCount).fill(Buffer.concat([Buffer.from('FRAME\n', 'latin1'), luma, chroma, chroma]));
  });
  fs.writeFileSync(aFile, Buffer.concat([header, ...frames]));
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

// Writes a frame as an 8-bit grey PNG: what the desktop's picture camera is given to see the same.
export function writePngGrey(aFile, aFrame) {
  const { width, height, grey } = aFrame;
  const chunk = (aType, aData) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(aData.length, 0);
    head.write(aType, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), aData])), 0);
    return Buffer.concat([head, aData, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;  // depth; colour type 0 (grey), no interlace
  const rows = Buffer.alloc((width + 1) * height);
  for (let y = 0; y < height; ++y) grey.copy(rows, y * (width + 1) + 1, y * width, (y + 1) * width);
  fs.writeFileSync(aFile, Buffer.concat([Buffer.from('89504e470d0a1a0a', 'hex'), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]));
}
