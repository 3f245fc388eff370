// The page in all three browser engines: Chromium, Firefox ESR and WebKitGTK (web/test/engines.mjs),
// each at the phone's 915x412 CSS px (a pixel ratio of 1, which WebKit under Xvfb cannot change).
// In each: the page loads, the lobby takes a tap, Play opens the stages and starts a run, the
// autopilot clears stage 1, the gold is there after a reload, a second tab takes the game over,
// and the page starts again with the network off. The lobbies the three engines drew are kept and
// compared. Run by scripts/web/test.sh; PAWDASH_WEB_ENGINES=firefox,webkit picks engines.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import * as web from './page.mjs';
import { engineNames, openEngine } from './engines.mjs';
import { comparePictures, readPng } from './png.mjs';

const chosen = (process.env.PAWDASH_WEB_ENGINES || engineNames.join(',')).split(',').filter(Boolean);
const lobbies = {};
const summaries = [];
after(() => { for (const line of summaries) console.log(line); });

// polls a function in the page until it returns something truthy
async function until(page, what, fn, arg, timeoutMs = 60_000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await page.evaluate(fn, arg).catch((e) => ({ error: String(e) }));
    if (last && !last.error) return last;
    await page.waitForTimeout(200);
  }
  const state = await page.evaluate(() => window.pawdash && { firstFrameMs: window.pawdash.firstFrameMs, elsewhere: window.pawdash.elsewhere,
    owner: window.pawdash.owner, errors: window.pawdash.errors, status: document.getElementById('status-text').textContent }).catch(String);
  assert.fail(`timed out waiting for ${what} (${JSON.stringify(last)}; the page: ${JSON.stringify(state)})`);
}
const started = () => window.pawdash && (window.pawdash.firstFrameMs !== null || window.pawdash.failed) &&
  { firstFrameMs: window.pawdash.firstFrameMs, failed: window.pawdash.failed, errors: window.pawdash.errors };
const savedNow = () => window.pawdash && !window.pawdash.saving() && window.pawdash.persisted() > 0;

async function tapControl(page, pathEnd) {
  const c = await web.centreOf(page, pathEnd);
  assert.ok(c, `no ${pathEnd} on the screen`);
  await page.click(c.x, c.y);
}

