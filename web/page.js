// The page: chooses tiles, runs the job in the worker and offers what it made. The worker's
// source is in this page (the module, jobs.js and worker.js), so the page works from a web
// server and from file:// alike and asks the network for nothing.
"use strict";

const $ = (id) => document.getElementById(id);
const state = {
    tiles: [], // {name, file}: name is the path the messages and drawings use
    drawings: [], // {name, blob, url}
    worker: null,
    workerReady: null,
    job: null,
    moduleMemory: 0, // the module's memory after the last job, in bytes
    texts: null, // the windows' texts, from the module
};

// A caption of the windows' ("S&top"): its text, and the key after "&", which Alt takes in the
// page as in the windows (announced by aria-keyshortcuts; handled below, since browsers give
// access keys different modifiers).
function showCaption(button, caption) {
    const at = caption.indexOf("&");
    button.textContent = caption.replace("&", "");
    button.dataset.key = at >= 0 ? caption[at + 1].toLowerCase() : "";
    button.setAttribute("aria-keyshortcuts", at >= 0 ? `Alt+${caption[at + 1].toUpperCase()}` : "");
}
document.addEventListener("keydown", (event) => {
    const button = $("translate");
    if (event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey &&
        button.dataset.key && event.key.toLowerCase() === button.dataset.key && !button.disabled) {
        event.preventDefault();
        button.click();
    }
});

function startWorker() {
    const source = $("worker-source").textContent;
    const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    const worker = new Worker(url);
    URL.revokeObjectURL(url);
    state.worker = worker;
    state.workerReady = new Promise((resolve) => {
        worker.addEventListener("message", function first(event) {
            if (event.data.kind !== "ready") return;
            worker.removeEventListener("message", first);
            state.texts = event.data.texts;
            $("prompt").textContent = state.texts.prompt;
            document.querySelectorAll(".counters dt").forEach((label, i) => {
                if (state.texts.counterLabels[i]) label.textContent = state.texts.counterLabels[i];
            });
            setRunning(state.job !== null);
            resolve(worker);
        });
    });
    worker.addEventListener("message", (event) => onWorkerMessage(worker, event.data));
}

// A note of the windows' (window/job_report.cpp), asked of a worker.
function askNote(translated, attempted, stopped, files) {
    return state.workerReady.then((worker) => new Promise((resolve) => {
        worker.addEventListener("message", function answer(event) {
            if (event.data.kind !== "note") return;
            worker.removeEventListener("message", answer);
            resolve(event.data.note);
        });
        worker.postMessage({ kind: "note", translated, attempted, stopped, files });
    }));
}

// ---- Choosing tiles

const isTile = (name) => /\.ntf$/i.test(name);

function addTiles(entries) {
    for (const { name, file } of entries) {
        if (!state.tiles.some((t) => t.name === name)) state.tiles.push({ name, file });
    }
    showTiles();
}

function showTiles() {
    const list = $("tile-list");
    list.replaceChildren();
    state.tiles.forEach((tile, index) => {
        const item = document.createElement("li");
        item.append(`${tile.name} `);
        const size = document.createElement("span");
        size.className = "size";
        size.textContent = `(${formatSize(tile.file.size)})`;
        const remove = document.createElement("button");
        remove.type = "button";
        remove.textContent = "Remove";
        remove.setAttribute("aria-label", `Remove ${tile.name}`);
        remove.addEventListener("click", () => {
            state.tiles.splice(index, 1);
            showTiles();
            (list.querySelector("button") || $("choose-files")).focus();
        });
        item.append(size, remove);
        list.append(item);
    });
    // A new choice starts every count again, as in the windows.
    if (!state.job) {
        showCounters({ files: 0, records: 0, entities: 0 });
        $("files-selected").textContent = String(state.tiles.length);
        $("note").textContent = "";
        $("progress").value = 0;
    }
    $("translate").disabled = state.tiles.length === 0 && !state.job;
}

