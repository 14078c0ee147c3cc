// Puts the page together: page.html with its style, its script and the worker's source (the
// module built by Emscripten as one file, jobs.js and worker.js) written into it, so that the
// one file works alone, from a web server, from file:// or from a USB stick.
//   node assemble.js --module zondar-web-module.js --source web/ --warmup examples/tq3080sw.ntf
//        --version 1.3 --output page.html
"use strict";
const fs = require("fs");
const path = require("path");

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];
for (const name of ["module", "source", "warmup", "version", "output"]) {
    if (!args[name]) {
        console.error(`assemble.js: --${name} is missing`);
        process.exit(2);
    }
}
const read = (name) => fs.readFileSync(path.join(args.source, name), "utf8");

// The scripts sit inside <script> elements, which the first "</script" would end.
function scriptText(text, what) {
    if (/<\/script/i.test(text)) {
        console.error(`assemble.js: ${what} holds "</script", which would end its element`);
        process.exit(1);
    }
    return text;
}

// The worker warms the module up on an example tile (see worker.js).
const warmUpTile = `const zondarWarmUpTile = ${JSON.stringify(fs.readFileSync(args.warmup, "latin1"))};`;
const worker = scriptText([fs.readFileSync(args.module, "utf8"), read("jobs.js"), warmUpTile,
    read("worker.js")]
    .join("\n;\n"), "the worker's source");
const script = scriptText([read("zip.js"), read("jobs.js"), read("page.js")].join("\n;\n"), "the page's script");
// The replacements are functions, so that "$&" and the like in the scripts stay as they are.
const page = read("page.html")
    .replace("/*STYLE*/", () => read("page.css"))
    .replace("/*WORKER*/", () => worker)
    .replace("/*SCRIPT*/", () => script)
    .replaceAll("@VERSION@", () => args.version);
fs.writeFileSync(args.output + ".tmp", page);
fs.renameSync(args.output + ".tmp", args.output);
