// The page as a phone app: one tab owns the save, the phone's keyboard, pausing when hidden, a
// lost drawing context, fingertip-sized controls, the offline copy, and how heavy and fast the
// page is. Run by scripts/web/test.sh; screenshots go to PAWDASH_WEB_TEST_DIR.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import * as web from './page.mjs';

const { phone, testDir, webDir } = web;
const { url, phonePage, shot, lines } = web.phoneTests(before, after);
const elsewhere = (page) => page.evaluate(() => window.pawdash.elsewhere);

// coins banked by this page's run; then the game stands still, and what it has is in the browser's storage
async function earn(page) {
  const before = (await web.waitFor(page, 'a run', (r) => r.scene === 'Play' && r.player, 60_000)).player.golds;
  await web.waitFor(page, 'a coin', (r) => r.player && r.player.golds > before, 60_000);
  await page.evaluate(() => window.pawdash.hold(true));
  await web.saved(page);
  return (await web.report(page)).player.golds;
}

test('two tabs: the second waits, takes the game over, and nothing either earned or bought is lost', async (t) => {
  const { context, page: a } = await phonePage();
  await web.load(a, url('?stage=1'), { lines });
  const goldA = await earn(a);

  // the second tab finds the game open elsewhere
  const b = await web.newPage(context, lines);
  await web.load(b, url(), { elsewhere: true, lines });
  assert.equal(await elsewhere(b), 'other');
  assert.equal(await a.evaluate(() => window.pawdash.owner), true);
  await shot(b, 'other-tab.png');

  // it takes the game over: the first tab writes what is left and says the game went on elsewhere
  await b.click('#play-here');
  await b.waitForFunction(() => window.pawdash.firstFrameMs !== null, null, { timeout: 60_000 });
  await a.waitForFunction(() => window.pawdash.elsewhere === 'moved', null, { timeout: 10_000 });
  let r = await web.waitFor(b, 'the lobby', (r) => r.scene === 'Game' && r.player, 60_000);
  assert.equal(r.player.golds, goldA, 'the second tab did not see what the first had earned');

  // it buys a level of the upgrade
  await b.waitForTimeout(1500);  // the lobby's panels slide in
  await web.tap(b, 'Lobby/UpgradeButton');
  await web.waitFor(b, 'the upgrade panel', (r) => r.panels && r.panels.Upgrade, 5000);
  await b.waitForTimeout(500);
  await web.tap(b, 'Upgrade/Body/LevelUp');
  await web.waitFor(b, 'the question', (r) => r.panels && r.panels.Qna, 5000);
  await b.waitForTimeout(300);
  await web.tap(b, 'Qna/Body/Ok');
  r = await web.waitFor(b, 'the purchase', (r) => r.player.golds < goldA, 10_000);
  const bought = r.player;
  await web.saved(b);
  t.diagnostic(`first tab earned ${goldA}; second bought: golds ${bought.golds}, hp ${bought.max_hp}`);

  // the first tab takes it back (a reload that starts from the second tab's save) and earns more
  await a.click('#play-here');
  await a.waitForFunction(() => window.pawdash && window.pawdash.firstFrameMs !== null, null, { timeout: 60_000 });
  await b.waitForFunction(() => window.pawdash.elsewhere === 'moved', null, { timeout: 10_000 });
  r = await web.waitFor(a, 'the run', (r) => r.scene === 'Play' && r.player, 60_000);
  assert.equal(r.player.max_hp, bought.max_hp, 'the first tab did not see the purchase');
  const goldEnd = await earn(a);
  assert.ok(goldEnd > bought.golds);

  // both closed, the page opened again (the same browser profile): every change is there
  // a close that runs the unload handlers does not wait for the tab to go: wait for it, so that its hold on
  // the save is let go before the page opens again, as when a player closes both tabs
  for (const p of [a, b]) {
    const gone = p.waitForEvent('close', { timeout: 30_000 });
    await p.close({ runBeforeUnload: true });
    await gone;
  }
  const again = await web.newPage(context, lines);
  await web.load(again, url(), { lines });
  r = await web.waitFor(again, 'the save', (r) => r.player && r.scene === 'Game', 60_000);
  t.diagnostic(`after both tabs closed: golds ${r.player.golds}, hp ${r.player.max_hp}`);
  assert.equal(r.player.max_hp, bought.max_hp, 'the purchase was lost');
  assert.ok(r.player.golds >= goldEnd, `gold went from ${goldEnd} to ${r.player.golds}`);
  await context.close();
});

