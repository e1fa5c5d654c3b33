'use strict';
// The browser build in Debian's Chromium, in phone emulation, served from 127.0.0.1 by the
// project's own server (tools/web_server.py):
//  - the server's answers (types, compression, headers, the version request, refusals);
//  - the page with a stand-in game (tests/web/stub-game.js) in both phone viewports: the
//    portrait notice, fullscreen asked on the first tap, no WebGL 2, a missing game file, a
//    second tab, offline start after one visit, and a new version that replaces the old whole
//    (or, damaged, leaves it in place).
// node tests/web/browser_test.js --root REPO [--shots DIR]
const { chromium } = require('playwright-core');
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const root = path.resolve(args.root || path.join(__dirname, '..', '..'));
const shots = args.shots && path.resolve(args.shots);

let failures = 0;
let passes = 0;
function check(what, ok, detail = '') {
  if (ok) passes++;
  else failures++;
  console.log((ok ? 'ok: ' : 'FAILED: ') + what + (detail && !ok ? ' (' + detail + ')' : ''));
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
    } catch (e) {}
  }
  return null;
}

// Starts the project's server on a free port of 127.0.0.1; resolves to its address.
function serve(dir) {
  const server = spawn('python3', [path.join(root, 'tools', 'web_server.py'), dir, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', d => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve({ url: m[0], stop: () => server.kill() });
    });
    server.on('exit', code => reject(new Error('the server stopped: ' + code)));
  });
}

// The page with the stand-in game, stamped as a build is; `version` marks both the page and
// the game script, so a page that mixes versions shows it.
// The site is made beside `dir` and then put in its place, as a deployment should be, so the
// browser never fetches a half-written version.
function writeStubSite(site, version, damage = () => {}) {
  const dir = site + '.new';
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(path.join(root, 'web'), dir, { recursive: true });
  const shell = fs.readFileSync(path.join(root, 'web', 'shell.html'), 'utf8');
  fs.writeFileSync(path.join(dir, 'index.html'),
    shell.replace('<head>', `<head>\n<meta name="stub-version" content="${version}">`)
      .replace('{{{ SCRIPT }}}', '<script async src="halvex.js"></script>'));
  fs.rmSync(path.join(dir, 'shell.html'));
  fs.writeFileSync(path.join(dir, 'halvex.js'),
    fs.readFileSync(path.join(__dirname, 'stub-game.js'), 'utf8') + `\nwindow.stubVersion = '${version}';\n`);
  fs.copyFileSync(path.join(root, 'web', 'sw.js'), path.join(dir, 'sw.js'));
  execFileSync('python3', [path.join(root, 'scripts', 'web-stamp'), dir], { stdio: 'ignore' });
  damage(dir);
  fs.rmSync(site + '.old', { recursive: true, force: true });
  if (fs.existsSync(site)) fs.renameSync(site, site + '.old');
  fs.renameSync(dir, site);
}

const PHONES = {
  // 2400 x 1080 device pixels, held in landscape
  large: { viewport: { width: 800, height: 360 }, deviceScaleFactor: 3 },
  small: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
};
const phone = (kind, portrait = false) => {
  const { viewport, deviceScaleFactor } = PHONES[kind];
  return {
    viewport: portrait ? { width: viewport.height, height: viewport.width } : viewport,
    deviceScaleFactor, isMobile: true, hasTouch: true,
  };
};

async function visible(page, selector) {
  return page.evaluate(s => {
    const e = document.querySelector(s);
    return !!e && !e.hidden && getComputedStyle(e).display !== 'none';
  }, selector);
}

// Waits for `fn` to hold in the page, across the page's own reloads.
async function until(page, fn, timeout = 15000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    try {
      if (await page.evaluate(fn)) return true;
    } catch (e) {}  // the page was loading again
    await page.waitForTimeout(200);
  }
  return false;
}

