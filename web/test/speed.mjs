// How fast the page is on a phone, in Debian's Chromium with the phone profile (915x412 CSS px at
// 2.6x, software WebGL): page load to the first frame, to the lobby taking a tap, and an autopilot
// run of stage 1 with its frame rate and the drawing buffer's scale second by second. A
// measurement, not a test: it prints what it saw and fails only when the page does not start.
//   node web/test/speed.mjs [--runs N] [--throttle K] [--no-run] [--sound]
//   taskset -c 0-3 node web/test/speed.mjs       (the browser held to four cores)
// --throttle K slows the page's CPU K times (Chromium's own throttling); --no-run skips the run;
// --sound lets sound play before a touch (a desktop browser: the splash then lasts its jingle).
// PAWDASH_WEB_DIR picks the build (build/web); PAWDASH_WEB_TEST_DIR where playwright-core is.
import * as web from './page.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? Number(args[i + 1]) : fallback; };
const runs = option('--runs', 3);
const throttle = option('--throttle', 1);
const withRun = !args.includes('--no-run');

// Installed before the page's own script: watches every animation frame from the first one on.
function watch(lobbyCheck) {
  const takes = (0, eval)(`(${lobbyCheck})`);
  const w = window.pawdashSpeed = { lobbyTappableMs: null, frames: [], scales: [] };
  const tick = (now) => {
    w.frames.push(now);
    const c = document.getElementById('canvas');
    if (c && c.clientWidth) {
      const scale = c.width / c.clientWidth;
      const last = w.scales[w.scales.length - 1];
      if (!last || Math.abs(last.scale - scale) > 0.001) w.scales.push({ at: now, scale });
    }
    if (w.lobbyTappableMs === null && takes()) w.lobbyTappableMs = now;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

const fmt = (ms) => (ms === null || ms === undefined ? '-' : `${(ms / 1000).toFixed(2)} s`);
const env = await web.start();
const rows = [];
for (let i = 0; i < runs; ++i) {
  const context = await env.browser.newContext({ ...web.phone, locale: 'en-US' });
  await context.addInitScript(watch, web.lobbyTakesTap.toString());
  // sound waits for a touch, as on a phone: the splash's jingle is then not heard and needs no time
  if (!args.includes('--sound')) await context.addInitScript(web.holdSoundUntilTouch);
  const page = await context.newPage();
  if (throttle > 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  }
  const state = await web.load(page, `${env.server.url}/pawdash.html`);
  await page.waitForFunction(() => window.pawdashSpeed.lobbyTappableMs !== null, null, { timeout: 60_000 });
  const lobby = await page.evaluate(() => window.pawdashSpeed.lobbyTappableMs);
  const row = { firstFrame: state.firstFrameMs, lobby };
  if (withRun) {
    await web.load(page, `${env.server.url}/pawdash.html?stage=1&autopilot`);
    await web.waitFor(page, 'the run', web.running, 60_000);
    const t0 = await page.evaluate(() => performance.now());
    const r = await web.waitFor(page, 'the end of the run', (r) => r.run && (r.run.isGameOver || r.run.isFinish), 240_000, 1000);
    const seen = await page.evaluate((t0) => {
      const w = window.pawdashSpeed, t1 = performance.now();
      const frames = w.frames.filter((t) => t >= t0);
      let slow = 0;
      for (let i = 1; i < frames.length; ++i) if (frames[i] - frames[i - 1] > 1000 / 30) slow++;
      // the scale at each whole second of the run
      const perSecond = [];
      for (let t = t0; t <= t1; t += 1000) {
        let s = null;
        for (const e of w.scales) if (e.at <= t) s = e.scale;
        perSecond.push(s === null ? null : Number(s.toFixed(2)));
      }
      return { fps: (frames.length - 1) / ((frames[frames.length - 1] - frames[0]) / 1000), slow, n: frames.length,
               seconds: (t1 - t0) / 1000, perSecond };
    }, t0);
    Object.assign(row, { fps: seen.fps, slow: seen.slow, frames: seen.n, seconds: seen.seconds,
                         cleared: !!r.run.isFinish, scales: seen.perSecond });
  }
  rows.push(row);
  console.log(`run ${i + 1}: first frame ${fmt(row.firstFrame)}, lobby takes a tap ${fmt(row.lobby)}` +
    (withRun ? `, autopilot ${row.cleared ? 'cleared' : 'lost'} stage 1 at ${row.fps.toFixed(1)} fps ` +
      `(${row.frames} frames in ${row.seconds.toFixed(1)} s, ${row.slow} longer than 1/30 s)` : ''));
  if (withRun) console.log(`  buffer scale each second: ${row.scales.join(' ')}`);
  await context.close();
}
const median = (xs) => { const s = xs.filter((x) => typeof x === 'number').sort((a, b) => a - b); return s.length ? s[(s.length - 1) >> 1] : null; };
console.log(`median of ${runs}${throttle > 1 ? `, CPU throttled ${throttle}x` : ''}: first frame ${fmt(median(rows.map((r) => r.firstFrame)))}, ` +
  `lobby ${fmt(median(rows.map((r) => r.lobby)))}` + (withRun ? `, ${median(rows.map((r) => r.fps)).toFixed(1)} fps` : ''));
await env.close();
