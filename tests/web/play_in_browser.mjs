// Plays the web build in the system's headless browser, the way a child would: real pointer
// events on the page, through the browser's own input pipeline.
//   node play_in_browser.mjs --site DIR --case DIR --railbuddies PATH --out DIR [--chromium PATH]
// 1. Loads the case's scene, prints the time to the first frame and the compressed download size
//    (fails above 8 MB).
// 2. Stops the picture at a moment and compares its screenshot with `railbuddies render` of the
//    same moment (fails when they differ by more than a small tolerance).
// 3. Plays the case's script with real clicks and drags, checks the win and the saved stars,
//    reloads the page and finds the stars still saved.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const needed of ['site', 'case', 'railbuddies', 'out']) {
  if (!options[needed]) {
    console.error(`play_in_browser: --${needed} is needed`);
    process.exit(2);
  }
}
const chromium = options.chromium || '/usr/bin/chromium';
const caseDir = path.resolve(options.case);
const levelCase = JSON.parse(fs.readFileSync(path.join(caseDir, 'case.json'), 'utf8'));
const script = JSON.parse(fs.readFileSync(path.join(caseDir, levelCase.script), 'utf8'));
fs.mkdirSync(options.out, { recursive: true });
const failures = [];
const fail = (why) => {
  console.error('FAIL: ' + why);
  failures.push(why);
};

// ---- what a player downloads ----
function compressedSize(folder) {
  let total = 0;
  for (const entry of fs.readdirSync(folder, { withFileTypes: true, recursive: true })) {
    if (!entry.isFile()) continue;
    const file = path.join(entry.parentPath ?? entry.path, entry.name);
    if (!/\.(html|js|wasm|data|svg|ttf)$/.test(file) || file.includes('node_modules')) continue;
    total += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
  }
  return total;
}
const site = path.resolve(options.site);
const download = compressedSize(site);
console.log(`download: ${(download / 1e6).toFixed(2)} MB compressed (limit 8 MB)`);
if (download >= 8e6) fail(`the page downloads ${(download / 1e6).toFixed(2)} MB compressed, over 8 MB`);

// ---- the page's server ----
const server = spawn(process.execPath, [path.join(here, '..', '..', 'scripts', 'web-serve.mjs'), site, '0'],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve, reject) => {
  server.stdout.on('data', (chunk) => {
    const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
    if (found) resolve(found[0]);
  });
  server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
});

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'railbuddies-browser-'));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required', '--mute-audio'],
});

async function open(query) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  page.on('pageerror', (error) => fail('page error: ' + error.message));
  const started = Date.now();
  await page.goto(address + '?' + new URLSearchParams(query), { waitUntil: 'load' });
  await page.waitForFunction(() => window.RB && (RB.frames > 0 || RB.error), { timeout: 60000 });
  const error = await page.evaluate(() => RB.error);
  if (error) throw new Error('the game did not start: ' + error);
  return { page, firstFrame: Date.now() - started };
}
const gameTime = (page) => page.evaluate(() => RB.state().time);
const nextFrame = (page) => page.evaluate(() => new Promise((resolve) => {
  const frames = RB.frames;
  const wait = () => (RB.frames > frames ? resolve() : requestAnimationFrame(wait));
  wait();
}));

try {
  const scene = levelCase.scene;
  const seed = String(levelCase.seed ?? 1);

  // ---- the same moment in the page and in a render ----
  const moment = 1.5;
  {
    const { page, firstFrame } = await open({ scene, seed, step: 1 / 60, 'stop-at': moment });
    console.log(`first frame ${firstFrame} ms after navigation (wanted under 3000 ms)`);
    await page.waitForFunction((t) => RB.state().time >= t && RB.imagesPending === 0, { timeout: 60000 }, moment);
    await page.evaluate(() => document.fonts.ready);
    await nextFrame(page);
    await nextFrame(page);
    const shot = path.join(options.out, 'web.png');
    await page.screenshot({ path: shot });
    const rendered = path.join(options.out, 'render.png');
    execFileSync(options.railbuddies, ['render', '--scene', scene, '--seed', seed, '--seconds', String(moment), '--out', rendered],
                 { stdio: 'inherit' });
    const difference = await page.evaluate(async (a, b) => {
      const load = (bytes) => createImageBitmap(new Blob([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))]));
      const [x, y] = await Promise.all([load(a), load(b)]);
      const pixels = (bitmap) => {
        const c = new OffscreenCanvas(1280, 720).getContext('2d');
        c.drawImage(bitmap, 0, 0, 1280, 720);
        return c.getImageData(0, 0, 1280, 720).data;
      };
      const p = pixels(x), q = pixels(y);
      let sum = 0, far = 0;
      for (let i = 0; i < p.length; i += 4) {
        const d = (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2])) / 3;
        sum += d;
        if (d > 64) far++;
      }
      return { mean: sum / (p.length / 4), farShare: far / (p.length / 4) };
    }, fs.readFileSync(shot).toString('base64'), fs.readFileSync(rendered).toString('base64'));
    console.log(`page against render: mean difference ${difference.mean.toFixed(2)} of 255, ` +
                `${(difference.farShare * 100).toFixed(2)} % of pixels far apart`);
    if (difference.mean > 6 || difference.farShare > 0.03) fail('the page does not look like the render of the same moment');
    await page.close();
  }

  // ---- the case played with real pointer events ----
  const level = scene;
  {
    const { page } = await open({ scene, seed, speed: 4 });
    const where = async (action) => {
      if (action.object) return page.evaluate((p) => RB.screenPoint(p), action.object);
      if (action.world) return page.evaluate((w) => RB.worldPoint(w[0], w[1]), action.world);
      return page.evaluate((s) => RB.toPage(s), action.screen);
    };
    for (const action of script.actions) {
      await page.waitForFunction((t) => RB.state().time >= t, { timeout: 120000, polling: 'raf' }, action.at);
      const point = await where(action);
      if (!point) {
        fail(`action at ${action.at}: nothing to aim at (${JSON.stringify(action)})`);
        continue;
      }
      await page.mouse.move(point.x, point.y);
      if (action.do === 'down' || action.do === 'click') await page.mouse.down();
      if (action.do === 'click') await nextFrame(page);
      if (action.do === 'up' || action.do === 'click') await page.mouse.up();
      await nextFrame(page);
    }
    const starsKey = level + 'Stars';
    await page.waitForFunction((key) => RB.savedInt(key, -1) >= 0, { timeout: 180000 }, starsKey);
    const stars = await page.evaluate((key) => RB.savedInt(key, -1), starsKey);
    const won = await page.evaluate(() => RB.dump('Finish/Won'));
    console.log(`won ${level} with ${stars} stars`);
    if (!(stars >= 1)) fail(`${level} ended with ${stars} stars`);
    if (!won || won.active === false) fail('the finish screen does not show the win');
    await page.screenshot({ path: path.join(options.out, 'won.png') });
    await page.waitForFunction(() => RB.persisted > 0, { timeout: 30000 });

    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.RB && RB.frames > 0, { timeout: 60000 });
    const kept = await page.evaluate((key) => RB.savedInt(key, -1), starsKey);
    console.log(`after a reload: ${starsKey} = ${kept}`);
    if (kept !== stars) fail(`the stars were not kept over a reload (${kept}, not ${stars})`);
    await page.close();
  }
} catch (error) {
  fail(error.message);
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (failures.length) {
  console.error(`${failures.length} failure(s)`);
  process.exit(1);
}
console.log('the web build plays');