test('a name typed on the phone\'s keyboard, Hangul composed, becomes the dog\'s name', async () => {
  const { context, page } = await phonePage();
  await web.load(page, url(), { lines });
  await web.waitFor(page, 'the lobby', (r) => r.scene === 'Game' && r.player, 60_000);
  await page.waitForTimeout(1500);
  await web.tap(page, 'Lobby/Badge/Rename');
  await page.waitForTimeout(300);
  await web.tap(page, 'NameDialog/Body/Field');
  await page.waitForSelector('#keyboard.on', { timeout: 5000 });
  // the input lies over the field
  const field = await web.rectOf(page, 'NameDialog/Body/Field');
  const input = await page.$eval('#keyboard', (e) => { const b = e.getBoundingClientRect(); return { x: b.x, y: b.y, w: b.width, h: b.height }; });
  assert.ok(Math.abs(input.x - field.x) < 2 && Math.abs(input.y - field.y) < 2 && Math.abs(input.w - field.w) < 2, JSON.stringify({ input, field }));
  assert.equal(await page.$eval('#keyboard', (e) => document.activeElement === e), true);

  await page.$eval('#keyboard', (e) => e.select());
  await page.keyboard.insertText('Bo');
  // Hangul as an input method builds it: each step composes, then the syllable is committed
  const cdp = await context.newCDPSession(page);
  for (const [steps, syllable] of [[['ㅎ', '하', '한'], '한'], [['ㄱ', '그', '글'], '글']]) {
    for (const step of steps) await cdp.send('Input.imeSetComposition', { text: step, selectionStart: step.length, selectionEnd: step.length });
    await cdp.send('Input.insertText', { text: syllable });
  }
  await page.waitForTimeout(200);
  const shown = await web.report(page);
  await shot(page, 'keyboard-name.png');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#keyboard:not(.on)', { state: 'attached', timeout: 5000 });
  await web.tap(page, 'NameDialog/Body/Ok');
  const r = await web.waitFor(page, 'the new name', (r) => r.player.dog_name !== 'Sophia', 5000);
  assert.equal(r.player.dog_name, 'Bo한글', JSON.stringify(shown.player));

  // the field's limit holds for what the keyboard types
  await web.tap(page, 'Lobby/Badge/Rename');
  await page.waitForTimeout(300);
  await web.tap(page, 'NameDialog/Body/Field');
  await page.waitForSelector('#keyboard.on', { timeout: 5000 });
  await page.$eval('#keyboard', (e) => e.select());
  await page.keyboard.insertText('가'.repeat(40));
  const kept = await page.$eval('#keyboard', (e) => e.value);
  assert.ok(Array.from(kept).length < 40, `the keyboard kept ${Array.from(kept).length} letters`);

  // a letter beyond the page's cut-down fonts (a Chinese character) brings the full fonts, then it is taken
  await page.$eval('#keyboard', (e) => e.select());
  assert.equal(await page.evaluate(() => !!window.pawdash.fullFonts), false);
  await page.keyboard.insertText('Bo金');
  await page.waitForFunction(() => window.pawdash.fullFonts, null, { timeout: 20_000 });
  await page.waitForTimeout(200);
  const shownText = await page.evaluate(() => window.pawdash.ui().find((e) => e.path.endsWith('NameDialog/Body/Field/Text')));
  assert.equal(shownText && shownText.text, 'Bo金');
  await context.close();
});

// the page is hidden (another app, the phone's lock) or shown again, as the browser tells it
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);
const audioState = (page) => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);

test('hidden or held upright mid-run: the run pauses behind its window and the sound holds', async (t) => {
  const { context, page } = await phonePage();
  await web.load(page, url('?stage=1'), { lines });
  await web.waitFor(page, 'a run on the ground', web.running, 60_000);
  await page.touchscreen.tap(20, 20);  // the first touch lets the sound start
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });

  await setHidden(page, true);
  assert.equal((await web.report(page)).run.isPause, true, 'hiding did not pause the run');
  await page.waitForTimeout(500);
  await setHidden(page, false);
  await page.waitForTimeout(500);
  const r = await web.report(page);
  t.diagnostic(`after the return: paused ${r.run.isPause}, sound ${await audioState(page)}`);
  assert.equal(r.run.isPause, true, 'the run went on after the return');
  assert.equal(r.run.panels.resumeWindow, true, 'no pause window after the return');
  assert.equal(await audioState(page), 'suspended');
  await shot(page, 'pause-after-return.png');

  // held upright: the same, behind the page's turn-the-phone screen
  await web.tap(page, 'Resume');
  await web.waitFor(page, 'the run going on', (r) => r.run && !r.run.isPause, 10_000);
  await page.setViewportSize({ width: 412, height: 915 });
  await page.waitForTimeout(300);
  assert.equal((await web.report(page)).run.isPause, true, 'turning the phone upright did not pause the run');
  await page.setViewportSize(phone.viewport);
  await context.close();
});

