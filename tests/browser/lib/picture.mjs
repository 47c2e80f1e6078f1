// Coarse comparisons of screenshots from different renderers (the page's
// canvas, the desktop's software target): grey levels averaged over a grid.
import fs from 'node:fs';
import { readPngGrey } from './y4m.mjs';

// The mean grey level of each cell of a aColumns x aRows grid over the picture.
export function greyGrid(aPicture, aColumns = 18, aRows = 32) {
  const sums = new Float64Array(aColumns * aRows), counts = new Float64Array(aColumns * aRows);
  for (let y = 0; y < aPicture.height; ++y) {
    const row = Math.min(aRows - 1, Math.floor((y * aRows) / aPicture.height));
    for (let x = 0; x < aPicture.width; ++x) {
      const cell = row * aColumns + Math.min(aColumns - 1, Math.floor((x * aColumns) / aPicture.width));
      sums[cell] += aPicture.grey[y * aPicture.width + x];
      counts[cell] += 1;
    }
  }
  return Array.from(sums, (s, i) => s / counts[i]);
}

export const greyGridOf = (aFile) => greyGrid(readPngGrey(fs.readFileSync(aFile)));

// The mean absolute difference of two grids, in grey levels.
export function gridDistance(aA, aB) {
  let sum = 0;
  for (let i = 0; i < aA.length; ++i) sum += Math.abs(aA[i] - aB[i]);
  return sum / aA.length;
}

// How many different grey levels a picture has: a blank or one-colour canvas has very few.
export function greyLevels(aFile) {
  const { grey } = readPngGrey(fs.readFileSync(aFile));
  return new Set(grey).size;
}
