// The drawing buffer follows the frame rate: slow frames lower its pixel ratio in steps, never
// below one buffer pixel per CSS pixel, and frames on time raise it back. The page's rule is handed
// frame times made here (pawdash.buffer.feed), as a device of a given speed would make them, so what
// it decides does not hang on how loaded this machine is; the real page then draws at each ratio it
// chose. Run by scripts/web/test.sh.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import * as web from './page.mjs';

const lines = [];
const env = web.browserForTests({ before, after }, lines);

const onTime = 1000 / 60;
const mild = [16, 16, 16, 16, 40];  // one frame in five late: slow, not very slow

// Frames of `ms` milliseconds (a list: in turn) for `seconds`, on the page's fed clock; the ratios the
// rule chose meanwhile, each with the milliseconds into these frames it came at.
function frames(page, ms, seconds) {
  return page.evaluate(([ms, seconds]) => {
    const list = Array.isArray(ms) ? ms : [ms];
    const start = window.fedClock === undefined ? performance.now() : window.fedClock;
    const times = [];
    for (let now = start, i = 0; now - start < seconds * 1000; i++) times.push(now += list[i % list.length]);
    window.fedClock = times[times.length - 1];
    const before = window.pawdash.buffer.changes.length;
    window.pawdash.buffer.feed(times);
    return window.pawdash.buffer.changes.slice(before).map((c) => ({ ratio: c.ratio === null ? 2 : c.ratio, ms: c.at - start }));
  }, [ms, seconds]);
}
const ratios = (changes) => changes.map((c) => c.ratio);

// the page draws at this ratio (the game takes a new buffer size in its next frames)
function drawsAt(page, ratio) {
  return page.waitForFunction((r) => { const c = document.getElementById('canvas'); return Math.abs(c.width / c.clientWidth - r) < 0.01; },
    ratio, { timeout: 30_000, polling: 100 });
}

test('slow frames lower the drawing buffer step by step to 1x, frames on time raise it again', async (t) => {
  const context = await env().browser.newContext({ ...web.phone, locale: 'en-US' });
  // only the frame times fed here count, from the page's first frame
  await context.addInitScript(() => { window.pawdashFeedFrames = true; });
  const page = await web.newPage(context, lines);
  await web.load(page, `${env().server.url}/pawdash.html`, { lines });
  await web.waitFor(page, 'the lobby', (r) => r.scene === 'Game', 60_000);
  await drawsAt(page, 2);
  // the ratio the page draws at, read at each of its real frames: never below 1
  await page.evaluate(() => {
    window.lowestRatio = Infinity;
    const look = () => {
      const c = document.getElementById('canvas');
      window.lowestRatio = Math.min(window.lowestRatio, c.width / c.clientWidth);
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });

  await t.test('while a test holds one moment, slow frames change nothing', async () => {
    await page.evaluate(() => window.pawdash.hold(true));
    assert.deepEqual(ratios(await frames(page, 45, 3)), []);
    await page.evaluate(() => window.pawdash.hold(false));
  });

  await t.test('a slow second alone is a hitch; two in a row step down once', async () => {
    assert.deepEqual(ratios(await frames(page, onTime, 2)), []);
    assert.deepEqual(ratios(await frames(page, mild, 1.2)), [], 'one slow second stepped down');
    assert.deepEqual(ratios(await frames(page, onTime, 2)), []);
    assert.deepEqual(ratios(await frames(page, mild, 2.5)), [1.75]);
    await drawsAt(page, 1.75);
  });

  await t.test('very slow frames step down each second, to 1x and no lower', async () => {
    const down = await frames(page, 45, 8);
    t.diagnostic(`down: ${down.map((c) => `${c.ratio} at ${Math.round(c.ms)} ms`).join(', ')}`);
    assert.deepEqual(ratios(down), [1.5, 1.25, 1]);
    assert.ok(down[0].ms < 1600, `the first step came ${down[0].ms} ms into the slow frames`);
    assert.deepEqual(ratios(await frames(page, 45, 3)), [], 'slow on, it stays at 1x');
    await drawsAt(page, 1);
    await page.screenshot({ path: join(web.testDir, 'buffer-1x.png') });
    // the game still lays out and hits its controls at the new size
    const play = await web.rectOf(page, 'Lobby/PlayButton');
    assert.ok(play && play.w > 60, JSON.stringify(play));
    assert.ok((await page.evaluate(([x, y]) => window.pawdash.hitPath(x, y), [play.cx, play.cy])).startsWith(play.path));
  });

  await t.test('frames on time step up after 3 s; a step up slow at once waits twice as long', async () => {
    assert.deepEqual(ratios(await frames(page, onTime, 2.9)), [], 'stepped up before 3 s on time');
    assert.deepEqual(ratios(await frames(page, onTime, 1)), [1.25]);
    await drawsAt(page, 1.25);
    assert.deepEqual(ratios(await frames(page, 45, 1.5)), [1], 'the slow step up stayed');
    await drawsAt(page, 1);
    assert.deepEqual(ratios(await frames(page, onTime, 5)), [], 'the next step up came as soon');
    assert.deepEqual(ratios(await frames(page, onTime, 2)), [1.25]);
  });

  await t.test('frames on time go on raising it, all the way to the device\'s own', async () => {
    const up = await frames(page, onTime, 25);
    t.diagnostic(`up: ${up.map((c) => `${c.ratio} at ${Math.round(c.ms)} ms`).join(', ')}`);
    assert.deepEqual(ratios(up), [1.5, 1.75, 2]);
    assert.equal(await page.evaluate(() => window.pawdash.buffer.limit), null, 'the device\'s own ratio, no limit');
    await drawsAt(page, 2);
  });

  const lowest = await page.evaluate(() => window.lowestRatio);
  assert.ok(lowest >= 0.999, `the buffer went down to ${lowest}x`);
  await context.close();
});
