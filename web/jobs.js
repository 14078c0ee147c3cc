// The jobs of the module, shared by the page's worker and the tests under node: the drawing
// device whose writes are the drawing's pieces, the tiles as files of the module, and the
// calls into the translation.
"use strict";

// module: the started module (ZondarModule); events: what the job reports, as functions
// piece(Uint8Array), a view of the writer's buffer inside the module that holds only during
// the call (what is kept of it must be copied), counters(records, entities, files,
// progressMax, progress), translating(path), message(warning, path, text).
function ZondarJobs(module, events) {
    const FS = module.FS;
    module.zondarCounters = events.counters;
    module.zondarTranslating = events.translating;
    module.zondarMessage = events.message;

    // Every write hands its bytes on at once, as they lie in the writer's buffer: the
    // receiver copies them to where they go, and nothing is copied on the way.
    const device = FS.makedev(64, 0);
    FS.registerDevice(device, {
        open() {},
        close() {},
        read() {
            return 0;
        },
        write(stream, buffer, offset, length) {
            events.piece(buffer.subarray(offset, offset + length));
            return length;
        },
    });
    FS.mkdev("/dev/zondar-out", device);

    const text = (pointer) => {
        const value = module.UTF8ToString(pointer);
        module._free(pointer);
        return value;
    };
    const translate = module.cwrap("zondar_translate", "number", ["string", "number"]);
    const merge = module.cwrap("zondar_merge", "number", ["string", "number"]);

    return {
        // A tile's drawing to the device: true when it was translated.
        translate: (path, descriptive) => translate(path, descriptive ? 1 : 0) === 1,
        // One drawing of the tiles: the number of tiles in it.
        merge: (paths, descriptive) => merge(paths.join("\n"), descriptive ? 1 : 0),
        drawingName: (path) => text(module.ccall("zondar_drawing_name", "number", ["string"], [path])),
        outcomeNote: (translated, attempted, stopped, files) =>
            text(module._zondar_outcome_note(translated, attempted, stopped ? 1 : 0, files)),
        translatingNote: (path) =>
            text(module.ccall("zondar_translating_note", "number", ["string"], [path])),
        // The windows' prompt, the captions of Translate and Stop, and the counters' labels.
        texts: () => {
            const [prompt, translateCaption, stopCaption, ...counterLabels] =
                text(module._zondar_texts()).split("\n");
            return { prompt, translateCaption, stopCaption, counterLabels };
        },
        heapBytes: () => module._zondar_heap_bytes(),
    };
}

// A failure or warning as ntf2dxf words it on its standard error, without its own name.
function zondarMessageText(warning, path, text) {
    return warning ? `warning: ${path}: ${text}` : `${path}: ${text}`;
}

if (typeof module !== "undefined") module.exports = { ZondarJobs, zondarMessageText };
