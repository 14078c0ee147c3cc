// The page in Debian's chromium, driven by puppeteer-core, served from 127.0.0.1 and opened
// from file://: tiles dropped and chosen, every drawing and the .zip downloaded and compared
// with ntf2dxf's bytes, a bad tile's message, Stop, one drawing of all the tiles, no request
// after the page has loaded, an accessibility check, and pictures at device pixel ratios 1
// and 2 and in the dark scheme.
//   node page_test.js --page build-web/zondar-web.html --ntf2dxf build/ntf2dxf --work DIR
//        --large TILE --shots DIR TILE...
"use strict";
const assert = require("assert");
const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const path = require("path");
const puppeteer = require("puppeteer-core");
const axe = require("axe-core");

const args = { tiles: [] };
for (let i = 2; i < process.argv.length; ++i) {
    const a = process.argv[i];
    if (a.startsWith("--")) args[a.slice(2)] = process.argv[++i];
    else args.tiles.push(path.resolve(a));
}
const work = path.resolve(args.work);
fs.mkdirSync(work, { recursive: true });

let failures = 0;
async function check(name, test) {
    try {
        await test();
        console.log(`ok    ${name}`);
    } catch (error) {
        ++failures;
        console.log(`FAIL  ${name}\n      ${String(error.stack || error).split("\n").slice(0, 6).join("\n      ")}`);
    }
}

// ntf2dxf's drawing and messages for tiles of one folder, named as there.
function ntf2dxf(folder, options, tiles) {
    const run = childProcess.spawnSync(path.resolve(args.ntf2dxf), ["-q", ...options, ...tiles],
        { cwd: folder, encoding: "utf8" });
    // Its messages as the page shows them: without the program's name before a warning.
    return { status: run.status, stderr: run.stderr.replace(/^ntf2dxf: /gm, "") };
}

// The tiles of the test, in a folder of their own: the given ones, a bad one and a non-tile.
const tiles = path.join(work, "tiles");
fs.mkdirSync(tiles, { recursive: true });
const names = [];
for (const tile of args.tiles) {
    names.push(path.basename(tile));
    fs.copyFileSync(tile, path.join(tiles, path.basename(tile)));
}
const first = fs.readFileSync(args.tiles[0]);
fs.writeFileSync(path.join(tiles, "cut.ntf"), first.subarray(0, Math.floor(first.length / 2)));
fs.writeFileSync(path.join(tiles, "notes.ntf"), "These are my notes, not a tile.\n");
// A feature code that no layer name may hold: translated, with a warning.
fs.writeFileSync(path.join(tiles, "mended.ntf"),
    Buffer.from(first.toString("latin1").replace(/^(23\d{6} {8})0(\d)/m, "$1*$2"), "latin1"));
fs.copyFileSync(args.large, path.join(tiles, "large.ntf"));
const expected = path.join(work, "expected");
fs.mkdirSync(expected, { recursive: true });
function expectedDrawing(name, descriptive) {
    const out = path.join(expected, `${descriptive ? "d" : "s"}-${name}.dxf`);
    if (!fs.existsSync(out)) {
        const run = ntf2dxf(tiles, [...(descriptive ? ["--descriptive"] : []), "-o", out], [name]);
        assert.strictEqual(run.status, 0, run.stderr);
    }
    return fs.readFileSync(out);
}

// A stored .zip read back by Python's zipfile, an independent reader that checks each CRC.
function unzip(file) {
    const script = "import json,sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n" +
        "print(json.dumps({n: z.read(n).hex() for n in z.namelist()}))";
    const run = childProcess.spawnSync("/usr/bin/python3", ["-c", script, file],
        { encoding: "utf8", maxBuffer: 1 << 30 });
    assert.strictEqual(run.status, 0, run.stderr);
    return new Map(Object.entries(JSON.parse(run.stdout)).map(([n, hex]) => [n, Buffer.from(hex, "hex")]));
}

function serve(file) {
    const server = http.createServer((request, response) => {
        if (request.url === "/" || request.url === "/zondar-web.html") {
            response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
            response.end(fs.readFileSync(file));
        } else {
            response.writeHead(404);
            response.end();
        }
    });
    return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// A page with its downloads going to a folder of their own and every request after the load
// noted.
async function openPage(browser, url, downloads) {
    const page = await browser.newPage();
    const session = await page.createCDPSession();
    fs.rmSync(downloads, { recursive: true, force: true });
    fs.mkdirSync(downloads, { recursive: true });
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads, eventsEnabled: true });
    page.downloads = new Map();
    session.on("Browser.downloadWillBegin", (e) => page.downloads.set(e.guid, { name: e.suggestedFilename }));
    session.on("Browser.downloadProgress", (e) => {
        const d = page.downloads.get(e.guid);
        if (d && e.state === "completed") d.done = true;
    });
    page.errors = [];
    page.on("pageerror", (error) => page.errors.push(String(error)));
    page.on("console", (message) => {
        if (message.type() === "error") page.errors.push(message.text());
    });
    await page.goto(url, { waitUntil: "load" });
    page.lateRequests = [];
    page.on("request", (request) => {
        if (!/^(blob|data):/.test(request.url())) page.lateRequests.push(request.url());
    });
    await page.waitForFunction(() => document.getElementById("prompt").textContent !== "");
    return page;
}