function formatSize(bytes) {
    if (bytes < 1024) return `${bytes} bytes`;
    if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
    return `${(bytes / 1024 / 1024).toFixed(1)} MB`;
}

$("choose-files").addEventListener("change", (event) => {
    addTiles([...event.target.files].map((file) => ({ name: file.name, file })));
    event.target.value = "";
});
$("choose-folder").addEventListener("change", (event) => {
    addTiles([...event.target.files]
        .filter((file) => isTile(file.name))
        .map((file) => ({ name: file.webkitRelativePath || file.name, file })));
    event.target.value = "";
});
// A browser without folder choosing shows no such button.
if (!("webkitdirectory" in document.createElement("input"))) {
    $("choose-folder-label").hidden = true;
}
$("clear-tiles").addEventListener("click", () => {
    state.tiles = [];
    showTiles();
});
// The labels stand for the hidden file inputs: Enter and space open them too.
for (const label of document.querySelectorAll("label.button")) {
    const input = $(label.htmlFor);
    input.addEventListener("focus", () => label.classList.add("focused"));
    input.addEventListener("blur", () => label.classList.remove("focused"));
}

// Dropped files are taken as they are; dropped folders are searched for tiles, with their
// subfolders.
async function droppedTiles(dataTransfer) {
    const found = [];
    const visit = async (entry, path) => {
        if (entry.isFile) {
            if (path === "" || isTile(entry.name)) {
                const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
                found.push({ name: path + entry.name, file });
            }
        } else if (entry.isDirectory) {
            const reader = entry.createReader();
            for (;;) {
                const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
                if (batch.length === 0) break;
                for (const child of batch) await visit(child, `${path}${entry.name}/`);
            }
        }
    };
    // The entries must all be taken before the first wait: the drop's items last no longer.
    const items = [...(dataTransfer.items || [])].filter((item) => item.kind === "file");
    const taken = items.map((item) => ({
        entry: item.webkitGetAsEntry ? item.webkitGetAsEntry() : null,
        file: item.getAsFile(),
    }));
    if (taken.length === 0) {
        for (const file of dataTransfer.files) found.push({ name: file.name, file });
    }
    for (const { entry, file } of taken) {
        if (entry) await visit(entry, "");
        else if (file) found.push({ name: file.name, file });
    }
    return found;
}

const zone = $("drop-zone");
zone.addEventListener("dragover", (event) => {
    event.preventDefault();
    zone.classList.add("dragging");
});
zone.addEventListener("dragleave", () => zone.classList.remove("dragging"));
document.addEventListener("dragover", (event) => event.preventDefault());
document.addEventListener("drop", async (event) => {
    event.preventDefault();
    zone.classList.remove("dragging");
    if (state.job) return;
    addTiles(await droppedTiles(event.dataTransfer));
});

// ---- The job

function showCounters(c) {
    if (c.files !== undefined) $("files-translated").textContent = String(c.files);
    if (c.records !== undefined) $("records-read").textContent = String(c.records);
    if (c.entities !== undefined) $("entities-created").textContent = String(c.entities);
}

function addMessage(warning, text) {
    const item = document.createElement("li");
    item.className = warning ? "warning" : "error";
    item.textContent = text;
    $("messages").append(item);
}

function clearDrawings() {
    for (const drawing of state.drawings) URL.revokeObjectURL(drawing.url);
    state.drawings = [];
    $("drawing-list").replaceChildren();
    $("results").hidden = true;
}

function offerDrawing(name, blob) {
    const url = URL.createObjectURL(blob);
    const drawing = { name, blob, url };
    state.drawings.push(drawing);
    const item = document.createElement("li");
    const link = document.createElement("a");
    link.href = url;
    link.download = name.split("/").pop();
    link.textContent = name;
    const size = document.createElement("span");
    size.className = "size";
    size.textContent = ` (${formatSize(blob.size)})`;
    item.append(link, size);
    $("drawing-list").append(item);
    $("results").hidden = false;
    $("download-zip").hidden = state.job.merge;
}

