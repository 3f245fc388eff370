// The page when something goes wrong: the screen grows under a finger, the browser's storage fills
// up, is refused or deleted, the page reloads a moment after a purchase, a closed tab still holds
// the save, the input method is mid-syllable, the browser has no WebGL, no WebAssembly or no
// JavaScript, a record was edited by hand. Run by scripts/web/test.sh; screenshots go to
// PAWDASH_WEB_TEST_DIR.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import * as web from './page.mjs';

const { url, phonePage, shot, lines, env } = web.phoneTests(before, after);

async function lobby(page, query = '') {
  await web.load(page, url(query), { lines });
  const r = await web.waitFor(page, 'the lobby', (r) => r.scene === 'Game' && r.player, 60_000);
  await page.waitForTimeout(1500);  // the lobby's panels slide in
  return r;
}

// Taps a control once it stands still (panels slide in; a loaded machine draws few frames).
async function tapStill(page, path) {
  let last = null;
  for (let i = 0; i < 50; i++) {
    const r = await web.rectOf(page, path);
    if (r && last && Math.abs(r.x - last.x) < 0.5 && Math.abs(r.y - last.y) < 0.5 && Math.abs(r.w - last.w) < 0.5) break;
    last = r;
    await page.waitForTimeout(150);
  }
  await web.tap(page, path);
}

// The question that buys a level of the upgrade with 500 golds, as a player opens it.
async function askForALevel(page) {
  await tapStill(page, 'Lobby/UpgradeButton');
  await web.waitFor(page, 'the upgrade panel', (r) => r.panels && r.panels.Upgrade, 10_000);
  await tapStill(page, 'Upgrade/Body/LevelUp');
  await web.waitFor(page, 'the question', (r) => r.panels && r.panels.Qna, 10_000);
}

// A level bought; resolves when the game has it.
async function buyLevel(page) {
  const level = (await web.report(page)).player.user_level;
  await askForALevel(page);
  await tapStill(page, 'Qna/Body/Ok');
  return web.waitFor(page, 'the purchase', (r) => r.player.user_level === level + 1, 5000);
}

// Closes the dialogs a purchase left open, so that the next message can be shown.
async function closeDialogs(page) {
  for (const path of ['Confirm/Body/Ok', 'Upgrade/Body/Close']) {
    if (await web.rectOf(page, path)) { await tapStill(page, path); await page.waitForTimeout(400); }
  }
}

const told = (page) => web.waitFor(page, 'the player told the progress cannot be saved',
  (r) => r.panels && r.panels.Confirm && /can't be saved/.test(r.panels.confirmText), 15_000);

// What IndexedDB itself holds for a key (not the journal, not the game's memory).
const record = (page, key) => page.evaluate((key) => new Promise((done) => {
  const req = indexedDB.open('pawdash-save', 1);
  req.onupgradeneeded = () => req.result.createObjectStore('keys');
  req.onsuccess = () => {
    const get = req.result.transaction('keys').objectStore('keys').get(key);
    get.onsuccess = () => { const v = get.result; req.result.close(); done(v === undefined ? null : JSON.parse(JSON.stringify(v, (k, x) => (typeof x === 'number' && !isFinite(x) ? String(x) : x)))); };
    get.onerror = () => { req.result.close(); done('error'); };
  };
  req.onerror = () => done('error');
}), key);

const storageSettled = (page) => page.waitForFunction(() => !window.pawdash.saving(), null, { timeout: 30_000 });

test('a press whose screen grows before the release (the first tap going full screen) still opens Play', async (t) => {
  const { context, page } = await phonePage();
  await lobby(page);
  const cdp = await context.newCDPSession(page);
  const play = await web.centreOf(page, 'Lobby/PlayButton');
  assert.ok(play, 'no Play button');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: play.x, y: play.y, id: 1 }] });
  await page.waitForTimeout(150);
  // the browser's bars go away: the page and its canvas grow, and every control moves
  await page.setViewportSize({ width: 915, height: 470 });
  await page.waitForTimeout(300);
  const moved = await web.centreOf(page, 'Lobby/PlayButton');
  t.diagnostic(`Play's centre moved from ${play.x.toFixed(0)},${play.y.toFixed(0)} to ${moved.x.toFixed(0)},${moved.y.toFixed(0)}`);
  const under = await page.evaluate(([x, y]) => window.pawdash.hitPath(x, y), [play.x, play.y]);
  t.diagnostic(`under the finger after the resize: ${under || 'nothing'}`);
  assert.ok(!/PlayButton(\/|$)/.test(under), 'the finger is still on Play after the resize: the test shows nothing');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await web.waitFor(page, 'the stage panel', (r) => r.panels && r.panels.Playgame, 5000);
  await context.close();
});

