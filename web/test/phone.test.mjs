// The page on a phone: Debian's Chromium with a phone's screen and touch (Playwright), the build
// served on the loopback address. Run by scripts/web/test.sh.
//   PAWDASH_WEB_DIR       the folder with pawdash.html (build/web)
//   PAWDASH_WEB_TEST_DIR  where playwright-core is installed and the screenshot goes (build/web-test)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { accessSync, constants } from 'node:fs';
import { delimiter, join, resolve } from 'node:path';
import { serve } from './serve.mjs';

const webDir = resolve(process.env.PAWDASH_WEB_DIR || 'build/web');
const testDir = resolve(process.env.PAWDASH_WEB_TEST_DIR || 'build/web-test');
const { chromium } = createRequire(join(testDir, 'package.json'))('playwright-core');

// a phone held sideways
const phone = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };

function findChromium() {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try { accessSync(join(dir, name), constants.X_OK); return join(dir, name); } catch { /* next */ }
    }
  }
  throw new Error('Chromium is not on PATH (Debian package chromium)');
}

let server, browser, context, page;
const consoleLines = [];

before(async () => {
  server = await serve(webDir);
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // WebGL without a GPU (headless Chromium lets sound start without a gesture, unlike a phone)
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
  });
  context = await browser.newContext({ ...phone, locale: 'en-US' });
  page = await context.newPage();
  page.on('console', (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => consoleLines.push(`pageerror: ${e.message}`));
});

after(async () => {
  if (process.env.PAWDASH_WEB_TEST_VERBOSE) console.log(consoleLines.join('\n'));
  await browser?.close();
  await server?.close();
});

async function load(query = '') {
  await page.goto(`${server.url}/pawdash.html${query}`);
  await page.waitForFunction(() => window.pawdash && (window.pawdash.firstFrameMs !== null || window.pawdash.failed),
    null, { timeout: 90_000 });
  const state = await page.evaluate(() => ({ ...window.pawdash }));
  assert.equal(state.failed, false, `the game did not start:\n${consoleLines.slice(-20).join('\n')}`);
  return state;
}

const report = () => page.evaluate(() => window.pawdash.report());

async function waitFor(what, predicate, timeoutMs = 30_000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await report();
    if (last && predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail(`timed out waiting for ${what}; last report: ${JSON.stringify(last)?.slice(0, 800)}`);
}

// The centre of a UI object in CSS pixels (the game measures in canvas pixels).
async function centreOf(pathEnd) {
  return page.evaluate((end) => {
    const ui = JSON.parse(Module.ccall('pawdash_ui_json', 'string', [], [])).ui || [];
    const hit = ui.find((e) => e.path.endsWith(end));
    if (!hit) return null;
    const c = document.getElementById('canvas');
    const kx = c.clientWidth / c.width, ky = c.clientHeight / c.height;
    return { x: (hit.x + hit.w / 2) * kx, y: (hit.y + hit.h / 2) * ky };
  }, pathEnd);
}

// Samples the run every animation frame for `ms`: the most jumps counted and the dog's highest point.
function sampleRun(ms) {
  return page.evaluate((ms) => new Promise((done) => {
    const end = performance.now() + ms;
    let jumps = 0, top = -Infinity;
    const tick = () => {
      const r = window.pawdash.report();
      if (r && r.run) {
        jumps = Math.max(jumps, r.run.jump_count || 0);
        if (typeof r.run.dog_y === 'number') top = Math.max(top, r.run.dog_y);
      }
      if (performance.now() < end) requestAnimationFrame(tick);
      else done({ jumps, top });
    };
    tick();
  }), ms);
}

// A run under way: the countdown is over and the dog is on the ground.
const running = (r) => r.scene === 'Play' && r.run && !r.run.isPause && !r.run.isGameOver &&
  !(r.run.panels && r.run.panels.countdown) && r.run.jump_count === 0 && typeof r.run.dog_y === 'number';

test('the page loads on a phone, sharp, and reaches its first scene', async (t) => {
  const state = await load();
  t.diagnostic(`page load to first frame: ${state.firstFrameMs.toFixed(0)} ms`);
  const r = await waitFor('the first scene', (r) => typeof r.scene === 'string' && r.scene.length > 0 && r.frame > 0);
  t.diagnostic(`first scene: ${r.scene}`);
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  t.diagnostic(`sound before any touch: ${audio}`);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight };
  });
  // the drawing buffer is the page's size times the device's pixel ratio, which counts at most 2
  assert.deepEqual([canvas.cw, canvas.ch], [915, 412]);
  assert.ok(Math.abs(canvas.w - 915 * 2) <= 2 && Math.abs(canvas.h - 412 * 2) <= 2, JSON.stringify(canvas));
});

