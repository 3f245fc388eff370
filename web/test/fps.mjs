// The page's frame rate in a run at two drawing-buffer sizes: the phone profile at a pixel ratio
// of 1 and at its own (capped at 2), ten seconds each. A measurement, not a test:
//   node web/test/fps.mjs      (after scripts/web/test.sh installed playwright-core)
import * as web from './page.mjs';
const env = await web.start();
for (const dpr of [1, 2.6]) {
  const context = await env.browser.newContext({ ...web.phone, deviceScaleFactor: dpr, locale: 'en-US' });
  const page = await context.newPage();
  await web.load(page, `${env.server.url}/pawdash.html?stage=1`);
  await web.waitFor(page, 'run', web.running, 60000);
  const fps = await page.evaluate(() => new Promise((done) => { let n = 0; const t0 = performance.now();
    const tick = () => { n++; if (performance.now() - t0 < 10000) requestAnimationFrame(tick); else done(n / ((performance.now() - t0) / 1000)); };
    requestAnimationFrame(tick); }));
  const c = await page.evaluate(() => `${document.getElementById('canvas').width}x${document.getElementById('canvas').height}`);
  console.log(`dpr ${dpr}: buffer ${c}, ${fps.toFixed(1)} fps over 10 s of a run`);
  await context.close();
}
await env.close();