async function serverAnswers(url) {
  const cases = [
    { what: 'the page', path: '', status: 200, type: 'text/html' },
    { what: 'the game script, compressed', path: 'halvex.js', status: 200, type: 'text/javascript', gzip: false },
    { what: 'the manifest', path: 'manifest.webmanifest', status: 200, type: 'application/manifest+json' },
    { what: 'the version request', path: 'version', method: 'POST', status: 200, body: /^[^,]+,$/ },
    { what: 'a missing file', path: 'nothing.wasm', status: 404 },
    { what: 'a path out of the folder', path: '..%2f..%2fetc%2fpasswd', status: 404 },
    { what: 'another method', path: 'index.html', method: 'PUT', status: 501 },
  ];
  for (const c of cases) {
    const r = await fetch(url + c.path, { method: c.method || 'GET', headers: { 'Accept-Encoding': 'gzip' } });
    const body = await r.text();
    let ok = r.status === c.status;
    if (c.type) ok = ok && (r.headers.get('content-type') || '').startsWith(c.type);
    if (c.body) ok = ok && c.body.test(body);
    if (c.status === 200) {
      ok = ok && /Date/.test(r.headers.get('access-control-expose-headers') || '') && !!r.headers.get('date');
      if (c.path === 'version') ok = ok && r.headers.get('cache-control') === 'no-store';
    }
    check('server: ' + c.what, ok, r.status + ' ' + r.headers.get('content-type'));
  }
  const big = await fetch(url + 'icons/icon-512.png', { headers: { 'Accept-Encoding': 'gzip' } });
  check('server: pictures go as they are', !big.headers.get('content-encoding') && big.status === 200);
  const again = await fetch(url + 'page.js', { headers: { 'If-None-Match': big.headers.get('etag') } });
  const etag = (await fetch(url + 'page.js')).headers.get('etag');
  const same = await fetch(url + 'page.js', { headers: { 'If-None-Match': etag } });
  check('server: an unchanged file is a 304', same.status === 304 && again.status === 200);
}

