// A .zip of drawings, stored without compression: the drawings are already on hand as blobs,
// and a stored entry needs only its CRC-32, read from the blob in slices so that the page
// stays responsive. Entries and the archive stay under 4 GiB (no ZIP64).
"use strict";

const ZipCrcTable = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        table[n] = c >>> 0;
    }
    return table;
})();

function zipCrc32(crc, bytes) {
    let c = ~crc;
    for (let i = 0; i < bytes.length; ++i) c = ZipCrcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return ~c >>> 0;
}

async function blobCrc32(blob) {
    const slice = 8 << 20;
    let crc = 0;
    for (let at = 0; at < blob.size; at += slice) {
        crc = zipCrc32(crc, new Uint8Array(await blob.slice(at, at + slice).arrayBuffer()));
    }
    return crc;
}

// entries: [{name, blob}] in order; a name given twice keeps its last drawing, as a folder
// would. Resolves to the archive as a Blob, or rejects when it would pass 4 GiB.
async function makeZip(entries, date = new Date()) {
    const last = new Map();
    for (const entry of entries) last.set(entry.name, entry);
    const time = (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1);
    const day = ((Math.max(date.getFullYear(), 1980) - 1980) << 9) | ((date.getMonth() + 1) << 5) |
        date.getDate();
    const encoder = new TextEncoder();
    const parts = [];
    const central = [];
    let offset = 0;
    for (const { name, blob } of last.values()) {
        const nameBytes = encoder.encode(name);
        const crc = await blobCrc32(blob);
        const size = blob.size;
        if (offset + size > 0xfffffffe) throw new RangeError("zip too large");
        const local = new DataView(new ArrayBuffer(30));
        local.setUint32(0, 0x04034b50, true);
        local.setUint16(4, 20, true);
        local.setUint16(6, 0x0800, true); // the name is UTF-8
        local.setUint16(8, 0, true); // stored
        local.setUint16(10, time, true);
        local.setUint16(12, day, true);
        local.setUint32(14, crc, true);
        local.setUint32(18, size, true);
        local.setUint32(22, size, true);
        local.setUint16(26, nameBytes.length, true);
        local.setUint16(28, 0, true);
        parts.push(local.buffer, nameBytes, blob);
        const entry = new DataView(new ArrayBuffer(46));
        entry.setUint32(0, 0x02014b50, true);
        entry.setUint16(4, 20, true);
        entry.setUint16(6, 20, true);
        entry.setUint16(8, 0x0800, true);
        entry.setUint16(10, 0, true);
        entry.setUint16(12, time, true);
        entry.setUint16(14, day, true);
        entry.setUint32(16, crc, true);
        entry.setUint32(20, size, true);
        entry.setUint32(24, size, true);
        entry.setUint16(28, nameBytes.length, true);
        entry.setUint32(42, offset, true);
        central.push(entry.buffer, nameBytes);
        offset += 30 + nameBytes.length + size;
    }
    const centralSize = central.reduce((sum, part) => sum + part.byteLength, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, last.size, true);
    end.setUint16(10, last.size, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...central, end.buffer], { type: "application/zip" });
}

if (typeof module !== "undefined") module.exports = { makeZip, zipCrc32 };
