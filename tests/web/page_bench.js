// The time a tile takes in the page, in Debian's chromium: from Translate to the drawing on
// offer, each run in a page of its own, so the first translation after loading is what is
// measured. Prints one line: the best and the first time in seconds, the module's memory in
// bytes and the drawing's size.
//   node page_bench.js --page build-web/zondar-web.html --tile TILE [--runs N]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const args = { runs: "3" };
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];

async function main() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zondar-bench-profile-"));
    const browser = await puppeteer.launch({
        executablePath: "/usr/bin/chromium",
        headless: true,
        args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-dev-shm-usage", // a container's /dev/shm may be too small for the drawings
            `--user-data-dir=${profile}`],
    });
    const times = [];
    let memory = 0;
    let drawing = 0;
    try {
        for (let run = 0; run < Number(args.runs); ++run) {
            const page = await browser.newPage();
            await page.goto(`file://${path.resolve(args.page)}`, { waitUntil: "load" });
            await page.waitForFunction(() => document.getElementById("prompt").textContent !== "");
            const input = await page.$("#choose-files");
            await input.uploadFile(path.resolve(args.tile));
            await page.waitForFunction(() => document.querySelectorAll("#tile-list li").length === 1);
            const seconds = await page.evaluate(() => new Promise((resolve) => {
                const start = performance.now();
                new MutationObserver((_, observer) => {
                    if (document.querySelector("#drawing-list a")) {
                        observer.disconnect();
                        resolve((performance.now() - start) / 1000);
                    }
                }).observe(document.getElementById("drawing-list"), { childList: true, subtree: true });
                document.getElementById("translate").click();
            }));
            times.push(seconds);
            // The module's memory comes with the job's end, a moment after the drawing.
            await page.waitForFunction("state.moduleMemory > 0");
            memory = await page.evaluate("state.moduleMemory");
            drawing = await page.evaluate("state.drawings[0].blob.size");
            await page.close();
        }
    } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
    console.log(`${Math.min(...times).toFixed(3)} ${times[0].toFixed(3)} ${memory} ${drawing}`);
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