test('storage full mid-game: the player is told once, nothing is lost, and it is all written once there is room', async (t) => {
  const { context, page } = await phonePage();
  await lobby(page);
  const cdp = await context.newCDPSession(page);
  const origin = env().server.url;
  const { usage } = await page.evaluate(() => navigator.storage.estimate());
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: usage });
  await buyLevel(page);
  await closeDialogs(page);
  await told(page);
  const failed = await page.evaluate(() => Module.pawdashSave.failed);
  t.diagnostic(`writes refused with the quota at ${usage} bytes: ${failed}`);
  assert.ok(failed >= 1, 'no write failed: the quota did not bite');
  await web.tap(page, 'Confirm/Body/Ok');

  // a reload while the storage is still full: the journal has the purchase
  await web.load(page, url(), { lines });
  let r = await web.waitFor(page, 'the save', (r) => r.player, 60_000);
  assert.equal(r.player.user_level, 2, 'the level bought while the storage was full was lost at a reload');
  assert.equal(r.player.golds, 500);

  // room again: everything reaches IndexedDB
  await cdp.send('Storage.overrideQuotaForOrigin', { origin });
  await page.waitForFunction(() => !Module.pawdashSave.failing && !window.pawdash.saving(), null, { timeout: 30_000 });
  assert.deepEqual(await record(page, 'User_level'), { i: 2 });
  assert.deepEqual(await record(page, 'Golds'), { s: '500' });
  await context.close();
});

test('IndexedDB refused: the player is told, and what was bought survives reloads until it is written', async () => {
  const { context, page } = await phonePage();
  await context.addInitScript(() => {
    if (!location.search.includes('refuse')) return;
    indexedDB.open = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
  });
  await lobby(page, '?refuse');
  await told(page);
  await tapStill(page, 'Confirm/Body/Ok');
  await page.waitForTimeout(400);
  await buyLevel(page);
  await web.load(page, url('?refuse'), { lines });
  let r = await web.waitFor(page, 'the save', (r) => r.player, 60_000);
  assert.equal(r.player.user_level, 2, 'the purchase was forgotten at the reload');

  // storage allowed again: the journal goes into IndexedDB
  await web.load(page, url(), { lines });
  r = await web.waitFor(page, 'the save', (r) => r.player, 60_000);
  assert.equal(r.player.user_level, 2);
  await storageSettled(page);
  assert.deepEqual(await record(page, 'User_level'), { i: 2 });
  await context.close();
});

test('the database deleted mid-game: it is opened again and given everything', async () => {
  const { context, page } = await phonePage();
  await lobby(page);
  await buyLevel(page);
  await web.saved(page);
  await closeDialogs(page);
  await page.evaluate(() => new Promise((done) => { const d = indexedDB.deleteDatabase('pawdash-save'); d.onsuccess = d.onerror = d.onblocked = () => done(); }));
  await told(page);
  await tapStill(page, 'Confirm/Body/Ok');
  await page.waitForTimeout(400);
  await buyLevel(page);
  await storageSettled(page);
  assert.deepEqual(await record(page, 'User_level'), { i: 3 });
  assert.deepEqual(await record(page, 'Golds'), { s: '0' });
  await page.evaluate(() => localStorage.removeItem('pawdash-journal'));  // only IndexedDB now
  await web.load(page, url(), { lines });
  const r = await web.waitFor(page, 'the save', (r) => r.player, 60_000);
  assert.equal(r.player.user_level, 3);
  assert.equal(r.player.golds, 0);
  await context.close();
});

