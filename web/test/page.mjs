// What the browser tests share: the system's Chromium as a phone held sideways with touch, the
// built page served on the loopback address, and helpers that read the game's report and UI.
//   PAWDASH_WEB_DIR       the folder with pawdash.html (build/web)
//   PAWDASH_WEB_TEST_DIR  where playwright-core is installed and screenshots go (build/web-test)
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { accessSync, constants } from 'node:fs';
import { delimiter, join, resolve } from 'node:path';
import { serve } from './serve.mjs';

export const webDir = resolve(process.env.PAWDASH_WEB_DIR || 'build/web');
export const testDir = resolve(process.env.PAWDASH_WEB_TEST_DIR || 'build/web-test');
const { chromium } = createRequire(join(testDir, 'package.json'))('playwright-core');

// a phone held sideways
export const phone = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };

function findChromium() {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try { accessSync(join(dir, name), constants.X_OK); return join(dir, name); } catch { /* next */ }
    }
  }
  throw new Error('Chromium is not on PATH (Debian package chromium)');
}

/// The system's Chromium, headless.
export function launchChromium() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // WebGL without a GPU (headless Chromium lets sound start without a gesture, unlike a phone:
    // see holdSoundUntilTouch)
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
  });
}

/// The server and the browser; close() ends both.
export async function start() {
  const server = await serve(webDir);
  const browser = await launchChromium();
  return { server, browser, close: async () => { await browser.close(); await server.close(); } };
}

/// What a test file of phone pages shares: the browser and the server, opened before its tests and
/// closed after them (pass node:test's before and after); url(query) of the game's page; a page in
/// a fresh phone context (options override the phone's); screenshots into the test folder; the
/// console lines of every page (printed at the end with PAWDASH_WEB_TEST_VERBOSE=1).
export function phoneTests(before, after) {
  let env;
  const lines = [];
  before(async () => { env = await start(); });
  after(async () => {
    if (process.env.PAWDASH_WEB_TEST_VERBOSE) console.log(lines.join('\n'));
    await env?.close();
  });
  return {
    lines,
    env: () => env,
    url: (query = '') => `${env.server.url}/pawdash.html${query}`,
    async phonePage(options = {}) {
      const context = await env.browser.newContext({ ...phone, locale: 'en-US', ...options });
      return { context, page: await newPage(context, lines) };
    },
    shot: (page, name) => page.screenshot({ path: join(testDir, name) }),
  };
}

/// A page that keeps its console lines (printed at the end with PAWDASH_WEB_TEST_VERBOSE=1).
export async function newPage(context, lines) {
  const page = await context.newPage();
  page.on('console', (m) => lines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => lines.push(`pageerror: ${e.message}`));
  return page;
}

/// Opens the page and waits for the game's first frame (or, with `elsewhere`, for the other-tab screen).
export async function load(page, url, { elsewhere = false, lines = [] } = {}) {
  await page.goto(url);
  await page.waitForFunction((e) => window.pawdash && (window.pawdash.firstFrameMs !== null || window.pawdash.failed ||
    (e && window.pawdash.elsewhere)), elsewhere, { timeout: 90_000 });
  const state = await page.evaluate(() => ({ ...window.pawdash }));
  assert.equal(state.failed, false, `the game did not start:\n${lines.slice(-20).join('\n')}`);
  return state;
}

export const report = (page) => page.evaluate(() => window.pawdash.report());

export async function waitFor(page, what, predicate, timeoutMs = 30_000, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await report(page);
    if (last && predicate(last)) return last;
    await page.waitForTimeout(everyMs);
  }
  assert.fail(`timed out waiting for ${what}; last report: ${JSON.stringify(last)?.slice(0, 800)}`);
}

/// Waits until every change the game made so far is in the browser's storage.
export async function saved(page) {
  const mark = await page.evaluate(() => window.pawdash.persisted());
  await page.waitForFunction((m) => window.pawdash.persisted() > m && !window.pawdash.saving(), mark, { timeout: 10_000 })
    .catch(() => page.waitForFunction(() => !window.pawdash.saving(), null, { timeout: 10_000 }));
}