// the share of pixels that differ between two PNG screenshots (decoded by the page itself)
function differingPixels(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    const pixels = async (b64) => {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    if (p.length !== q.length) return 1;
    let differ = 0;
    for (let i = 0; i < p.length; i += 4) {
      if (Math.abs(p[i] - q[i]) > 8 || Math.abs(p[i + 1] - q[i + 1]) > 8 || Math.abs(p[i + 2] - q[i + 2]) > 8) differ++;
    }
    return differ / (p.length / 4);
  }, [a.toString('base64'), b.toString('base64')]);
}

test('the drawing context lost and restored mid-run: the game draws the same frame again', async (t) => {
  const { context, page } = await phonePage();
  await web.load(page, url('?stage=1'), { lines });
  await web.waitFor(page, 'a run on the ground', web.running, 60_000);
  await page.evaluate(() => window.pawdash.hold(true));  // the same moment before and after
  await page.waitForTimeout(300);
  const before = await page.screenshot();
  await page.evaluate(() => {
    const c = document.getElementById('canvas');
    window.lose = (c.getContext('webgl2') || c.getContext('webgl')).getExtension('WEBGL_lose_context');
    window.lose.loseContext();
  });
  await page.waitForFunction(() => (document.getElementById('canvas').getContext('webgl2') ||
    document.getElementById('canvas').getContext('webgl')).isContextLost(), null, { timeout: 5000 });
  const frameLost = (await web.report(page)).frame;
  await page.waitForTimeout(300);
  const lostFrames = (await web.report(page)).frame - frameLost;
  await page.evaluate(() => window.lose.restoreContext());
  await page.waitForTimeout(1000);
  const after = await page.screenshot({ path: join(testDir, 'context-restored.png') });
  writeFileSync(join(testDir, 'context-before.png'), before);
  const differ = await differingPixels(page, before, after);
  t.diagnostic(`frames while lost: ${lostFrames}; pixels that differ after the restore: ${(100 * differ).toFixed(3)}%`);
  assert.equal(lostFrames, 0, 'the game went on while it could not draw');
  assert.ok(differ < 0.005, `${(100 * differ).toFixed(2)}% of the pixels differ`);

  // and the game goes on, touch and all
  await page.evaluate(() => window.pawdash.hold(false));
  const key = await web.centreOf(page, 'jump_key');
  await page.touchscreen.tap(key.x, key.y);
  await web.waitFor(page, 'a jump after the restore', (r) => r.run && r.run.jump_count >= 1, 5000);
  await context.close();
});

// How far from its centre each control catches a finger, in CSS pixels, measured through the
// game's own hit test in the four directions.
async function touchAreas(page, paths) {
  return page.evaluate((paths) => {
    const c = document.getElementById('canvas');
    const box = c.getBoundingClientRect(), k = c.clientWidth / c.width;
    return window.pawdash.ui().filter((e) => paths.some((p) => e.path.endsWith(p))).map((e) => {
      const cx = (e.x + e.w / 2) * k, cy = (e.y + e.h / 2) * k;
      const reaches = (x, y) => { const hit = window.pawdash.hitPath(x, y); return hit === e.path || hit.startsWith(e.path + '/'); };
      const reach = (dx, dy) => { let d = 0; while (d < 80 && reaches(cx + dx * (d + 0.5), cy + dy * (d + 0.5))) d += 0.5; return d; };
      return { path: e.path, drawn: [Math.round(e.w * k), Math.round(e.h * k)],
               touch: [reach(-1, 0) + reach(1, 0), reach(0, -1) + reach(0, 1)] };
    });
  }, paths);
}