// Clicks the link or button and waits for its download; gives the file's bytes.
async function download(page, downloads, selector) {
    const before = page.downloads.size;
    await page.click(selector);
    const deadline = Date.now() + 60000;
    for (;;) {
        const started = [...page.downloads.values()].slice(before);
        if (started.length && started.every((d) => d.done)) {
            return fs.readFileSync(path.join(downloads, started[0].name));
        }
        assert.ok(Date.now() < deadline, `no download from ${selector}`);
        await new Promise((r) => setTimeout(r, 50));
    }
}

async function dropTiles(page, chosen) {
    // A drop carries files the page did not choose itself: they come in through a file input
    // of the test's and are dropped as a DataTransfer.
    await page.evaluate(() => {
        const input = document.createElement("input");
        input.type = "file";
        input.multiple = true;
        input.id = "test-drop-source";
        input.hidden = true;
        document.body.append(input);
    });
    const input = await page.$("#test-drop-source");
    await input.uploadFile(...chosen.map((n) => path.join(tiles, n)));
    await page.evaluate(() => {
        const input = document.getElementById("test-drop-source");
        const transfer = new DataTransfer();
        for (const file of input.files) transfer.items.add(file);
        input.remove();
        document.getElementById("drop-zone").dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction((n) => document.querySelectorAll("#tile-list li").length === n, {}, chosen.length);
}

async function chooseTiles(page, chosen) {
    const input = await page.$("#choose-files");
    await input.uploadFile(...chosen.map((n) => path.join(tiles, n)));
    await page.waitForFunction((n) => document.querySelectorAll("#tile-list li").length === n, {}, chosen.length);
}

const note = (page) => page.$eval("#note", (e) => e.textContent);
async function translated(page) {
    await page.waitForFunction(() => document.getElementById("translate").textContent === "Translate" &&
        document.getElementById("note").textContent !== "" &&
        !document.getElementById("note").textContent.startsWith("Translating"), { timeout: 120000 });
    return note(page);
}

async function testOrigin(browser, url, origin) {
    const downloads = path.join(work, `downloads-${origin}`);
    const page = await openPage(browser, url, downloads);
    const made = [...names, "mended.ntf"];
    const batch = [...made, "notes.ntf"];

    await check(`${origin}: tiles dropped, each drawing downloaded is ntf2dxf's, a bad tile and a mended one with ntf2dxf's messages`, async () => {
        await dropTiles(page, batch);
        assert.strictEqual(await page.$eval("#files-selected", (e) => e.textContent), String(batch.length));
        await page.click("#translate");
        assert.strictEqual(await translated(page), `${made.length} of ${batch.length} files translated`);
        const messages = await page.$$eval("#messages li", (items) => items.map((i) => i.textContent));
        const expectedMessages = ["mended.ntf", "notes.ntf"].flatMap((n) =>
            ntf2dxf(tiles, ["-o", path.join(work, "out.dxf")], [n]).stderr.trim().split("\n"));
        assert.deepStrictEqual(messages, expectedMessages);
        assert.match(messages[0], /^warning: mended\.ntf: /);
        assert.strictEqual(await page.$eval("#files-translated", (e) => e.textContent), String(made.length));
        const links = await page.$$eval("#drawing-list a", (items) => items.map((a) => a.textContent));
        assert.deepStrictEqual(links, made.map((n) => n.replace(/....$/, ".dxf")));
        for (let i = 0; i < made.length; ++i) {
            const bytes = await download(page, downloads, `#drawing-list li:nth-child(${i + 1}) a`);
            assert.ok(bytes.equals(expectedDrawing(made[i], false)), `${made[i]}: the drawing differs`);
        }
    });

    await check(`${origin}: the .zip holds every drawing, ntf2dxf's bytes`, async () => {
        const zip = await download(page, downloads, "#download-zip");
        fs.writeFileSync(path.join(work, "drawings.zip"), zip);
        const entries = unzip(path.join(work, "drawings.zip"));
        assert.deepStrictEqual([...entries.keys()], made.map((n) => n.replace(/....$/, ".dxf")));
        made.forEach((n) => assert.ok(entries.get(n.replace(/....$/, ".dxf")).equals(expectedDrawing(n, false))));
    });

    await check(`${origin}: descriptive names, tiles chosen: ntf2dxf --descriptive's bytes`, async () => {
        await page.click("#clear-tiles");
        await chooseTiles(page, names.slice(0, 2));
        await page.click("input[name=naming][value=descriptive]");
        await page.click("#translate");
        assert.strictEqual(await translated(page), "Translation complete!");
        for (let i = 0; i < 2; ++i) {
            const bytes = await download(page, downloads, `#drawing-list li:nth-child(${i + 1}) a`);
            assert.ok(bytes.equals(expectedDrawing(names[i], true)), `${names[i]}: the drawing differs`);
        }
        await page.click("input[name=naming][value=standard]");
    });

    await check(`${origin}: one drawing of all the tiles is ntf2dxf --merge's, the bad one left out`, async () => {
        await page.click("#clear-tiles");
        await chooseTiles(page, batch);
        await page.click("input[name=output][value=merge]");
        await page.click("#translate");
        await translated(page);
        const bytes = await download(page, downloads, "#drawing-list a");
        const run = ntf2dxf(tiles, ["--merge", "-o", path.join(work, "site.dxf")], batch);
        assert.strictEqual(run.status, 1);
        assert.ok(bytes.equals(fs.readFileSync(path.join(work, "site.dxf"))), "the merged drawing differs");
        const messages = await page.$$eval("#messages li", (items) => items.map((i) => i.textContent));
        assert.deepStrictEqual(messages, run.stderr.trim().split("\n"));
        await page.click("input[name=output][value=each]");
    });

    // The worker takes a tile from the browser in windows of 32 MiB and gathers its drawing in
    // parts of 32 MiB: the large tile (over 34 MB, a drawing of some 150 MB) crosses both.
    if (origin === "http") {
        await check(`${origin}: a tile read in several windows, its drawing gathered in several parts: ntf2dxf's bytes`, async () => {
            await page.click("#clear-tiles");
            await chooseTiles(page, ["large.ntf"]);
            await page.click("#translate");
            assert.strictEqual(await translated(page), "Translation complete!");
            const bytes = await download(page, downloads, "#drawing-list a");
            assert.ok(bytes.equals(expectedDrawing("large.ntf", false)), "the drawing differs");
        });

        await check(`${origin}: a tile removed after it was chosen is named in a message, and the next tile translates`, async () => {
            await page.click("#clear-tiles");
            fs.copyFileSync(path.join(tiles, names[0]), path.join(tiles, "gone.ntf"));
            await chooseTiles(page, ["gone.ntf", names[1]]);
            fs.rmSync(path.join(tiles, "gone.ntf"));
            await page.click("#translate");
            assert.strictEqual(await translated(page), "1 of 2 files translated");
            const messages = await page.$$eval("#messages li", (items) => items.map((i) => i.textContent));
            assert.deepStrictEqual(messages, ["gone.ntf: Cannot read NTF file gone.ntf: I/O error"]);
            const bytes = await download(page, downloads, "#drawing-list a");
            assert.ok(bytes.equals(expectedDrawing(names[1], false)), `${names[1]}: the drawing differs`);
        });
    }

    await check(`${origin}: Stop (Alt+T) during a large tile leaves nothing of it; the drawing before it stays`, async () => {
        await page.click("#clear-tiles");
        await chooseTiles(page, [names[0], "large.ntf"]);
        await page.click("#translate");
        await page.waitForFunction(() => document.getElementById("note").textContent.includes("large.ntf"), { polling: 10 });
        // Alt+T stops, as in the windows: the button's caption is theirs, "S&top".
        assert.strictEqual(await page.$eval("#translate", (b) => `${b.textContent} ${b.getAttribute("aria-keyshortcuts")}`), "Stop Alt+T");
        await page.keyboard.down("Alt");
        await page.keyboard.press("t");
        await page.keyboard.up("Alt");
        assert.strictEqual(await translated(page), "Translation stopped!");
        const links = await page.$$eval("#drawing-list a", (items) => items.map((a) => a.textContent));
        assert.deepStrictEqual(links, [names[0].replace(/....$/, ".dxf")]);
        // The next job runs as before.
        await page.click("#clear-tiles");
        await chooseTiles(page, [names[1]]);
        await page.click("#translate");
        assert.strictEqual(await translated(page), "Translation complete!");
    });

    await check(`${origin}: a folder chosen gives its tiles in every subfolder, named by their path there`, async () => {
        const folder = path.join(work, "archive");
        fs.mkdirSync(path.join(folder, "north"), { recursive: true });
        fs.copyFileSync(path.join(tiles, names[0]), path.join(folder, names[0]));
        fs.copyFileSync(path.join(tiles, names[1]), path.join(folder, "north", names[1].toUpperCase()));
        fs.writeFileSync(path.join(folder, "readme.txt"), "not a tile");
        await page.click("#clear-tiles");
        const input = await page.$("#choose-folder");
        await input.uploadFile(folder);
        await page.waitForFunction(() => document.querySelectorAll("#tile-list li").length > 0);
        const listed = await page.$$eval("#tile-list li", (items) => items.map((i) => i.firstChild.textContent.trim()));
        assert.deepStrictEqual(listed.sort(), [`archive/${names[0]}`, `archive/north/${names[1].toUpperCase()}`].sort());
        await page.click("#translate");
        assert.strictEqual(await translated(page), "Translation complete!");
        const zip = await download(page, downloads, "#download-zip");
        fs.writeFileSync(path.join(work, "archive.zip"), zip);
        const entries = unzip(path.join(work, "archive.zip"));
        const upper = names[1].toUpperCase().replace(/....$/, ".dxf");
        assert.ok(entries.get(`archive/${names[0].replace(/....$/, ".dxf")}`).equals(expectedDrawing(names[0], false)));
        assert.ok(entries.get(`archive/north/${upper}`).equals(expectedDrawing(names[1], false)));
    });

    await check(`${origin}: no request after the page loaded, no script error`, async () => {
        assert.deepStrictEqual(page.lateRequests, []);
        assert.deepStrictEqual(page.errors, []);
    });
    return page;
}

async function main() {
    const server = await serve(path.resolve(args.page));
    const profile = fs.mkdtempSync(path.join(work, "profile-"));
    const browser = await puppeteer.launch({
        executablePath: "/usr/bin/chromium",
        headless: true,
        args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-dev-shm-usage", // a container's /dev/shm may be too small for the drawings
            `--user-data-dir=${profile}`],
    });
    try {
        await testOrigin(browser, `http://127.0.0.1:${server.address().port}/zondar-web.html`, "http");
        const page = await testOrigin(browser, `file://${path.resolve(args.page)}`, "file");

        await check("accessibility: no serious or critical finding of axe-core, light and dark", async () => {
            await page.click("#clear-tiles");
            await chooseTiles(page, [names[0], "notes.ntf"]);
            await page.click("#translate");
            await translated(page);
            for (const scheme of ["light", "dark"]) {
                await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
                await page.evaluate(axe.source);
                const result = await page.evaluate(() => axe.run(document, { resultTypes: ["violations"] }));
                const serious = result.violations.filter((v) => v.impact === "serious" || v.impact === "critical");
                assert.deepStrictEqual(serious.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(", ")}`), [], scheme);
            }
        });

        await check("keyboard: Tab reaches the tile chooser, the options and Translate in order", async () => {
            await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
            await page.reload({ waitUntil: "load" });
            await page.waitForFunction(() => document.getElementById("prompt").textContent !== "");
            const order = [];
            for (let i = 0; i < 8; ++i) {
                await page.keyboard.press("Tab");
                order.push(await page.evaluate(() => document.activeElement.id || document.activeElement.value));
            }
            assert.deepStrictEqual(order.slice(0, 3), ["choose-files", "choose-folder", "clear-tiles"]);
            assert.ok(order.includes("standard") && order.includes("each"), order.join(" "));
        });

        if (args.shots) {
            fs.mkdirSync(args.shots, { recursive: true });
            const shots = [
                { name: "web_page.png", ratio: 1, scheme: "light" },
                { name: "web_page_scale2.png", ratio: 2, scheme: "light" },
                { name: "web_page_dark.png", ratio: 1, scheme: "dark" },
            ];
            for (const shot of shots) {
                await page.setViewport({ width: 1366, height: 768, deviceScaleFactor: shot.ratio });
                await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: shot.scheme }]);
                await page.reload({ waitUntil: "load" });
                await page.waitForFunction(() => document.getElementById("prompt").textContent !== "");
                await chooseTiles(page, [...names.slice(0, 3), "notes.ntf"]);
                await page.click("#translate");
                await translated(page);
                await page.screenshot({ path: path.join(args.shots, shot.name), fullPage: true });
            }
            // 200 % zoom on a 1366 x 768 screen: half as many CSS pixels, twice as dense.
            await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
            await page.setViewport({ width: 683, height: 384, deviceScaleFactor: 2 });
            await page.screenshot({ path: path.join(args.shots, "web_page_zoom200.png"), fullPage: true });
        }
    } finally {
        await browser.close();
        server.close();
    }
    console.log(failures === 0 ? "page: all passed" : `page: ${failures} failed`);
    process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
