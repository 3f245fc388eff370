// The drawing buffer follows the frame rate: slow frames lower its pixel ratio in steps, never
// below one buffer pixel per CSS pixel, and frames on time raise it back. Run by scripts/web/test.sh.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import * as web from './page.mjs';

const lines = [];
const env = web.browserForTests({ before, after }, lines);

const ratio = (page) => page.evaluate(() => { const c = document.getElementById('canvas'); return c.width / c.clientWidth; });

test('slow frames lower the drawing buffer step by step to 1x, frames on time raise it again', async (t) => {
  const context = await env().browser.newContext({ ...web.phone, locale: 'en-US' });
  const page = await web.newPage(context, lines);
  await web.load(page, `${env().server.url}/pawdash.html`, { lines });
  await web.waitFor(page, 'the lobby', (r) => r.scene === 'Game', 60_000);
  const full = await ratio(page);
  assert.ok(Math.abs(full - 2) < 0.01, `the phone's buffer starts at ${full}x`);

  // a weak device: every frame takes 45 ms (and the ratio is read each frame: never below 1)
  await page.evaluate(() => {
    const seen = window.ratiosSeen = [];
    window.slow = true;
    const burn = () => {
      const c = document.getElementById('canvas');
      seen.push(c.width / c.clientWidth);
      if (window.slow) { const t0 = performance.now(); while (performance.now() - t0 < 45) { /* busy */ } }
      if (window.watching !== false) requestAnimationFrame(burn);
    };
    requestAnimationFrame(burn);
  });
  await page.waitForFunction(() => { const c = document.getElementById('canvas'); return c.width / c.clientWidth <= 1.001; },
    null, { timeout: 20_000, polling: 200 });
  await page.waitForTimeout(3000);  // slow on, it stays at 1x
  const low = await page.evaluate(() => ({ seen: window.ratiosSeen, changes: window.pawdash.buffer.changes }));
  const lowest = Math.min(...low.seen);
  t.diagnostic(`down: ${low.changes.map((c) => c.ratio).join(' -> ')}, lowest ratio seen ${lowest}`);
  assert.ok(lowest >= 0.999, `the buffer went down to ${lowest}x`);
  assert.ok(low.changes.length >= 4, 'the ratio did not go down in steps');
  await page.screenshot({ path: join(web.testDir, 'buffer-1x.png') });
  // the game still lays out and hits its controls at the new size
  const play = await web.rectOf(page, 'Lobby/PlayButton');
  assert.ok(play && play.w > 60, JSON.stringify(play));
  assert.equal(await page.evaluate(([x, y]) => window.pawdash.hitPath(x, y), [play.cx, play.cy]).then((p) => p.startsWith(play.path)), true);

  // the device has time again: the ratio climbs back (all the way to 2x on a quiet machine; a busy
  // one may hold it lower, which is the point)
  await page.evaluate(() => { window.slow = false; });
  await page.waitForFunction(() => { const c = document.getElementById('canvas'); return c.width / c.clientWidth >= 1.499; },
    null, { timeout: 40_000, polling: 200 });
  const up = await page.evaluate(() => window.pawdash.buffer.changes.map((c) => c.ratio));
  t.diagnostic(`down and up: ${up.join(' -> ')}`);
  await page.evaluate(() => { window.watching = false; });
  await context.close();
});