test('every control a finger taps catches it in at least 48 CSS pixels, the settings switches too', async (t) => {
  const { context, page } = await phonePage();
  await web.load(page, url(), { lines });
  await web.waitFor(page, 'the lobby', (r) => r.scene === 'Game', 60_000);
  await page.waitForTimeout(1500);
  const lobby = await touchAreas(page, ['GoldsShop', 'Bar/Settings', 'PlayButton', 'UpgradeButton', 'Rename']);
  await web.tap(page, 'Bar/Settings');
  await web.waitFor(page, 'the settings', (r) => r.panels && r.panels.Settings, 5000);
  await page.waitForTimeout(800);
  const settings = await touchAreas(page, ['Body/Music', 'Body/Sound', 'Body/Vibration', 'Body/JumpKeyLeft', 'Body/JumpKeyRight']);
  await web.load(page, url('?stage=1'), { lines });
  await web.waitFor(page, 'a run on the ground', web.running, 60_000);
  const run = await touchAreas(page, ['jump_key', 'action_key', 'Pause']);
  const all = [...lobby, ...settings, ...run];
  for (const a of all) t.diagnostic(`${a.path}: drawn ${a.drawn.join('x')}, touch ${a.touch.join('x')} CSS px`);
  assert.ok(all.some((a) => a.path.endsWith('GoldsShop')) && settings.length === 5 && run.length >= 2, JSON.stringify(all.map((a) => a.path)));
  for (const a of all) assert.ok(a.touch[0] >= 48 && a.touch[1] >= 48, `${a.path}: ${a.touch.join('x')}`);
  await context.close();
});

test('after the first visit the page starts with the network off', async () => {
  const { context, page } = await phonePage();
  await web.load(page, url(), { lines });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => (await caches.keys()).some((k) => k.startsWith('pawdash-')), null, { timeout: 30_000 });
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.pawdash && window.pawdash.firstFrameMs !== null, null, { timeout: 60_000 });
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the reload did not come from the offline copy');
  await context.close();
});

test('the page is small: each file gzipped', (t) => {
  let total = 0;
  const files = readdirSync(webDir).filter((f) => /^(pawdash\.|sw\.js|icon-)/.test(f) && statSync(join(webDir, f)).isFile())
    .filter((f) => !f.endsWith('.a'));
  for (const f of files.sort()) {
    const raw = readFileSync(join(webDir, f));
    const packed = gzipSync(raw, { level: 9 }).length;
    total += packed;
    t.diagnostic(`${f}: ${(raw.length / 1024).toFixed(0)} KiB, gzipped ${(packed / 1024).toFixed(0)} KiB`);
  }
  t.diagnostic(`the page gzipped: ${(total / 1048576).toFixed(2)} MiB`);
  assert.ok(total <= 3.5 * 1048576, `the page is ${(total / 1048576).toFixed(2)} MiB gzipped`);
});

test('the autopilot clears stage 1 in the browser: frame rate and first frame', async (t) => {
  const { context, page } = await phonePage();
  // the phone's buzzes, as the page asks for them
  await context.addInitScript(() => {
    window.buzzes = [];
    Object.defineProperty(navigator, 'vibrate', { configurable: true, value: (ms) => { window.buzzes.push(ms); return true; } });
  });
  const state = await web.load(page, url('?stage=1&autopilot'), { lines });
  const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return `${c.width}x${c.height}`; });
  t.diagnostic(`drawing buffer ${canvas} for a page of ${phone.viewport.width}x${phone.viewport.height} CSS px at ${phone.deviceScaleFactor}x`);
  t.diagnostic(`page load to first frame: ${state.firstFrameMs.toFixed(0)} ms`);
  await web.waitFor(page, 'the run', (r) => r.scene === 'Play' && r.run, 60_000);
  // frames the browser gave the page, counted over the run
  await page.evaluate(() => {
    const f = window.frameCount = { n: 0, t0: performance.now(), slow: 0, last: performance.now() };
    const tick = (now) => { f.n++; if (now - f.last > 1000 / 30) f.slow++; f.last = now; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const r = await web.waitFor(page, 'the end of the run', (r) => r.run && (r.run.isGameOver || r.run.isFinish), 180_000, 1000);  // a look a second: the page's frames are measured
  const f = await page.evaluate(() => ({ ...window.frameCount, t1: performance.now() }));
  const fps = f.n / ((f.t1 - f.t0) / 1000);
  t.diagnostic(`frame rate over the run: ${fps.toFixed(1)} fps (${f.n} frames, ${f.slow} longer than 1/30 s)`);
  t.diagnostic(`run: ${JSON.stringify(r.run).slice(0, 300)}`);
  t.diagnostic(`the autopilot ${r.run.isFinish ? 'cleared' : 'lost'} stage 1 with ${r.run.health} of ${r.run.max_health} health`);
  assert.ok(r.run.isFinish, `the autopilot lost stage 1 in the browser: ${JSON.stringify(r.run).slice(0, 300)}`);
  const buzzes = await page.evaluate(() => window.buzzes);
  t.diagnostic(`buzzes: ${JSON.stringify(buzzes)} for ${r.player.buzzes} asked`);
  assert.equal(buzzes.length, r.player.buzzes, 'a buzz the game asked for did not reach the phone');
  assert.ok(buzzes.every((ms) => ms === 40 || ms === 300), JSON.stringify(buzzes));
  await context.close();
});
