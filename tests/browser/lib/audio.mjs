// The page's sound as it leaves for the speakers: an analyser put between the
// node SDL connects to the AudioContext's output and that output, read every
// tenth of a second into RMS and peak levels.

// Installs the tap in a tab before its page loads.
export function tapAudioOutput(aPage) {
  return aPage.evaluateOnNewDocument(() => {
    globalThis.skyhuntAudioLevels = [];
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (aTarget, ...aRest) {
      if (!(aTarget instanceof AudioDestinationNode) || this.skyhuntTapped) return connect.call(this, aTarget, ...aRest);
      this.skyhuntTapped = true;
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      connect.call(analyser, aTarget);
      const samples = new Float32Array(analyser.fftSize);
      setInterval(() => {
        analyser.getFloatTimeDomainData(samples);
        let sum = 0, peak = 0;
        for (const v of samples) {
          sum += v * v;
          peak = Math.max(peak, Math.abs(v));
        }
        globalThis.skyhuntAudioLevels.push({ at: performance.now(), rms: Math.sqrt(sum / samples.length), peak });
      }, 100);
      return aTarget;
    };
  });
}

// The levels read so far ({at, rms, peak}, linear).
export const audioLevels = (aPage) => aPage.evaluate(() => globalThis.skyhuntAudioLevels);

export const decibels = (aLevel) => (aLevel > 0 ? 20 * Math.log10(aLevel) : -Infinity);
