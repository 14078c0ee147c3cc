// The page's worker: the translation runs here, so the page stays responsive. The module
// (ZondarModule) and jobs.js come before this script in the worker's source.
"use strict";

let jobs = null;
let mounts = 0;
let warming = false; // while the warm-up tile is translated, nothing goes to the page

// The drawing under way, gathered here and handed to the page whole as one Blob. Its bytes are
// copied from the module into one staging area, which is used again for every part, and each
// full part becomes a Blob, which holds its own copy: the browser makes fresh memory slowly,
// so a drawing costs one copy of fresh memory, and large parts cost less than many small ones.
const kDrawingPart = 32 << 20;
const drawing = { staging: null, filled: 0, parts: [] };

// The staging area is made once the worker is ready, while the user chooses tiles, and written
// through once, since the system gives memory its pages only as they are first written: so
// the first drawing does not pay for them.
function makeStaging() {
    if (drawing.staging !== null) return;
    drawing.staging = new Uint8Array(kDrawingPart);
    drawing.staging.fill(0);
}

function gather(bytes) {
    for (let at = 0; at < bytes.length;) {
        makeStaging();
        const n = Math.min(bytes.length - at, kDrawingPart - drawing.filled);
        drawing.staging.set(bytes.subarray(at, at + n), drawing.filled);
        drawing.filled += n;
        at += n;
        if (drawing.filled === kDrawingPart) {
            drawing.parts.push(new Blob([drawing.staging]));
            drawing.filled = 0;
        }
    }
}

// The drawing gathered since the last call, or null to drop it (a tile that failed).
function takeDrawing(keep) {
    let blob = null;
    if (keep) {
        if (drawing.filled > 0) drawing.parts.push(new Blob([drawing.staging.subarray(0, drawing.filled)]));
        blob = new Blob(drawing.parts, { type: "application/dxf" });
    }
    drawing.parts = [];
    drawing.filled = 0;
    return blob;
}

const ready = ZondarModule().then((module) => {
    const post = (message) => {
        if (!warming) postMessage(message);
    };
    jobs = ZondarJobs(module, {
        piece: (bytes) => {
            if (!warming) gather(bytes);
        },
        counters: (records, entities, files, progressMax, progress) =>
            post({ kind: "counters", records, entities, files, progressMax, progress }),
        translating: (path) => post({ kind: "translating", path, note: jobs.translatingNote(path) }),
        message: (warning, path, text) => post({ kind: "message", warning, path, text }),
    });
    self.zondarModule = module;
    readTilesInWindows(module);
    warmUp(module);
    postMessage({ kind: "ready", texts: jobs.texts() });
    setTimeout(makeStaging);
});

// The browser compiles the module quickly first and well only once a function has run a
// while: a small tile translated before the first job makes that job as fast as the later ones.
function warmUp(module) {
    if (typeof zondarWarmUpTile !== "string") return;
    warming = true;
    try {
        module.FS.mkdirTree("/warm-up");
        module.FS.writeFile("/warm-up/tile.ntf", zondarWarmUpTile);
        for (let i = 0; i < 4; ++i) {
            jobs.translate("/warm-up/tile.ntf", i % 2 === 1);
        }
        module.FS.unlink("/warm-up/tile.ntf");
    } finally {
        warming = false;
    }
}

// The browser gives a file's bytes at a cost for every call, and a tile is read twice (its
// lines are counted before its records are read): so each opened tile keeps one window of up
// to 32 MiB, taken from the browser in one call, and the module's reads are served from it. A
// tile within a window comes from the browser once; a larger one, a window at a time, so what
// the worker holds of a tile outside the module stays bounded.
const kTileWindow = 32 << 20;
const kEIO = 29; // the module's number for an input/output error

function readTilesInWindows(module) {
    const reader = new FileReaderSync();
    module.WORKERFS.stream_ops.read = (stream, buffer, offset, length, position) => {
        const file = stream.node.contents;
        let copied = 0;
        // A short read tells the module that the file has ended, so a read that crosses the
        // end of a window goes on into the next.
        while (copied < length && position + copied < file.size) {
            const at = position + copied;
            let window = stream.tileWindow;
            if (!window || at < window.start || at >= window.start + window.bytes.length) {
                stream.tileWindow = null;
                try {
                    window = { start: at, bytes: new Uint8Array(reader.readAsArrayBuffer(file.slice(at, at + kTileWindow))) };
                } catch {
                    // The file was changed or removed after it was chosen.
                    throw new module.FS.ErrnoError(kEIO);
                }
                if (window.bytes.length === 0) break;
                stream.tileWindow = window;
            }
            const from = at - window.start;
            const n = Math.min(length - copied, window.bytes.length - from);
            buffer.set(window.bytes.subarray(from, from + n), offset + copied);
            copied += n;
        }
        return copied;
    };
}

// The tiles are the user's files, read by the module as it asks for them: each job mounts
// them under a folder of its own, by the names the page shows, and works there.
function mountTiles(module, tiles) {
    const folder = "/tiles/" + ++mounts;
    module.FS.mkdirTree(folder);
    module.FS.mount(module.WORKERFS, { blobs: tiles.map((t) => ({ name: t.name, data: t.blob })) },
        folder);
    module.FS.chdir(folder);
    return folder;
}

function unmountTiles(module, folder) {
    module.FS.chdir("/");
    module.FS.unmount(folder);
}

onmessage = async (event) => {
    await ready;
    const module = self.zondarModule;
    const job = event.data;
    if (job.kind === "note") {
        postMessage({ kind: "note", note: jobs.outcomeNote(job.translated, job.attempted,
            job.stopped, job.files) });
        return;
    }
    const folder = mountTiles(module, job.tiles);
    let translated = 0;
    try {
        if (job.merge) {
            postMessage({ kind: "tile-start", index: -1 });
            translated = jobs.merge(job.tiles.map((t) => t.name), job.descriptive);
            const ok = translated > 0;
            postMessage({ kind: "tile-done", index: -1, ok, name: job.mergeName, drawing: takeDrawing(ok) });
        } else {
            for (let i = 0; i < job.tiles.length; ++i) {
                postMessage({ kind: "tile-start", index: i });
                const ok = jobs.translate(job.tiles[i].name, job.descriptive);
                if (ok) ++translated;
                postMessage({ kind: "tile-done", index: i, ok, name: jobs.drawingName(job.tiles[i].name),
                    drawing: takeDrawing(ok) });
            }
        }
    } finally {
        takeDrawing(false);
        unmountTiles(module, folder);
    }
    postMessage({
        kind: "job-done",
        translated,
        heapBytes: jobs.heapBytes(),
        note: jobs.outcomeNote(translated, job.tiles.length, false, job.tiles.length),
    });
};
