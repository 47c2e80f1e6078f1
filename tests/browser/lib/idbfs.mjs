// The page's storage as the game's browser file system keeps it: one IndexedDB
// database a mounted folder (named by its path), files under their full paths
// in the "FILE_DATA" store as { timestamp, mode, contents }. Run in a tab of
// the page's origin before the game starts (to put files in) or after it has
// synced (to take them out).

const STORE = 'FILE_DATA';
const VERSION = 21;
const S_IFDIR = 0o040000;
const S_IFREG = 0o100000;

// Runs in the page: opens (creating like the game does) the database of a mounted folder.
function pageSide() {
  return `
    const openDb = (name) => new Promise((resolve, reject) => {
      const req = indexedDB.open(name, ${VERSION});
      req.onupgradeneeded = () => {
        const store = req.result.objectStoreNames.contains('${STORE}')
          ? req.transaction.objectStore('${STORE}') : req.result.createObjectStore('${STORE}');
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    const done = (req) => new Promise((resolve, reject) => {
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });`;
}

// Every path kept under aMount, with its size (null for a folder).
export async function listFiles(aPage, aMount) {
  return aPage.evaluate(`(async () => {${pageSide()}
    const db = await openDb(${JSON.stringify(aMount)});
    const store = db.transaction('${STORE}', 'readonly').objectStore('${STORE}');
    const keys = await done(store.getAllKeys());
    const values = await done(store.getAll());
    db.close();
    return keys.map((k, i) => [k, values[i].contents ? values[i].contents.length : null]);
  })()`);
}

// The bytes of aPath kept under aMount, or null when none are kept.
export async function readFile(aPage, aMount, aPath) {
  const base64 = await aPage.evaluate(`(async () => {${pageSide()}
    const db = await openDb(${JSON.stringify(aMount)});
    const store = db.transaction('${STORE}', 'readonly').objectStore('${STORE}');
    const entry = await done(store.get(${JSON.stringify(aPath)}));
    db.close();
    if (!entry || !entry.contents) return null;
    const c = entry.contents;
    const bytes = ArrayBuffer.isView(c) ? new Uint8Array(c.buffer, c.byteOffset, c.byteLength) : Uint8Array.from(c);
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    return btoa(text);
  })()`);
  return base64 === null ? null : Buffer.from(base64, 'base64');
}

// Keeps aBytes as the file aPath under aMount (with the folders between them), as a synced save leaves it.
export async function writeFile(aPage, aMount, aPath, aBytes, aMode = 0o600) {
  const folders = [];
  for (let dir = aPath.slice(0, aPath.lastIndexOf('/')); dir.length > aMount.length; dir = dir.slice(0, dir.lastIndexOf('/')))
    folders.unshift(dir);
  await aPage.evaluate(`(async () => {${pageSide()}
    const db = await openDb(${JSON.stringify(aMount)});
    const tx = db.transaction('${STORE}', 'readwrite');
    const store = tx.objectStore('${STORE}');
    const now = new Date();
    for (const dir of ${JSON.stringify(folders)}) store.put({ timestamp: now, mode: ${S_IFDIR | 0o755} }, dir);
    const bytes = Uint8Array.from(atob(${JSON.stringify(aBytes.toString('base64'))}), (c) => c.charCodeAt(0));
    store.put({ timestamp: now, mode: ${S_IFREG} | ${aMode}, contents: bytes }, ${JSON.stringify(aPath)});
    await new Promise((resolve, reject) => { tx.oncomplete = resolve; tx.onerror = () => reject(tx.error); });
    db.close();
  })()`);
}