for (const name of chosen) {
  test(`the page in ${name}`, { timeout: 600_000 }, async (t) => {
    const engine = await openEngine(name);
    const url = (query = '') => `${engine.server.url}/pawdash.html${query}`;
    const figures = { engine: `${name} (${engine.version})` };
    const passed = [];
    let failed = false;
    const step = (title, fn) => t.test(title, { skip: failed && 'an earlier step failed' }, async (st) => {
      try { await fn(st); passed.push(title); } catch (e) { failed = true; throw e; }
    });
    try {
      const a = await engine.newPage();
      let goldsAfterRun = 0;

      await step('loads and draws its first frame', async () => {
        await a.goto(url());
        const s = await until(a, 'the first frame', started);
        assert.equal(s.failed, false, `the game did not start: ${JSON.stringify(s.errors)}`);
        figures.firstFrameMs = s.firstFrameMs;
      });

      await step('the lobby takes a tap; its picture is kept', async () => {
        figures.lobbyMs = await web.lobbyTappableMs(a);
        await a.waitForTimeout(1500);  // the lobby's panels slide in
        await a.evaluate(() => window.pawdash.hold(true));
        await a.waitForTimeout(300);
        lobbies[name] = await a.screenshot();
        writeFileSync(join(web.testDir, `lobby-${name}.png`), lobbies[name]);
        await a.evaluate(() => window.pawdash.hold(false));
      });

      await step('a tap skips the splash, Play opens the stages and a tap starts a run', async () => {
        // the page's first touch also takes it full screen: here it is the splash's, as for a player
        await a.goto(url());
        await until(a, 'the first frame', started);
        await a.click(200, 200);
        await web.lobbyTappableMs(a);
        await a.waitForTimeout(1500);
        await tapControl(a, 'Lobby/PlayButton');
        await web.waitFor(a, 'the stage panel', (r) => r.panels && r.panels.Playgame, 10_000);
        await a.waitForTimeout(600);  // the panel slides in
        await tapControl(a, 'Playgame/Body/Stage1/Play');
        await web.waitFor(a, 'a run', (r) => r.scene === 'Play' && r.run, 30_000);
      });

      await step('the autopilot clears stage 1', async (st) => {
        await a.goto(url('?stage=1&autopilot'));
        await until(a, 'the first frame', started);
        await web.waitFor(a, 'the run under way', web.running, 60_000);
        await a.evaluate(() => {
          const f = window.engineFrames = { n: 0, t0: performance.now() };
          const tick = () => { f.n++; requestAnimationFrame(tick); };
          requestAnimationFrame(tick);
        });
        const r = await web.waitFor(a, 'the end of the run', (r) => r.run && (r.run.isGameOver || r.run.isFinish), 300_000, 1000);
        const f = await a.evaluate(() => ({ ...window.engineFrames, t1: performance.now() }));
        figures.fps = f.n / ((f.t1 - f.t0) / 1000);
        st.diagnostic(`${f.n} frames in ${((f.t1 - f.t0) / 1000).toFixed(1)} s; health ${r.run.health} of ${r.run.max_health}`);
        assert.ok(r.run.isFinish, `the autopilot lost: ${JSON.stringify(r.run).slice(0, 300)}`);
        goldsAfterRun = r.player.golds;
      });

      await step('the gold is still there after a reload', async () => {
        await until(a, 'the save in the browser', savedNow);
        await a.goto(url());
        await until(a, 'the first frame', started);
        const r = await web.waitFor(a, 'the lobby', (r) => r.scene === 'Game' && r.player, 60_000);
        assert.ok(r.player.golds >= goldsAfterRun && goldsAfterRun > 1000, `gold ${goldsAfterRun} became ${r.player.golds}`);
      });

      let b;
      await step('a second tab waits, then takes the game over', async () => {
        b = await engine.newPage();
        await b.goto(url());
        await until(b, 'the other-tab screen', () => window.pawdash && window.pawdash.elsewhere === 'other');
        await b.clickSelector('#play-here');
        await until(b, 'the first frame in the second tab', started);
        await until(a, 'the first tab letting go', () => window.pawdash.elsewhere === 'moved', undefined, 15_000);
        const r = await web.waitFor(b, 'the lobby in the second tab', (r) => r.scene === 'Game' && r.player, 60_000);
        assert.ok(r.player.golds >= goldsAfterRun, `the second tab has ${r.player.golds} gold, the first saved ${goldsAfterRun}`);
      });

      await step('the page starts with the network off', async () => {
        await until(b, 'the offline copy', async () => !!(await navigator.serviceWorker.ready) &&
          (await caches.keys()).some((k) => k.startsWith('pawdash-')), undefined, 30_000);
        engine.server.setOffline(true);
        try {
          await b.goto(url());
          const s = await until(b, 'the first frame offline', started);
          assert.equal(s.failed, false);
          assert.equal(await b.evaluate(() => !!navigator.serviceWorker.controller), true, 'the page did not come from the offline copy');
        } finally {
          engine.server.setOffline(false);
        }
      });
    } finally {
      await engine.close();
      const ms = (v) => (typeof v === 'number' ? `${(v / 1000).toFixed(2)} s` : '-');
      summaries.push(`${figures.engine}: first frame ${ms(figures.firstFrameMs)}, lobby takes a tap ${ms(figures.lobbyMs)}, ` +
        `autopilot run ${figures.fps ? figures.fps.toFixed(1) + ' fps' : '-'}; steps passed ${passed.length} of 7`);
    }
  });
}

test('the three engines draw the same lobby', { skip: chosen.length < 2 && 'one engine only' }, (t) => {
  const names = Object.keys(lobbies);
  assert.ok(names.length >= 2, `lobbies of ${names.join(', ')} only`);
  const pictures = Object.fromEntries(names.map((n) => [n, readPng(lobbies[n])]));
  const where = ['top left', 'top', 'top', 'top right', 'left', 'middle', 'middle', 'right', 'bottom left', 'bottom', 'bottom', 'bottom right'];
  for (let i = 0; i < names.length; ++i) {
    for (let j = i + 1; j < names.length; ++j) {
      const c = comparePictures(pictures[names[i]], pictures[names[j]]);
      assert.ok(c.sameSize, `${names[i]} and ${names[j]} sizes ${c.size}`);
      const most = c.cells.map((share, k) => ({ share, k })).sort((x, y) => y.share - x.share).slice(0, 3)
        .filter((e) => e.share > 0.01).map((e) => `${where[e.k]} (cell ${e.k}) ${(100 * e.share).toFixed(1)}%`);
      t.diagnostic(`${names[i]} vs ${names[j]}: ${(100 * c.differ).toFixed(2)}% of pixels differ by more than 32 a channel` +
        (most.length ? `; most in ${most.join(', ')}` : ''));
      // the clouds drift and the fountain plays, so the engines' moments differ a little; a page
      // drawn wrong (blank, shifted, scaled, another font size) differs over much of the screen
      assert.ok(c.differ < 0.15, `${names[i]} and ${names[j]} drew different lobbies (${(100 * c.differ).toFixed(1)}%)`);
    }
  }
});
