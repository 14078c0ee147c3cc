// The browser edition's module under node: each tile's drawing, handed out in pieces, is
// ntf2dxf's file byte for byte, in both namings, and the committed checksums hold; one drawing
// of several tiles is ntf2dxf --merge's; a bad tile and a file that is no tile give ntf2dxf's
// messages; a large tile leaves the module's memory within a few times its size.
//   node module_test.js --module build-web/zondar-web-module.js --ntf2dxf build/ntf2dxf
//        --work DIR TILE... [--large TILE]
"use strict";
const assert = require("assert");
const childProcess = require("child_process");
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const { ZondarJobs, zondarMessageText } = require("../../web/jobs.js");

const args = { tiles: [] };
for (let i = 2; i < process.argv.length; ++i) {
    const a = process.argv[i];
    if (a.startsWith("--")) args[a.slice(2)] = process.argv[++i];
    else args.tiles.push(a);
}
const work = args.work;
fs.mkdirSync(work, { recursive: true });

let failures = 0;
function check(name, test) {
    try {
        test();
        console.log(`ok    ${name}`);
    } catch (error) {
        ++failures;
        console.log(`FAIL  ${name}\n      ${error.message.split("\n").join("\n      ")}`);
    }
}

// ntf2dxf run in `folder` on tiles named as there; its drawing and what it said.
function ntf2dxf(folder, options, tiles) {
    const run = childProcess.spawnSync(path.resolve(args.ntf2dxf), ["-q", ...options, ...tiles],
        { cwd: folder, encoding: "utf8" });
    // Its messages as the page shows them: without the program's name before a warning.
    return { status: run.status, stderr: run.stderr.replace(/^ntf2dxf: /gm, "") };
}