function onWorkerMessage(worker, message) {
    const job = state.job;
    if (!job || worker !== state.worker) return;
    switch (message.kind) {
    case "tile-start":
        job.filesDone = job.translated;
        break;
    case "translating":
        $("note").textContent = message.note;
        break;
    case "counters":
        showCounters({
            records: message.records,
            entities: message.entities,
            files: job.merge ? message.files : undefined,
        });
        $("progress").max = Math.max(message.progressMax, 1);
        $("progress").value = message.progress;
        break;
    case "message": {
        const path = message.path || job.mergeName;
        addMessage(message.warning, zondarMessageText(message.warning, path, message.text));
        break;
    }
    case "tile-done":
        if (message.ok) {
            $("progress").value = $("progress").max;
            offerDrawing(job.merge ? job.mergeName : message.name, message.drawing);
            if (!job.merge) ++job.translated;
        }
        if (!job.merge) showCounters({ files: job.translated });
        break;
    case "job-done":
        state.moduleMemory = message.heapBytes;
        if (job.merge) job.translated = message.translated;
        showCounters({ files: job.translated });
        endJob(message.note);
        break;
    }
}

async function translate() {
    if (state.job) return stop();
    if (state.tiles.length === 0) return;
    const merge = document.querySelector("input[name=output]:checked").value === "merge";
    let mergeName = $("merge-name").value.trim() || "site.dxf";
    if (merge && !/\.dxf$/i.test(mergeName)) mergeName += ".dxf";
    clearDrawings();
    $("messages").replaceChildren();
    showCounters({ files: 0, records: 0, entities: 0 });
    $("progress").value = 0;
    state.job = { merge, mergeName, translated: 0, files: state.tiles.length };
    setRunning(true);
    const worker = await state.workerReady;
    worker.postMessage({
        kind: "job",
        merge,
        mergeName,
        descriptive: document.querySelector("input[name=naming]:checked").value === "descriptive",
        tiles: state.tiles.map((t) => ({ name: t.name, blob: t.file })),
    });
}

// Stop ends the worker where it is: the tile under way leaves nothing, the drawings before it
// stay; a fresh worker waits for the next job.
async function stop() {
    const job = state.job;
    if (!job) return;
    state.worker.terminate();
    startWorker();
    endJob(await askNote(job.merge ? 0 : job.translated, job.files, true, job.files));
}

function endJob(note) {
    $("note").textContent = note;
    state.job = null;
    setRunning(false);
}

function setRunning(running) {
    const button = $("translate");
    if (state.texts) showCaption(button, running ? state.texts.stopCaption : state.texts.translateCaption);
    button.disabled = !running && state.tiles.length === 0;
    for (const id of ["choose-files", "choose-folder", "clear-tiles", "merge-name"]) $(id).disabled = running;
    for (const input of document.querySelectorAll("input[type=radio], #tile-list button")) input.disabled = running;
    showMergeName();
    $("download-zip").disabled = running;
}

$("translate").addEventListener("click", translate);

// The drawing's name counts only for one drawing of all the tiles.
function showMergeName() {
    const merge = document.querySelector("input[name=output]:checked").value === "merge";
    $("merge-name").disabled = !merge || state.job !== null;
}
for (const radio of document.querySelectorAll("input[name=output]")) radio.addEventListener("change", showMergeName);

$("download-zip").addEventListener("click", async () => {
    const button = $("download-zip");
    button.disabled = true;
    try {
        const zip = await makeZip(state.drawings.map((d) => ({ name: d.name, blob: d.blob })));
        const url = URL.createObjectURL(zip);
        const link = document.createElement("a");
        link.href = url;
        link.download = "drawings.zip";
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
    } catch (error) {
        addMessage(false, "drawings.zip: the drawings together pass the 4 GB a .zip may hold; download them one by one");
    } finally {
        button.disabled = false;
    }
});

startWorker();
showTiles();
showMergeName();
