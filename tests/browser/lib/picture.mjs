// Comparisons of screenshots from different renderers (the page's canvas, the
// desktop's software target): the sky's stars, found as small bright spots,
// matched by position on a common scale.
import fs from 'node:fs';
import { readPngGrey } from './y4m.mjs';

// The picture averaged down (or sampled up) to aWidth x aHeight grey levels.
export function resample(aPicture, aWidth, aHeight) {
  const out = new Float32Array(aWidth * aHeight);
  for (let y = 0; y < aHeight; ++y) {
    const y0 = Math.floor((y * aPicture.height) / aHeight), y1 = Math.max(y0 + 1, Math.floor(((y + 1) * aPicture.height) / aHeight));
    for (let x = 0; x < aWidth; ++x) {
      const x0 = Math.floor((x * aPicture.width) / aWidth), x1 = Math.max(x0 + 1, Math.floor(((x + 1) * aPicture.width) / aWidth));
      let sum = 0;
      for (let sy = y0; sy < y1; ++sy) for (let sx = x0; sx < x1; ++sx) sum += aPicture.grey[sy * aPicture.width + sx];
      out[y * aWidth + x] = sum / ((y1 - y0) * (x1 - x0));
    }
  }
  return { width: aWidth, height: aHeight, grey: out };
}

// Star-like spots: local maxima at least aContrast above the mean of the ring around them,
// between the bands aTop and aBottom (shares of the height) where the HUD leaves the sky bare.
export function brightSpots(aPicture, { contrast = 25, top = 0, bottom = 1 } = {}) {
  const { width, height, grey } = aPicture;
  const at = (x, y) => grey[y * width + x];
  const spots = [];
  const R = 4;
  for (let y = Math.max(R, Math.floor(top * height)); y < Math.min(height - R, Math.ceil(bottom * height)); ++y)
    for (let x = R; x < width - R; ++x) {
      const v = at(x, y);
      let ring = 0, count = 0, peak = true;
      for (let dy = -R; dy <= R && peak; ++dy)
        for (let dx = -R; dx <= R; ++dx) {
          if (!dx && !dy) continue;
          const w = at(x + dx, y + dy);
          if (w > v || (w === v && (dy < 0 || (dy === 0 && dx < 0)))) { peak = false; break; }
          if (Math.max(Math.abs(dx), Math.abs(dy)) === R) { ring += w; ++count; }
        }
      if (peak && v - ring / count >= contrast) spots.push([x, y]);
    }
  return spots;
}

// The share of aSpots that have a spot of aOthers within aRadius.
export function matchedShare(aSpots, aOthers, aRadius) {
  if (!aSpots.length) return 0;
  const r2 = aRadius * aRadius;
  const matched = aSpots.filter(([x, y]) => aOthers.some(([u, v]) => (u - x) ** 2 + (v - y) ** 2 <= r2));
  return matched.length / aSpots.length;
}

// The stars of a screenshot on a 540 x 960 scale, in the sky between the HUD's bars.
export function skyStars(aFile) {
  return brightSpots(resample(readPngGrey(fs.readFileSync(aFile)), 540, 960), { top: 0.3, bottom: 0.85 });
}

// How many different grey levels a picture has: a blank or one-colour canvas has very few.
export function greyLevels(aFile) {
  const { grey } = readPngGrey(fs.readFileSync(aFile));
  return new Set(grey).size;
}