/// The UI object whose path ends with `pathEnd`, in CSS pixels (the game measures in canvas pixels), or null.
export async function rectOf(page, pathEnd) {
  return page.evaluate((end) => {
    const hit = window.pawdash.ui().find((e) => e.path.endsWith(end));
    if (!hit) return null;
    const c = document.getElementById('canvas');
    const box = c.getBoundingClientRect();
    const kx = c.clientWidth / c.width, ky = c.clientHeight / c.height;
    return { path: hit.path, x: box.left + hit.x * kx, y: box.top + hit.y * ky, w: hit.w * kx, h: hit.h * ky,
             cx: box.left + (hit.x + hit.w / 2) * kx, cy: box.top + (hit.y + hit.h / 2) * ky };
  }, pathEnd);
}

export async function centreOf(page, pathEnd) {
  const r = await rectOf(page, pathEnd);
  return r && { x: r.cx, y: r.cy };
}

export async function tap(page, pathEnd) {
  const c = await centreOf(page, pathEnd);
  assert.ok(c, `no ${pathEnd} on the screen`);
  await page.touchscreen.tap(c.x, c.y);
}

// A run under way: the countdown is over and the dog is on the ground.
export const running = (r) => r.scene === 'Play' && r.run && !r.run.isPause && !r.run.isGameOver &&
  !(r.run.panels && r.run.panels.countdown) && r.run.jump_count === 0 && typeof r.run.dog_y === 'number';

/// For a test file: the server and the browser started before its tests and closed after them
/// (the console lines kept in `lines` printed with PAWDASH_WEB_TEST_VERBOSE=1). Returns a getter.
export function browserForTests(hooks, lines) {
  let env;
  hooks.before(async () => { env = await start(); });
  hooks.after(async () => {
    if (process.env.PAWDASH_WEB_TEST_VERBOSE) console.log(lines.join('\n'));
    await env?.close();
  });
  return () => env;
}

/// Runs in the page (pass it as a function or its source): true once the lobby takes a tap, that is
/// when the game's own hit test finds the lobby's Play button under a finger at its centre.
export function lobbyTakesTap() {
  const p = window.pawdash, c = document.getElementById('canvas');
  if (!p || p.firstFrameMs === null || !c || !c.clientWidth) return false;
  try {
    const play = p.ui().find((e) => e.path.endsWith('Lobby/PlayButton'));
    if (!play) return false;
    const k = c.clientWidth / c.width, hit = p.hitPath((play.x + play.w / 2) * k, (play.y + play.h / 2) * k);
    return hit === play.path || hit.startsWith(play.path + '/');
  } catch (e) {
    return false;  // the game is not running yet
  }
}

/// Milliseconds from the page's load to the first animation frame in which the lobby takes a tap.
export function lobbyTappableMs(page, timeoutMs = 60_000) {
  return page.evaluate(([check, timeoutMs]) => new Promise((done, fail) => {
    const takes = (0, eval)(`(${check})`), end = performance.now() + timeoutMs;
    const tick = (now) => {
      if (takes()) done(now);
      else if (now > end) fail(new Error('the lobby took no tap'));
      else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }), [lobbyTakesTap.toString(), timeoutMs]);
}

/// An init script (context.addInitScript) for a page that holds its sound until the first touch, as
/// a phone's browser does: every AudioContext starts suspended and resumes only after a gesture.
export function holdSoundUntilTouch() {
  const Real = window.AudioContext || window.webkitAudioContext;
  if (!Real) return;
  let touched = false;
  for (const type of ['pointerdown', 'touchstart', 'keydown']) window.addEventListener(type, () => { touched = true; }, true);
  class Held extends Real {
    constructor(...args) { super(...args); this.suspend(); }
    resume() { return touched ? super.resume() : Promise.resolve(); }
  }
  window.AudioContext = Held;
  if (window.webkitAudioContext) window.webkitAudioContext = Held;
}
