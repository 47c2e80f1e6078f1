// The page around the game: the start tap that asks for the motion sensors and
// the camera, the data folder kept in IndexedDB, and what the browser backend
// (engine/backend/browser/BrowserPage.cpp) asks of the page through Module.skyhunt.
"use strict";

(function () {
  const PERSIST = "/persist";          // BrowserBackend::PERSISTENT_ROOT
  const SENSOR_WAIT_MS = 1500;          // no orientation event by then: no sensors
  const canvas = document.getElementById("canvas");
  const start = document.getElementById("start");
  const startHint = document.getElementById("start-hint");
  const message = document.getElementById("message");

  let messageTimer = 0;
  function showMessage(text) {
    message.textContent = text;
    message.classList.add("shown");
    clearTimeout(messageTimer);
    messageTimer = setTimeout(() => message.classList.remove("shown"), 6000);
  }

  // Scrolling, zooming and the long-press menu never take the game's touches.
  for (const type of ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick"]) {
    document.addEventListener(type, (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
  }

  // ---- Storage: IndexedDB behind the data folder, copied out after each change.
  let syncing = false, syncAgain = false;
  function syncStorage() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.error("skyhunt: saving to IndexedDB failed:", error);
      if (syncAgain) { syncAgain = false; syncStorage(); }
    });
  }
  // A tab being closed or hidden gets one more copy (each save has had its own already).
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && typeof FS !== "undefined") syncStorage();
  });

  // ---- Motion sensors.
  const state = { orientation: null, returnsToPage: 0 };
  let leftPage = false;
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") leftPage = true;
    else if (leftPage) { leftPage = false; state.returnsToPage++; }
  });
  function onOrientation(e) {
    if (e.alpha === null || e.beta === null || e.gamma === null) return;
    state.orientation = { alpha: e.alpha, beta: e.beta, gamma: e.gamma };
  }
  async function askSensors() {
    const D = window.DeviceOrientationEvent;
    if (!D) return "This browser has no motion sensors: drag the sky to turn it.";
    if (typeof D.requestPermission === "function") {  // iOS asks, from a tap
      try {
        if ((await D.requestPermission()) !== "granted")
          return "Motion sensors were refused: drag the sky to turn it.";
      } catch (e) {
        return "Motion sensors are not available: drag the sky to turn it.";
      }
    }
    window.addEventListener("deviceorientation", onOrientation);
    await new Promise((r) => setTimeout(r, SENSOR_WAIT_MS));
    return state.orientation ? "" : "No motion sensors found: drag the sky to turn it.";
  }

  // ---- Camera: the back camera's stream in a hidden video element.
  const video = document.createElement("video");
  video.muted = true;
  video.playsInline = true;
  video.setAttribute("playsinline", "");
  const grab = document.createElement("canvas");
  const grabContext = grab.getContext("2d", { willReadFrequently: true });
  let stream = null, cameraLost = false, cameraAsking = null, lastFrameTime = -1;

  function cameraSupported() { return !!(navigator.mediaDevices && navigator.mediaDevices.getUserMedia); }
  function startCamera() {
    if (stream || cameraAsking) return cameraAsking || Promise.resolve("");
    if (!cameraSupported()) return Promise.resolve("This browser gives the page no camera: station codes cannot be scanned.");
    cameraAsking = navigator.mediaDevices.getUserMedia({
      audio: false, video: { facingMode: "environment", width: { ideal: 640 }, height: { ideal: 480 } },
    }).then((s) => {
      stream = s;
      cameraLost = false;
      video.srcObject = s;
      for (const track of s.getVideoTracks()) track.addEventListener("ended", () => { cameraLost = true; });
      return video.play().then(() => "", () => "");
    }, (e) => {
      cameraLost = true;
      return e && e.name === "NotAllowedError"
        ? "The camera was refused: station codes cannot be scanned."
        : "No camera could be opened: station codes cannot be scanned.";
    }).finally(() => { cameraAsking = null; });
    return cameraAsking;
  }
  function stopCamera() {
    if (stream) for (const track of stream.getTracks()) track.stop();
    stream = null;
    video.srcObject = null;
    lastFrameTime = -1;
  }

  // ---- QR reading: zxing-wasm's reader, its wasm file served beside the page.
  let qrReady = null;
  function qrReader() {
    if (!qrReady && window.ZXingWASM) {
      qrReady = Promise.resolve(ZXingWASM.prepareZXingModule({
        overrides: { locateFile: (path, prefix) => path.endsWith(".wasm") ? "zxing/" + path : prefix + path },
        fireImmediately: true,
      }));
    }
    return qrReady;
  }
  const QR_OPTIONS = { formats: ["QRCode"], tryHarder: false, tryRotate: false, tryInvert: true, maxNumberOfSymbols: 4 };
  // Hands each code's bytes to the game; gives how many codes it handed over.
  function handOver(results, width, height) {
    let count = 0;
    for (const r of results) {
      // The code's own bytes, not the reader's text (converted from a guessed
      // character set): the game judges them, as on the desktop.
      if (!r.isValid || !(r.bytes instanceof Uint8Array)) continue;
      const p = r.position;
      const cx = (p.topLeft.x + p.topRight.x + p.bottomRight.x + p.bottomLeft.x) / 4 / width;
      const cy = (p.topLeft.y + p.topRight.y + p.bottomRight.y + p.bottomLeft.y) / 4 / height;
      const bytes = _malloc(r.bytes.length + 1);
      HEAPU8.set(r.bytes, bytes);
      Module._skyhunt_qr_found(bytes, r.bytes.length, cx, cy);
      _free(bytes);
      ++count;
    }
    return count;
  }
  function readQr(pixels, width, height) {
    const done = () => Module._skyhunt_qr_done();
    const ready = qrReader();
    if (!ready) { done(); return; }
    const read = (data) => ZXingWASM.readBarcodes({ data, width, height }, QR_OPTIONS);
    ready.then(() => read(new Uint8ClampedArray(pixels.buffer)))
      .then((results) => {
        if (handOver(results, width, height) > 0) return;
        // Nothing read: once more with the local contrast stretched by the game
        // (taken as a copy, as the game's memory may move meanwhile).
        const copy = _malloc(pixels.length);
        HEAPU8.set(pixels, copy);
        const stretched = Module._skyhunt_qr_stretched(copy, width, height);
        _free(copy);
        if (!stretched) return;
        return read(new Uint8ClampedArray(HEAPU8.slice(stretched, stretched + width * height * 4).buffer))
          .then((again) => { handOver(again, width, height); });
      })
      .catch((e) => console.error("skyhunt: the QR reader failed:", e))
      .finally(done);
  }

  // ---- What the backend calls.
  const skyhunt = {
    syncStorage,
    get orientation() { return state.orientation; },
    get screenAngle() {
      return screen.orientation ? screen.orientation.angle : (typeof window.orientation === "number" ? window.orientation : 0);
    },
    get returnsToPage() { return state.returnsToPage; },
    cameraOpen() {
      if (!cameraSupported()) return false;
      cameraLost = false;
      startCamera().then((why) => { if (why) showMessage(why); });
      return true;
    },
    cameraNewPicture() {
      if (!stream || video.readyState < 2 || !video.videoWidth) return null;
      if (video.currentTime === lastFrameTime) return null;
      return [video.videoWidth, video.videoHeight];
    },
    cameraCopy(target, width, height) {
      if (grab.width !== width || grab.height !== height) { grab.width = width; grab.height = height; }
      grabContext.drawImage(video, 0, 0, width, height);
      target.set(grabContext.getImageData(0, 0, width, height).data);
      lastFrameTime = video.currentTime;
    },
    cameraLost() { return cameraLost; },
    cameraClose: stopCamera,
    readQr,
    openTab(url) {
      if (!/^https?:\/\//i.test(url)) return false;  // only web pages leave the game
      const tab = window.open(url, "_blank", "noopener");
      // With noopener the handle is null even when the tab opened; a blocked one throws or is refused silently.
      return tab !== undefined;
    },
  };

  // ---- The phone's back: a back gesture or button is the browser's history
  // back. Once the game runs the page keeps an entry of its own on top, and a
  // back that takes it off is the game's back key (it leaves a hunt, closes a
  // popup, and on the main menu asks whether to quit), so the page is never
  // left by surprise. The entry is put back at once, and again on the next
  // touch should the browser have skipped it.
  const BACK_ENTRY = "skyhunt-game";
  let gameStarted = false;
  function keepBackEntry() {
    if (gameStarted && !(history.state && history.state.skyhunt === BACK_ENTRY)) {
      history.pushState({ skyhunt: BACK_ENTRY }, "");
    }
  }
  window.addEventListener("popstate", () => {
    if (!gameStarted) return;
    if (typeof Module._skyhunt_back === "function") Module._skyhunt_back();
    keepBackEntry();
  });
  document.addEventListener("pointerdown", keepBackEntry, { passive: true });

  // ---- The module: canvas, data folder mounted and loaded before main.
  const testRun = globalThis.skyhuntTestRun && Array.isArray(globalThis.skyhuntTestRun.args)
    ? globalThis.skyhuntTestRun : null;
  window.Module = {
    canvas,
    skyhunt,
    // A browser test's run (set in the tab before this script, never from the address):
    // the game's --trace and --script, and the files they name.
    arguments: testRun ? testRun.args.slice() : [],
    // main starts at the start tap, so that the title is seen rather than run behind the overlay.
    noInitialRun: true,
    preRun: [() => {
      if (testRun) {
        for (const [path, text] of Object.entries(testRun.files || {})) {
          FS.mkdirTree(path.slice(0, path.lastIndexOf("/")) || "/");
          FS.writeFile(path, text);
        }
      }
      FS.mkdir(PERSIST);
      FS.mount(IDBFS, {}, PERSIST);
      addRunDependency("skyhunt-storage");
      FS.syncfs(true, (error) => {
        if (error) {
          console.error("skyhunt: IndexedDB could not be read:", error);
          showMessage("Your progress cannot be kept in this browser (private mode?).");
        }
        removeRunDependency("skyhunt-storage");
      });
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized() { startHint.textContent = "Tap to start"; ready = true; },
    setStatus(text) { if (text && !ready) startHint.textContent = text.replace(/\(.*\)/, "").trim() || "Loading…"; },
    onAbort(what) { startHint.textContent = "The game stopped: " + what; start.classList.remove("hidden"); },
  };
  let ready = false;

  // ---- The start tap: it asks for the sensors and the camera (both need a tap on phones).
  async function onStart(e) {
    e.preventDefault();
    if (!ready) return;
    start.classList.add("hidden");
    canvas.focus();
    if (!gameStarted) {
      gameStarted = true;
      keepBackEntry();
      callMain(Module.arguments);
    }
    qrReader();
    const [sensors, camera] = await Promise.all([
      askSensors(),
      startCamera().then((why) => { stopCamera(); return why; }),
    ]);
    const why = [sensors, camera].filter(Boolean).join(" ");
    if (why) showMessage(why);
  }
  start.addEventListener("click", onStart);
  start.addEventListener("touchend", onStart);
})();