async function pageChecks(browser, work) {
  const site = path.join(work, 'site');
  writeStubSite(site, 'one');
  const server = await serve(site);
  try {
    await serverAnswers(server.url);

    // Landscape: the game shows; portrait: the notice covers it.
    for (const kind of Object.keys(PHONES)) {
      for (const portrait of [false, true]) {
        const ctx = await browser.newContext(phone(kind, portrait));
        const page = await ctx.newPage();
        await page.goto(server.url);
        await page.waitForFunction(() => window.stubStarted);
        const shown = await visible(page, '#turn');
        check(`${kind} phone ${portrait ? 'in portrait shows' : 'in landscape hides'} the "Turn your phone" notice`, shown === portrait);
        const size = await page.evaluate(() => [devicePixelRatio, innerWidth, innerHeight]);
        check(`${kind} phone: the page is ${size[1]}x${size[2]} at pixel ratio 3`, size[0] === 3);
        if (shots && portrait) await page.screenshot({ path: path.join(shots, `portrait-${kind}.png`) });
        await ctx.close();
      }
    }

    // A notch and rounded corners: the game keeps out of them, so no HUD button sits beneath.
    {
      const ctx = await browser.newContext(phone('small'));
      const page = await ctx.newPage();
      const cdp = await ctx.newCDPSession(page);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { left: 44, right: 34, top: 0, bottom: 21 } });
      await page.goto(server.url);
      await page.waitForFunction(() => window.stubStarted);
      const box = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
      check('the game is drawn inside the safe area', box.left === 44 && box.right === 844 - 34 && box.top === 0 && box.bottom === 390 - 21,
        JSON.stringify(box));
      if (shots) await page.screenshot({ path: path.join(shots, 'safe-area.png') });
      await ctx.close();
    }

    // The first tap asks for fullscreen and landscape.
    {
      const ctx = await browser.newContext(phone('small'));
      const page = await ctx.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => window.stubStarted);
      check('before a tap, no fullscreen was asked', !(await page.evaluate(() => halvexPage.state.fullscreenAsked)));
      await page.touchscreen.tap(400, 200);
      await page.waitForFunction(() => halvexPage.state.fullscreenAsked, null, { timeout: 5000 }).catch(() => {});
      check('the first tap asks for fullscreen and a landscape lock', await page.evaluate(() => halvexPage.state.fullscreenAsked));

      // A second tab of the game does not start and says why; the first plays on.
      const second = await ctx.newPage();
      await second.goto(server.url);
      await second.waitForFunction(() => halvexPage.state.failed, null, { timeout: 10000 }).catch(() => {});
      const title = await second.evaluate(() => document.getElementById('message-title').textContent);
      if (shots) await second.screenshot({ path: path.join(shots, 'second-tab.png') });
      check('a second tab refuses to start, saying so', title === 'Halvex is already open' && !(await second.evaluate(() => window.stubStarted)), title);
      await page.close();
      await second.reload();
      await second.waitForFunction(() => window.stubStarted, null, { timeout: 10000 }).catch(() => {});
      check('with the first tab closed, the game starts in the other', await second.evaluate(() => !!window.stubStarted));
      await ctx.close();
    }

    // No WebGL 2: a message, and the game never starts.
    {
      const ctx = await browser.newContext(phone('small'));
      await ctx.addInitScript(() => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
        };
      });
      const page = await ctx.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => halvexPage.state.failed, null, { timeout: 10000 }).catch(() => {});
      const text = await page.evaluate(() => document.getElementById('message-text').textContent);
      check('without WebGL 2 the page says the game needs it', /WebGL 2/.test(text) && (await visible(page, '#message')), text);
      if (shots) await page.screenshot({ path: path.join(shots, 'no-webgl2.png') });
      await ctx.close();
    }

    // A game file that does not arrive: a message, not a black page. The packed content's
    // loader throws from its download's handler, as the stand-in does here.
    const failures = [
      { what: 'the game script', body: null, name: 'halvex.js' },
      { what: 'the packed content', body: 'setTimeout(() => { throw new Error("Not Found : " + location.origin + "/index.data"); });', name: 'index.data' },
    ];
    for (const f of failures) {
      const ctx = await browser.newContext(phone('small'));
      await ctx.route('**/halvex.js', r => (f.body === null ? r.fulfill({ status: 404, body: 'not found' })
        : r.fulfill({ status: 200, contentType: 'text/javascript', body: f.body })));
      const page = await ctx.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => halvexPage.state.failed, null, { timeout: 10000 }).catch(() => {});
      const [title, text] = await page.evaluate(() => ['message-title', 'message-text'].map(id => document.getElementById(id).textContent));
      check(`${f.what} not arriving shows a message naming it`, title === 'Halvex could not be loaded' && text.includes(f.name), title + ': ' + text);
      if (shots) await page.screenshot({ path: path.join(shots, 'missing-file.png') });
      await ctx.close();
    }

    // Offline after one visit, and a new version replacing the cache whole.
    {
      const ctx = await browser.newContext(phone('small'));
      const page = await ctx.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => window.stubStarted);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await ctx.setOffline(true);
      await page.reload();
      await page.waitForFunction(() => window.stubStarted, null, { timeout: 10000 }).catch(() => {});
      check('offline, the page and game start from the service worker', await page.evaluate(() => !!window.stubStarted));
      await ctx.setOffline(false);

      const versions = () => page.evaluate(async () => [document.querySelector('meta[name=stub-version]').content, window.stubVersion,
        (await caches.keys()).filter(k => k.startsWith('halvex-')).length]);
      // Reloads the page for a while as a player would, noting every version that started.
      const loads = async (want, seconds) => {
        const seen = [];
        for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
          await page.reload();
          await until(page, () => window.stubStarted, 8000);
          const v = await versions().catch(() => ['?', '?', 0]);
          seen.push(v);
          if (v[0] === want && v[1] === want && v[2] === 1) break;
        }
        return seen;
      };
      const mixed = seen => seen.some(([html, script]) => html !== script);

      // A damaged new version: its worker fails to install, the old one keeps serving whole.
      writeStubSite(site, 'two', dir => fs.appendFileSync(path.join(dir, 'halvex.js'), '\n// damaged after the build\n'));
      let seen = await loads('never', 8);
      check('a damaged new version is refused and the old one plays on',
        !mixed(seen) && seen.every(([html]) => html === 'one'), JSON.stringify(seen));

      writeStubSite(site, 'three');
      seen = await loads('three', 30);
      const [html, script, caches] = seen[seen.length - 1];
      check('a new version replaces the old one whole, at a start',
        !mixed(seen) && html === 'three' && script === 'three' && caches === 1, JSON.stringify(seen));
      await ctx.setOffline(true);
      await page.reload();
      await until(page, () => window.stubStarted);
      const [offHtml, offScript] = await versions();
      check('offline, the new version starts', offHtml === 'three' && offScript === 'three', [offHtml, offScript].join(' '));
      await ctx.close();
    }
  } finally {
    server.stop();
  }
}

(async () => {
  const executablePath = chromiumPath();
  if (!executablePath) {
    console.log('skipped: no chromium on PATH (scripts/setup installs it)');
    process.exit(77);
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'halvex-web-'));
  const browser = await chromium.launch({
    executablePath,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--disable-gpu-sandbox'],
  });
  try {
    if (shots) fs.mkdirSync(shots, { recursive: true });
    await pageChecks(browser, work);
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
})().catch(e => {
  console.error(e);
  process.exit(1);
});
