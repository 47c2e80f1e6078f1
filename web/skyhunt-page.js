// The page around the game: the start tap that asks for the motion sensors and
// the camera, the data folder kept in IndexedDB, the venue file served beside
// the page, the offline copy (skyhunt-sw.js), and what the browser backend
// (engine/backend/browser/BrowserPage.cpp) asks of the page through Module.skyhunt.
"use strict";

(function () {
  const PERSIST = "/persist";          // BrowserBackend::PERSISTENT_ROOT
  const SERVED_VENUE = "/served/venue.json";  // app/BrowserVenue.h's SERVED_VENUE_FILE
  const SENSOR_WAIT_MS = 1500;          // no orientation event by then: no sensors
  const canvas = document.getElementById("canvas");
  const start = document.getElementById("start");
  const startHint = document.getElementById("start-hint");
  const message = document.getElementById("message");
  const testRun = globalThis.skyhuntTestRun && Array.isArray(globalThis.skyhuntTestRun.args)
    ? globalThis.skyhuntTestRun : null;

  // ---- Words: the page's own messages are terms of the game's tables (skyhunt-words.js, made from
  // content/loc/), in the game's language: the run's --lang when given, else the browser's, as the
  // game reads it (French for fr*), English otherwise.
  const WORDS = window.skyhuntWords || {};
  const LANGUAGE = (() => {
    const args = testRun ? testRun.args : [];
    const given = args.indexOf("--lang") >= 0 ? args[args.indexOf("--lang") + 1] : "";
    const code = String(given || (navigator.languages && navigator.languages[0]) || navigator.language || "en")
      .slice(0, 2).toLowerCase();
    return WORDS[code] ? code : "en";
  })();
  function word(term, ...values) {
    const key = "Localization/" + term;
    const text = (WORDS[LANGUAGE] && WORDS[LANGUAGE][key]) || (WORDS.en && WORDS.en[key]) || term;
    return text.replace(/\{(\d)\}/g, (all, i) => (i < values.length ? values[i] : all));
  }
  document.documentElement.lang = LANGUAGE;
  document.getElementById("start-title").textContent = word("generic_gameName");
  startHint.textContent = word("generic_loading");

  // Each message stays up for a few seconds; one that comes meanwhile joins it.
  const MESSAGE_MS = 6000;
  let messages = [];
  function showMessage(text) {
    const shown = { text };
    messages.push(shown);
    message.textContent = messages.map((m) => m.text).join("\n");
    message.classList.add("shown");
    setTimeout(() => {
      messages = messages.filter((m) => m !== shown);
      if (!messages.length) message.classList.remove("shown");  // its text stays for the fade
      else message.textContent = messages.map((m) => m.text).join("\n");
    }, MESSAGE_MS);
  }

  // Scrolling, zooming and the long-press menu never take the game's touches.
  // The start screen's settings take their own taps.
  const inSetting = (e) => e.target instanceof Element && !!e.target.closest(".setting");
  for (const type of ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick"]) {
    document.addEventListener(type, (e) => { if (e.cancelable && !inSetting(e)) e.preventDefault(); }, { passive: false });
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
  // One live tab owns the storage (Web Locks, held until the tab closes): two
  // tabs would each write their own progress over the other's. Another tab of
  // the game finds it held, says so, starts nothing and reloads once it is free.
  // A browser without Web Locks (an address that is not a secure context) plays as it is.
  const STORAGE_LOCK = "skyhunt-storage";
  let ownsStorage = true;
  function holdStorage(aThen) {
    if (!navigator.locks) { aThen(); return; }
    navigator.locks.request(STORAGE_LOCK, { ifAvailable: true }, (lock) => {
      if (!lock) {
        ownsStorage = false;
        startHint.textContent = word("page_openElsewhere");
        navigator.locks.request(STORAGE_LOCK, () => { location.reload(); return new Promise(() => {}); });
        return undefined;
      }
      aThen();
      return new Promise(() => {});
    });
  }

  // A tab being closed or hidden gets one more copy (each save has had its own already).
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && typeof FS !== "undefined" && ownsStorage) syncStorage();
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
    if (!D) return word("page_noMotionSensors");
    if (typeof D.requestPermission === "function") {  // iOS asks, from a tap
      try {
        if ((await D.requestPermission()) !== "granted")
          return word("page_motionSensorsRefused");
      } catch (e) {
        return word("page_motionSensorsUnavailable");
      }
    }
    window.addEventListener("deviceorientation", onOrientation);
    await new Promise((r) => setTimeout(r, SENSOR_WAIT_MS));
    return state.orientation ? "" : word("page_motionSensorsNotFound");
  }

  // ---- The screen kept on while a hunt is open (a reveal takes seconds of
  // holding still): a screen wake lock, which the browser drops whenever the
  // page is hidden and the page asks for again on its return.
  const awake = { wanted: false, held: false, refused: "" };
  let wakeLock = null, wakeAsking = false;
  async function holdScreenOn() {
    if (!awake.wanted || wakeLock || wakeAsking || document.visibilityState !== "visible") return;
    if (!(navigator.wakeLock && navigator.wakeLock.request)) { awake.refused = "no Screen Wake Lock in this browser"; return; }
    wakeAsking = true;
    try {
      const lock = await navigator.wakeLock.request("screen");
      lock.addEventListener("release", () => {
        if (wakeLock === lock) { wakeLock = null; awake.held = false; }
      });
      wakeLock = lock;
      awake.held = true;
      awake.refused = "";
      if (!awake.wanted) letScreenSleep();
    } catch (e) {
      awake.refused = (e && e.name) || String(e);
    } finally {
      wakeAsking = false;
    }
  }
  function letScreenSleep() {
    const lock = wakeLock;
    wakeLock = null;
    awake.held = false;
    if (lock) lock.release().catch(() => {});
  }
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "visible") holdScreenOn();
    else letScreenSleep();
  });

  // ---- A buzz at a find, where the phone can; the visitor turns it off on the start screen.
  const VIBRATION_SETTING = "skyhunt.vibration";  // localStorage: "off" turns the buzz off
  const vibrationBox = document.getElementById("vibration");
  document.getElementById("vibration-label").textContent = word("page_vibrateAtFind");
  if (typeof navigator.vibrate !== "function") vibrationBox.closest(".setting").hidden = true;
  let vibrationOff = false;
  try { vibrationOff = localStorage.getItem(VIBRATION_SETTING) === "off"; } catch (e) { /* no storage: on */ }
  vibrationBox.checked = !vibrationOff;
  vibrationBox.addEventListener("change", () => {
    vibrationOff = !vibrationBox.checked;
    try { localStorage.setItem(VIBRATION_SETTING, vibrationOff ? "off" : "on"); } catch (e) { /* this visit only */ }
  });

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
    if (!cameraSupported()) return Promise.resolve(word("page_noCameraInBrowser"));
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
        ? word("page_cameraRefused")
        : word("page_cameraNotOpened");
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
    showMessage,
    keepScreenOn(on) {
      awake.wanted = on;
      if (on) holdScreenOn();
      else letScreenSleep();
    },
    get screenOn() { return { ...awake }; },
    vibrate(ms) {
      if (!vibrationOff && typeof navigator.vibrate === "function") navigator.vibrate(ms);
    },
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

  // ---- Offline: skyhunt-sw.js keeps this build's files, so that the page
  // starts and plays with no network after its first visit. A new build is
  // fetched whole beside the old one; it takes over only while the game has not
  // started (the start screen is up), and the page then loads again from it, so
  // a running game never mixes files of two builds. Started later, it waits for
  // the next visit. `offline` tells the build of the worker in charge, the
  // state of a newer one being fetched ("installing", "installed", "redundant"
  // when it failed) and why the page cannot be kept offline.
  const offline = { build: "", update: "", error: "" };
  function keepOffline() {
    if (!("serviceWorker" in navigator)) { offline.error = "no service workers in this browser"; return; }
    const hadController = !!navigator.serviceWorker.controller;
    let reloading = false;
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      // The first install takes this visit as it is (the same build's files).
      if (hadController && !gameStarted && !reloading) { reloading = true; location.reload(); }
    });
    navigator.serviceWorker.addEventListener("message", (e) => {
      if (e.data && e.data.skyhuntBuild) offline.build = e.data.skyhuntBuild;
    });
    navigator.serviceWorker.register("skyhunt-sw.js").then((registration) => {
      const takeNewBuild = () => {
        if (registration.waiting && !gameStarted) registration.waiting.postMessage("skyhunt-take-over");
      };
      registration.addEventListener("updatefound", () => {
        const worker = registration.installing;
        if (!worker) return;
        offline.update = worker.state;
        worker.addEventListener("statechange", () => {
          offline.update = worker.state;
          if (worker.state === "installed") takeNewBuild();
        });
      });
      takeNewBuild();
      if (registration.active) registration.active.postMessage("skyhunt-build?");
      if (hadController) registration.update().catch(() => { /* offline: this build plays on */ });
    }, (e) => {
      offline.error = String(e);
      console.warn("skyhunt: the page cannot be kept for offline play:", e);
    });
  }
  keepOffline();
  skyhunt.offline = offline;

  // ---- The module: canvas, data folder mounted and loaded before main.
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
      // The venue file served beside the page, if any, for main to check and use
      // (app/BrowserVenue.cpp): a served one beats the built-in content/venue.json.
      addRunDependency("skyhunt-venue");
      fetch("venue.json", { cache: "no-cache" }).then((response) => {
        if (response.status === 404) return null;  // none served: the built-in venue
        if (!response.ok) throw new Error("venue.json: the server answered " + response.status);
        return response.text();
      }).then((text) => {
        if (text === null) return;
        FS.mkdirTree(SERVED_VENUE.slice(0, SERVED_VENUE.lastIndexOf("/")));
        FS.writeFile(SERVED_VENUE, text);
      }).catch((e) => {
        console.warn("skyhunt: no venue.json could be fetched; the built-in venue is used:", e);
      }).finally(() => removeRunDependency("skyhunt-venue"));
      FS.mkdir(PERSIST);
      FS.mount(IDBFS, {}, PERSIST);
      addRunDependency("skyhunt-storage");  // kept for good in a tab that does not own the storage
      holdStorage(() => FS.syncfs(true, (error) => {
        if (error) {
          console.error("skyhunt: IndexedDB could not be read:", error);
          showMessage(word("page_noStorage"));
        }
        removeRunDependency("skyhunt-storage");
      }));
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized() { startHint.textContent = word("page_tapToStart"); ready = true; },
    // Emscripten's own progress words ("Downloading data...") stay out: the page says it is loading.
    setStatus(text) { if (text && !ready && ownsStorage) startHint.textContent = word("generic_loading"); },
    onAbort(what) { startHint.textContent = word("page_gameStopped", what); start.classList.remove("hidden"); },
  };
  let ready = false;

  // ---- The start tap: it asks for the sensors and the camera (both need a tap on phones).
  async function onStart(e) {
    if (inSetting(e)) return;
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