test('held upright, the page asks to turn the phone', async () => {
  const turnShown = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  assert.equal(await turnShown(), false);
  await page.setViewportSize({ width: 412, height: 915 });
  assert.equal(await turnShown(), true);
  assert.match(await page.textContent('#turn-text'), /Turn your phone/);
  await page.screenshot({ path: join(testDir, 'phone-upright.png') });
  await page.setViewportSize(phone.viewport);
  assert.equal(await turnShown(), false);
});

test('a tap on the jump key makes the dog jump, also while the other thumb is down', async (t) => {
  await load('?stage=1');
  let r = await waitFor('a run on the ground', running, 60_000);
  const key = await centreOf('jump_key');
  assert.ok(key, 'no jump key on the screen');

  // one thumb
  const groundY = r.run.dog_y;
  await page.touchscreen.tap(key.x, key.y);
  let s = await sampleRun(600);
  t.diagnostic(`tap: jump_count ${s.jumps}, dog rose ${(s.top - groundY).toFixed(2)}`);
  assert.ok(s.jumps >= 1, 'the tap did not count as a jump');
  assert.ok(s.top > groundY, 'the dog did not leave the ground');
  // the first touch lets the sound start (browsers hold it until a gesture)
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  t.diagnostic(`sound after the first touch: ${audio}`);
  assert.ok(await page.evaluate(() => !!document.fullscreenElement), 'the first touch did not go full screen');
  assert.equal(audio, 'running');
  await page.screenshot({ path: join(testDir, 'phone.png') });

  // two thumbs: one rests on the left of the screen while the other taps the jump key
  r = await waitFor('the dog back on the ground', running, 15_000);
  const cdp = await context.newCDPSession(page);
  const rest = { x: 200, y: 300, id: 1 }, thumb = { x: key.x, y: key.y, id: 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [rest] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [rest, thumb] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [rest] });
  s = await sampleRun(600);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  t.diagnostic(`second thumb: jump_count ${s.jumps}, dog rose ${(s.top - r.run.dog_y).toFixed(2)}`);
  assert.ok(s.jumps >= 1 && s.top > r.run.dog_y, 'the second finger did not reach the jump key');
});

test('the saved gold is still there after a reload', async (t) => {
  let r = await report();
  if (!r || r.scene !== 'Play') {
    await load('?stage=1');
    r = await waitFor('a run', (r) => r.scene === 'Play' && r.player, 60_000);
  }
  const before = r.player.golds;
  // coins on the course are banked as they are picked up
  r = await waitFor('a coin', (r) => r.player && r.player.golds > before, 60_000);
  const gold = r.player.golds;
  const mark = await page.evaluate(() => window.pawdash.persisted());
  await page.waitForFunction((m) => window.pawdash.persisted() > m && !window.pawdash.saving(), mark, { timeout: 10_000 });
  t.diagnostic(`gold ${before} -> ${gold} before the reload`);

  await load();  // no run: the lobby reads the save
  r = await waitFor('the save', (r) => r.player && typeof r.player.golds === 'number', 60_000);
  t.diagnostic(`gold after the reload: ${r.player.golds}`);
  await page.waitForTimeout(1500);  // the lobby's panels slide in
  await page.screenshot({ path: join(testDir, 'phone-lobby.png') });
  // a coin picked up between reading and reloading may add to it, never take from it
  assert.ok(r.player.golds >= gold, `gold went from ${gold} to ${r.player.golds} across the reload`);
});
