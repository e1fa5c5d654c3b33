// The browser build's figures, against the native build on the same level and frames:
//   node bench/web/web_bench.mjs [--scene NAME] [--frames N] [--seconds S]
// - download: each file of build/web and all of them, raw and gzip (what a server sends);
// - simulation: `?headless&scene=NAME&frames=N` in the page against `halvex --headless` with the
//   same flags (wall time from the start of main to its end, content loading included);
// - first frame: from opening the page on a local server to the game's first frame in headless
//   Chromium, and to the first frame of the start screen;
// - frame times in SwiftShader at 844 x 390 in NAME for S seconds after its loading screen.
// Needs build/web (scripts/build Web), build/release (scripts/build Release), Debian's chromium
// and playwright-core (npm; found in tests/web/node_modules or on NODE_PATH).
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { extname, join, resolve } from "node:path";
import { gzipSync } from "node:zlib";

const root = resolve(new URL("../..", import.meta.url).pathname);
const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const scene = option("--scene", "TrainingGround");
const frames = Number(option("--frames", "1200"));
const seconds = Number(option("--seconds", "10"));
const web = join(root, "build/web");
const native = join(root, "build/release/app/halvex");

const require = createRequire(join(root, "tests/web/package.json"));
const { chromium } = require("playwright-core");

function files(dir) {
  return readdirSync(dir).flatMap(name => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

function download() {
  let raw = 0, packed = 0;
  for (const path of files(web)) {
    const bytes = readFileSync(path);
    const gz = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += gz;
    console.log(`download: ${path.slice(web.length + 1)}: ${(bytes.length / 1e6).toFixed(2)} MB, gzip ${(gz / 1e6).toFixed(2)} MB`);
  }
  console.log(`download: all: ${(raw / 1e6).toFixed(2)} MB, gzip ${(packed / 1e6).toFixed(2)} MB (goal <= 5 MB gzip)`);
}

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json",
                ".webmanifest": "application/manifest+json", ".png": "image/png", ".svg": "image/svg+xml", ".css": "text/css" };

// The page as a host serves it: gzip where the browser takes it, and the version answer.
function serve() {
  const server = createServer((request, response) => {
    const path = new URL(request.url, "http://127.0.0.1").pathname;
    if (path === "/version") {
      response.writeHead(200, { "Content-Type": "text/plain" });
      response.end("1.0,");
      return;
    }
    const file = join(web, path === "/" ? "index.html" : path);
    if (!file.startsWith(web)) { response.writeHead(403); response.end(); return; }
    let bytes;
    try { bytes = readFileSync(file); } catch { response.writeHead(404); response.end(); return; }
    const headers = { "Content-Type": types[extname(file)] || "application/octet-stream", "Cache-Control": "no-store" };
    if ((request.headers["accept-encoding"] || "").includes("gzip")) {
      bytes = gzipSync(bytes, { level: 6 });
      headers["Content-Encoding"] = "gzip";
    }
    response.writeHead(200, headers);
    response.end(bytes);
  });
  return new Promise(ready => server.listen(0, "127.0.0.1", () => ready(server)));
}

async function browser() {
  const flags = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"];
  return chromium.launch({ executablePath: execFileSync("sh", ["-c", "command -v chromium"]).toString().trim(), args: flags });
}

// Times main() from its start to its end through the page's Module object.
const timeMain = () => {
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set: value => {
      module = value;
      const ready = module.onRuntimeInitialized;
      module.onRuntimeInitialized = () => { window.mainStarted = performance.now(); if (ready) ready(); };
      module.postRun = [].concat(module.postRun || [], () => { window.mainEnded = performance.now(); });
    },
  });
};

async function simulation(chrome, base) {
  const flags = ["--headless", "--scene", scene, "--frames", String(frames)];
  const started = process.hrtime.bigint();
  execFileSync(native, flags, { cwd: root, stdio: "ignore", env: { ...process.env, HALVEX_DATA_DIR: "/tmp/halvex-bench-native" } });
  const nativeMs = Number(process.hrtime.bigint() - started) / 1e6;
  const page = await chrome.newPage();
  await page.addInitScript(timeMain);
  await page.goto(`${base}/index.html?headless&scene=${scene}&frames=${frames}`);
  await page.waitForFunction(() => window.mainEnded !== undefined, null, { timeout: 600000 });
  const wasmMs = await page.evaluate(() => window.mainEnded - window.mainStarted);
  await page.close();
  console.log(`simulation: ${scene}, ${frames} frames: native ${nativeMs.toFixed(0)} ms, wasm ${wasmMs.toFixed(0)} ms, ` +
              `${(wasmMs / nativeMs).toFixed(2)}x native (goal <= 1.5x)`);
}

// The scene of the frame the page shows, read through the game's own dump.
const currentScene = () => {
  const text = window.halvex && window.halvex.dump();
  return text ? JSON.parse(text).scene : "";
};

async function firstFrame(chrome, base) {
  const page = await chrome.newPage({ viewport: { width: 844, height: 390 } });
  const opened = Date.now();
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => window.halvex && window.halvex.dump() !== "", null, { polling: 10, timeout: 60000 });
  const first = Date.now() - opened;
  await page.waitForFunction(`(${currentScene})() === "StartScreen"`, null, { polling: 50, timeout: 60000 });
  const start = Date.now() - opened;
  await page.close();
  console.log(`first frame: ${first} ms after opening the page (goal <= 3000 ms); the start screen after ${start} ms`);
}

async function frameTimes(chrome, base) {
  const page = await chrome.newPage({ viewport: { width: 844, height: 390 } });
  await page.goto(`${base}/index.html?scene=${scene}`);
  await page.waitForFunction(`(${currentScene})() === ${JSON.stringify(scene)}`, null, { polling: 100, timeout: 120000 });
  const times = await page.evaluate(ms => new Promise(done => {
    const seen = [];
    let last = performance.now();
    const end = last + ms;
    const step = now => {
      seen.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(step); else done(seen);
    };
    requestAnimationFrame(step);
  }), seconds * 1000);
  await page.close();
  times.sort((a, b) => a - b);
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  const at = q => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  console.log(`frame time: ${scene} at 844x390 in SwiftShader, ${times.length} frames in ${seconds} s after loading: ` +
              `mean ${mean.toFixed(1)} ms, median ${at(0.5).toFixed(1)} ms, 95th ${at(0.95).toFixed(1)} ms, ` +
              `slowest ${times[times.length - 1].toFixed(1)} ms (goal: none over 100 ms)`);
}

download();
const server = await serve();
const base = `http://127.0.0.1:${server.address().port}`;
const chrome = await browser();
try {
  await firstFrame(chrome, base);
  await frameTimes(chrome, base);
  await simulation(chrome, base);
} finally {
  await chrome.close();
  server.close();
}