test('a reload 0, 20 or 50 ms after a purchase keeps it', async (t) => {
  for (const ms of [0, 20, 50]) {
    const { context, page } = await phonePage();
    await lobby(page);
    await askForALevel(page);
    // the page reloads `ms` after the frame that made the purchase
    await page.evaluate((ms) => {
      const tick = () => {
        const r = window.pawdash.report();
        if (r && r.player && r.player.user_level > 1) {
          if (ms) setTimeout(() => location.reload(), ms); else location.reload();
        } else requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    }, ms);
    const reloaded = page.waitForEvent('load', { timeout: 10_000 });
    await tapStill(page, 'Qna/Body/Ok');
    await reloaded;
    await page.waitForFunction(() => window.pawdash && window.pawdash.firstFrameMs !== null, null, { timeout: 60_000 });
    const r = await web.waitFor(page, 'the save', (r) => r.player, 60_000);
    t.diagnostic(`reload ${ms} ms after the purchase: level ${r.player.user_level}, golds ${r.player.golds}`);
    assert.equal(r.player.user_level, 2, `a reload ${ms} ms after the purchase undid it`);
    assert.equal(r.player.golds, 500, `a reload ${ms} ms after the purchase gave the price back`);
    await context.close();
  }
});

test('a closed tab that still holds the save for a few seconds: the next visit starts by itself', async (t) => {
  const { context, page: holder } = await phonePage();
  // a page of the game's site (its icon) that holds the save's lock for 4 s, as a tab that is closing can
  await holder.goto(`${env().server.url}/icon-192.png`);
  await holder.evaluate(() => { navigator.locks.request('pawdash-save', () => new Promise((r) => setTimeout(r, 4000))); });
  await holder.waitForFunction(async () => (await navigator.locks.query()).held.some((l) => l.name === 'pawdash-save'));
  const page = await web.newPage(context, lines);
  const t0 = Date.now();
  await web.load(page, url(), { elsewhere: true, lines });
  assert.equal(await page.evaluate(() => window.pawdash.elsewhere), 'other');
  await page.waitForFunction(() => window.pawdash.firstFrameMs !== null, null, { timeout: 30_000 });
  t.diagnostic(`the visit started by itself ${Date.now() - t0} ms after it opened`);
  assert.equal(await page.evaluate(() => window.pawdash.owner), true);
  await web.waitFor(page, 'the lobby', (r) => r.scene === 'Game', 60_000);

  // a third tab still takes it over with "Play here"
  const third = await web.newPage(context, lines);
  await web.load(third, url(), { elsewhere: true, lines });
  await third.click('#play-here');
  await third.waitForFunction(() => window.pawdash.firstFrameMs !== null, null, { timeout: 60_000 });
  await page.waitForFunction(() => window.pawdash.elsewhere === 'moved', null, { timeout: 10_000 });
  await context.close();
});

test('OK takes the syllable the input method is still composing', async () => {
  const { context, page } = await phonePage();
  await lobby(page);
  await tapStill(page, 'Lobby/Badge/Rename');
  await tapStill(page, 'NameDialog/Body/Field');
  await page.waitForSelector('#keyboard.on', { timeout: 5000 });
  await page.$eval('#keyboard', (e) => e.select());
  const cdp = await context.newCDPSession(page);
  for (const step of ['ㅊ', '초']) await cdp.send('Input.imeSetComposition', { text: step, selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.insertText', { text: '초' });
  for (const step of ['ㅋ', '코']) await cdp.send('Input.imeSetComposition', { text: step, selectionStart: 1, selectionEnd: 1 });
  await page.waitForTimeout(200);
  await tapStill(page, 'NameDialog/Body/Ok');
  const r = await web.waitFor(page, 'the new name', (r) => r.player.dog_name !== 'Sophia', 5000);
  assert.equal(r.player.dog_name, '초코');
  await context.close();
});

// the share of the screenshot's lower right quarter that is not black (decoded by the page itself)
function litShareOfLowerRight(page, png) {
  return page.evaluate(async (b64) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const w = bitmap.width >> 1, h = bitmap.height >> 1;
    const p = g.getImageData(w, h, w, h).data;
    let lit = 0;
    for (let i = 0; i < p.length; i += 4) if (p[i] + p[i + 1] + p[i + 2] > 30) lit++;
    return lit / (p.length / 4);
  }, png.toString('base64'));
}

test('without WebGL the game draws in software over the whole page, and touches land where it draws', async (t) => {
  const { context, page } = await phonePage();
  await context.addInitScript(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
    };
  });
  await lobby(page);
  const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight }; });
  t.diagnostic(`drawing buffer without WebGL: ${canvas.w}x${canvas.h} for ${canvas.cw}x${canvas.ch} CSS px`);
  assert.deepEqual([canvas.w, canvas.h], [canvas.cw, canvas.ch]);
  const png = await shot(page, 'no-webgl.png');
  const lit = await litShareOfLowerRight(page, png);
  t.diagnostic(`lit share of the lower right quarter: ${(100 * lit).toFixed(1)}%`);
  assert.ok(lit > 0.5, 'the lower right quarter is dark: the picture does not fill the page');
  await tapStill(page, 'Lobby/PlayButton');
  await web.waitFor(page, 'the stage panel', (r) => r.panels && r.panels.Playgame, 5000);
  await context.close();
});

