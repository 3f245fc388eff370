// The page on a phone: Debian's Chromium with a phone's screen and touch (Playwright), the build
// served on the loopback address. Run by scripts/web/test.sh.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import * as web from './page.mjs';

const { phone, testDir } = web;
let env, context, page;
const consoleLines = [];

before(async () => {
  env = await web.start();
  context = await env.browser.newContext({ ...phone, locale: 'en-US' });
  page = await web.newPage(context, consoleLines);
});

after(async () => {
  if (process.env.PAWDASH_WEB_TEST_VERBOSE) console.log(consoleLines.join('\n'));
  await env?.close();
});

const load = (query = '') => web.load(page, `${env.server.url}/pawdash.html${query}`, { lines: consoleLines });
const report = () => web.report(page);
const waitFor = (what, predicate, timeoutMs) => web.waitFor(page, what, predicate, timeoutMs);
const centreOf = (pathEnd) => web.centreOf(page, pathEnd);
const running = web.running;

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
  await web.saved(page);
  t.diagnostic(`gold ${before} -> ${gold} before the reload`);

  await load();  // no run: the lobby reads the save
  r = await waitFor('the save', (r) => r.player && typeof r.player.golds === 'number', 60_000);
  t.diagnostic(`gold after the reload: ${r.player.golds}`);
  await page.waitForTimeout(1500);  // the lobby's panels slide in
  await page.screenshot({ path: join(testDir, 'phone-lobby.png') });
  // a coin picked up between reading and reloading may add to it, never take from it
  assert.ok(r.player.golds >= gold, `gold went from ${gold} to ${r.player.golds} across the reload`);
});
