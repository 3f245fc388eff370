// The three browser engines behind one small interface, for the smoke test that runs in each:
// Chromium through playwright-core (as the other browser tests), Firefox ESR through
// puppeteer-core over WebDriver BiDi, and WebKitGTK through WebKitWebDriver (the W3C WebDriver
// protocol, spoken here directly), in a window of its own X server (Xvfb) when there is no display.
// Every engine runs from its Debian package; none is downloaded.
//   openEngine(name) -> { name, version, newPage(), close() }
//   a page:             goto(url), evaluate(fn, arg), click(x, y), clickSelector(css), screenshot(),
//                       waitForTimeout(ms), close(); page.mjs's report, waitFor and rectOf take it too
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import * as web from './page.mjs';

export const viewport = { width: 915, height: 412 };
const nodeModule = (name) => createRequire(join(web.testDir, 'package.json'))(name);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// An X server of our own for an engine that needs a window; resolves to { display, close() }.
export function startXvfb() {
  return new Promise((resolve, reject) => {
    const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'],
                    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let err = '';
    x.stderr.on('data', (d) => { err += d; });
    x.once('error', reject);
    x.once('exit', (code) => reject(new Error(`Xvfb ended (${code}): ${err.slice(-300)}`)));
    x.stdio[3].once('data', (d) => resolve({ display: `:${String(d).trim()}`, close: () => { x.kill(); } }));
  });
}

// ---- Chromium and Firefox: their own drivers ---------------------------------------------------
// Both drivers' pages already speak what the test uses (goto, evaluate, mouse.click, click, screenshot).
function wrap(page) {
  return {
    goto: (url) => page.goto(url),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    click: (x, y) => page.mouse.click(x, y),
    clickSelector: (css) => page.click(css),
    screenshot: () => page.screenshot(),
    waitForTimeout: sleep,
    close: () => page.close(),
  };
}

async function chromium() {
  const env = await web.start();
  const context = await env.browser.newContext({ viewport, deviceScaleFactor: 1, locale: 'en-US' });
  return {
    version: env.browser.version(), server: env.server,
    newPage: async () => wrap(await context.newPage()),
    close: () => env.close(),
  };
}

async function firefox() {
  const puppeteer = nodeModule('puppeteer-core');
  const server = await (await import('./serve.mjs')).serve(web.webDir);
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', headless: true, executablePath: '/usr/bin/firefox-esr',
    extraPrefsFirefox: { 'intl.accept_languages': 'en-US' },
  });
  return {
    version: await browser.version(), server,
    newPage: async () => {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      return wrap(page);
    },
    close: async () => { await browser.close(); await server.close(); },
  };
}

// ---- WebKitGTK: WebDriver spoken directly --------------------------------------------------------
// a port on the loopback address that nothing listens on now, for the driver
const freePort = () => new Promise((resolve, reject) => {
  const probe = createServer();
  probe.once('error', reject);
  probe.listen(0, '127.0.0.1', () => { const { port } = probe.address(); probe.close(() => resolve(port)); });
});
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

async function webkit() {
  const server = await (await import('./serve.mjs')).serve(web.webDir);
  const x = process.env.DISPLAY ? null : await startXvfb();
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    stdio: 'ignore', env: { ...process.env, ...(x ? { DISPLAY: x.display } : {}), LANG: 'en_US.UTF-8' },
  });
  const base = `http://127.0.0.1:${port}`;
  const send = async (method, path, body) => {
    const response = await fetch(base + path, { method, headers: { 'content-type': 'application/json' },
                                                body: body === undefined ? undefined : JSON.stringify(body) });
    const answer = await response.json();
    if (answer.value && answer.value.error) throw new Error(`WebDriver ${path}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  };
  let session = null;
  for (let tries = 0; !session; ++tries) {
    try {
      session = await send('POST', '/session', { capabilities: { alwaysMatch: {
        'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } } } });
    } catch (e) {
      if (tries > 50) { driver.kill(); x?.close(); throw e; }
      await sleep(100);  // the driver is still starting
    }
  }
  const s = `/session/${session.sessionId}`;
  let current = await send('GET', `${s}/window`);
  // a command goes to the window of its page: WebDriver has one window in hand at a time
  const to = async (handle) => { if (current !== handle) { await send('POST', `${s}/window`, { handle }); current = handle; } };
  // the window's outer size that gives the page a viewport of exactly `viewport`
  const fit = async (handle) => {
    await to(handle);
    await send('POST', `${s}/window/rect`, viewport);
    const inner = await send('POST', `${s}/execute/sync`, { script: 'return [innerWidth, innerHeight]', args: [] });
    await send('POST', `${s}/window/rect`, { width: 2 * viewport.width - inner[0], height: 2 * viewport.height - inner[1] });
  };
  const page = (handle) => ({
    goto: async (url) => { await to(handle); await send('POST', `${s}/url`, { url }); },
    // the function runs in the page as an async script; its value (or its promise's) comes back as JSON
    evaluate: async (fn, arg) => {
      await to(handle);
      return send('POST', `${s}/execute/sync`, { script: `return (${fn})(arguments[0]);`, args: [arg === undefined ? null : arg] });
    },
    click: async (x, y) => {
      await to(handle);
      await send('POST', `${s}/actions`, { actions: [{ type: 'pointer', id: 'finger', parameters: { pointerType: 'mouse' }, actions: [
        { type: 'pointerMove', duration: 0, origin: 'viewport', x: Math.round(x), y: Math.round(y) },
        { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 50 }, { type: 'pointerUp', button: 0 }] }] });
    },
    clickSelector: async (css) => {
      await to(handle);
      const element = await send('POST', `${s}/element`, { using: 'css selector', value: css });
      await send('POST', `${s}/element/${Object.values(element)[0]}/click`, {});
    },
    screenshot: async () => { await to(handle); return Buffer.from(await send('GET', `${s}/screenshot`), 'base64'); },
    waitForTimeout: sleep,
    close: async () => { await to(handle); await send('DELETE', `${s}/window`); current = null; },
  });
  let first = current;
  return {
    version: `WebKitGTK ${session.capabilities.browserVersion}`, server,
    newPage: async () => {
      let handle = first;
      first = null;  // the session's own window is the first page
      if (!handle) handle = (await send('POST', `${s}/window/new`, { type: 'window' })).handle;
      await fit(handle);
      return page(handle);
    },
    close: async () => {
      await send('DELETE', s).catch(() => {});
      driver.kill();
      x?.close();
      await server.close();
    },
  };
}

const engines = { chromium, firefox, webkit };
export const engineNames = Object.keys(engines);

/// Starts an engine by name with the built page served on the loopback address.
export async function openEngine(name) {
  if (!engines[name]) throw new Error(`no engine ${name} (${engineNames.join(', ')})`);
  return { name, ...(await engines[name]()) };
}