test('without WebAssembly or without JavaScript the page says the browser cannot run the game, in both languages', async () => {
  let { context, page } = await phonePage();
  await context.addInitScript(() => { delete window.WebAssembly; });
  await page.goto(url());
  await page.waitForFunction(() => window.pawdash && window.pawdash.failed, null, { timeout: 30_000 });
  const text = await page.textContent('#status-text');
  assert.match(text, /cannot run the game/);
  assert.match(text, /실행할 수 없습니다/);
  assert.ok(await page.isVisible('#status-text'));
  await shot(page, 'no-webassembly.png');
  await context.close();

  ({ context, page } = await phonePage({ javaScriptEnabled: false }));
  await page.goto(url());
  for (const [lang, words] of [['en', /needs JavaScript/], ['ko', /JavaScript가 필요합니다/]]) {
    const line = page.locator(`noscript div[lang=${lang}]`);
    assert.ok(await line.isVisible(), `no ${lang} line without JavaScript`);
    assert.match(await line.textContent(), words);
  }
  await shot(page, 'no-javascript.png');
  await context.close();
});

test('records edited by hand are read whole, wrong ones refused with a log line, and nothing is written back', async (t) => {
  const { context, page } = await phonePage();
  await page.goto(`${env().server.url}/icon-192.png`);
  const edited = { Diamonds: { i: 2 ** 31 + 5 }, Golds: { i: 3e9 }, User_level: { i: NaN }, Dog_name: { i: 'Rex' } };
  await page.evaluate((edited) => new Promise((done) => {
    const req = indexedDB.open('pawdash-save', 1);
    req.onupgradeneeded = () => req.result.createObjectStore('keys');
    req.onsuccess = () => {
      const tx = req.result.transaction('keys', 'readwrite');
      for (const [k, v] of Object.entries(edited)) tx.objectStore('keys').put(k === 'User_level' ? { i: NaN } : v, k);
      tx.oncomplete = () => { req.result.close(); done(); };
    };
  }), edited);
  const r = await lobby(page);
  t.diagnostic(`read: golds ${r.player.golds}, diamonds ${r.player.diamonds}, level ${r.player.user_level}, name ${r.player.dog_name}`);
  assert.equal(r.player.golds, 3e9);
  assert.equal(r.player.diamonds, 2 ** 31 - 1);  // limited to the diamonds' range, as the desktop does
  assert.equal(r.player.user_level, 1);
  assert.equal(r.player.dog_name, 'Sophia');
  for (const key of ['User_level', 'Dog_name'])
    assert.ok(lines.some((l) => l.includes(`record of "${key}"`) && l.includes('left out')), `no log line refused ${key}`);
  await page.waitForTimeout(1000);
  await storageSettled(page);
  assert.deepEqual(await record(page, 'Diamonds'), { i: 2 ** 31 + 5 });
  assert.deepEqual(await record(page, 'Golds'), { i: 3e9 });
  assert.deepEqual(await record(page, 'User_level'), { i: 'NaN' });
  await context.close();
});

test('the drawing buffer is rounded to whole pixels, and the game\'s plain log is the console\'s log', async (t) => {
  const logs = [];
  const { context, page } = await phonePage({ deviceScaleFactor: 1 });
  page.on('console', (m) => logs.push([m.type(), m.text()]));
  await lobby(page);
  // a canvas 914.8 CSS px wide, as a browser lays out a fraction of a pixel
  await page.evaluate(() => { document.documentElement.style.setProperty('--r', '0.2px'); window.dispatchEvent(new Event('resize')); });
  await page.waitForTimeout(500);
  const c = await page.evaluate(() => { const c = document.getElementById('canvas'); return { w: c.width, css: c.getBoundingClientRect().width }; });
  t.diagnostic(`canvas ${c.css} CSS px wide: drawing buffer ${c.w} px`);
  assert.equal(c.w, Math.round(c.css));
  const plain = logs.filter(([type, text]) => text.startsWith('current breed - '));
  assert.ok(plain.length >= 1 && plain.every(([type]) => type === 'log'), JSON.stringify(plain));
  const warnings = logs.filter(([type]) => type === 'warning').length;
  t.diagnostic(`console: ${logs.filter(([type]) => type === 'log').length} log lines, ${warnings} warnings`);
  await context.close();
});