async function main() {
    const module = await require(path.resolve(args.module))();
    let pieces = [];
    const messages = [];
    const jobs = ZondarJobs(module, {
        piece: (bytes) => pieces.push(Buffer.from(bytes)), // a view of the module's memory
        counters: () => {},
        translating: () => {},
        message: (warning, where, text) => messages.push(zondarMessageText(warning, where, text)),
    });
    const drawing = () => {
        const bytes = Buffer.concat(pieces);
        pieces = [];
        return bytes;
    };
    // The tiles are copied into the module's own files, in a folder that is also where
    // ntf2dxf runs, so both name them alike.
    module.FS.mkdirTree("/tiles");
    module.FS.chdir("/tiles");
    const put = (name, bytes) => {
        module.FS.writeFile(name, bytes);
        fs.writeFileSync(path.join(work, name), bytes);
    };
    const sums = new Map(fs.readFileSync(path.join(__dirname, "../data/drawings.sha256"), "utf8")
        .trim().split("\n").map((line) => line.split(/\s+/).reverse()));

    const names = [];
    for (const tile of args.tiles) {
        const name = path.basename(tile);
        if (names.includes(name)) continue;
        names.push(name);
        put(name, fs.readFileSync(tile));
        for (const descriptive of [false, true]) {
            const naming = descriptive ? "descriptive" : "standard";
            check(`${name}, ${naming} names: ntf2dxf's bytes`, () => {
                pieces = [];
                assert.ok(jobs.translate(name, descriptive), messages.join("\n"));
                const ours = drawing();
                const theirs = path.join(work, `${naming}-${name}.dxf`);
                const run = ntf2dxf(work, [...(descriptive ? ["--descriptive"] : []), "-o", theirs], [name]);
                assert.strictEqual(run.status, 0, run.stderr);
                assert.ok(ours.equals(fs.readFileSync(theirs)), `the drawing differs from ${theirs}`);
                const sum = sums.get(`${naming}/${name}.dxf`);
                if (sum) assert.strictEqual(crypto.createHash("sha256").update(ours).digest("hex"), sum);
            });
        }
    }
    check("drawing names as ntf2dxf gives them", () => {
        assert.strictEqual(jobs.drawingName("tq3080sw.ntf"), "tq3080sw.dxf");
        assert.strictEqual(jobs.drawingName("north/TQ3080NE.NTF"), "north/TQ3080NE.dxf");
    });

    check("one drawing of the tiles: ntf2dxf --merge's bytes", () => {
        pieces = [];
        const mergeNames = names.slice(0, 4);
        assert.strictEqual(jobs.merge(mergeNames, false), mergeNames.length, messages.join("\n"));
        const ours = drawing();
        const run = ntf2dxf(work, ["--merge", "-o", "site.dxf"], mergeNames);
        assert.strictEqual(run.status, 0, run.stderr);
        assert.ok(ours.equals(fs.readFileSync(path.join(work, "site.dxf"))));
    });

    // A tile cut short and a file that is no tile: ntf2dxf's messages, and the next tile of
    // the same job still translates.
    const good = fs.readFileSync(args.tiles[0]);
    put("cut.ntf", good.subarray(0, Math.floor(good.length / 2)));
    put("notes.ntf", Buffer.from("These are my notes, not a tile.\n"));
    for (const bad of ["cut.ntf", "notes.ntf"]) {
        check(`${bad}: ntf2dxf's message`, () => {
            messages.length = 0;
            pieces = [];
            assert.strictEqual(jobs.translate(bad, false), false);
            const run = ntf2dxf(work, ["-o", "bad.dxf"], [bad]);
            assert.strictEqual(run.status, 1);
            assert.deepStrictEqual(messages, run.stderr.trim().split("\n"));
            assert.ok(jobs.translate(names[0], false));
        });
    }
    // A feature code that no layer name may hold is mended with a warning, as ntf2dxf does.
    const mended = fs.readFileSync(args.tiles[0], "latin1").replace(/^(23\d{6} {8})0(\d)/m, "$1*$2");
    put("mended.ntf", Buffer.from(mended, "latin1"));
    check("mended.ntf: ntf2dxf's drawing and warning", () => {
        messages.length = 0;
        pieces = [];
        assert.ok(jobs.translate("mended.ntf", false));
        const ours = drawing();
        const run = ntf2dxf(work, ["-o", "mended.dxf"], ["mended.ntf"]);
        assert.strictEqual(run.status, 0);
        assert.match(run.stderr, /warning: mended\.ntf: the feature ending at line/);
        assert.deepStrictEqual(messages, run.stderr.trim().split("\n"));
        assert.ok(ours.equals(fs.readFileSync(path.join(work, "mended.dxf"))));
    });

    check("one drawing leaves out the tile that fails, with ntf2dxf's message", () => {
        messages.length = 0;
        pieces = [];
        assert.strictEqual(jobs.merge([names[0], "notes.ntf"], false), 1);
        const ours = drawing();
        const run = ntf2dxf(work, ["--merge", "-o", "partial.dxf"], [names[0], "notes.ntf"]);
        assert.strictEqual(run.status, 1);
        assert.deepStrictEqual(messages, run.stderr.trim().split("\n"));
        assert.ok(ours.equals(fs.readFileSync(path.join(work, "partial.dxf"))));
    });
    check("the windows' notes and captions", () => {
        assert.deepStrictEqual(jobs.texts(), {
            prompt: "Select Land-Line NTF file(s), then click Translate...",
            translateCaption: "&Translate",
            stopCaption: "S&top",
            counterLabels: ["Files selected:", "Files translated:", "Records read:", "Entities created:"],
        });
        assert.strictEqual(jobs.outcomeNote(3, 3, false, 3), "Translation complete!");
        assert.strictEqual(jobs.outcomeNote(2, 3, false, 3), "2 of 3 files translated");
        assert.strictEqual(jobs.outcomeNote(1, 2, true, 3), "Translation stopped!");
    });

    if (args.large) {
        const name = path.basename(args.large);
        check(`${name}: ntf2dxf's bytes, in pieces, the module's memory within a few times the tile`, () => {
            module.FS.writeFile(name, fs.readFileSync(args.large));
            const size = fs.statSync(args.large).size;
            let largest = 0;
            let total = 0;
            const sum = crypto.createHash("sha256");
            pieces = { push: (p) => { largest = Math.max(largest, p.length); total += p.length; sum.update(p); } };
            const ok = jobs.translate(name, false);
            pieces = [];
            module.FS.unlink(name);
            assert.ok(ok);
            const run = ntf2dxf(path.dirname(path.resolve(args.large)), ["-o", path.resolve(work, "large.dxf")], [name]);
            assert.strictEqual(run.status, 0, run.stderr);
            const theirs = fs.readFileSync(path.join(work, "large.dxf"));
            assert.strictEqual(total, theirs.length);
            assert.strictEqual(sum.digest("hex"), crypto.createHash("sha256").update(theirs).digest("hex"));
            assert.ok(largest <= 1 << 20, `a piece of ${largest} bytes`);
            const heap = jobs.heapBytes();
            assert.ok(heap <= 3 * size + (32 << 20), `${heap} bytes of memory for a tile of ${size}`);
            console.log(`      ${(size / 1e6).toFixed(1)} MB tile, ${(total / 1e6).toFixed(1)} MB drawing, module memory ${(heap / 1e6).toFixed(1)} MB`);
        });
    }
    console.log(failures === 0 ? "module: all passed" : `module: ${failures} failed`);
    process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
