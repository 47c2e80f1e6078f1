// Pictures for chromium's fake camera: a PNG read (tools/png.mjs) and written
// as a YUV4MPEG2 stream (header, then FRAME and the I420 planes a frame).
import fs from 'node:fs';
import { decodePng, encodePng } from '../../../tools/png.mjs';

// Decodes an 8-bit, non-interlaced PNG (grey, grey+alpha, RGB, RGBA or palette) into grey levels.
export function readPngGrey(aBytes) {
  const { width, height, colour, channels, palette, samples: rows } = decodePng(aBytes);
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

export function writePngGrey(aFile, aFrame) {
  fs.writeFileSync(aFile, encodePng(aFrame.width, aFrame.height, 0, aFrame.grey));
}
