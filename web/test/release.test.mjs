// The web release as a host serves it: build/web-release/ under Debian's nginx on 127.0.0.1 with
// web/nginx.conf. A first visit downloads each file once, compressed; a second visit only asks
// again for the page and its worker; a second release, with one term changed, shows on the next
// visit, replaces the old release's offline copy and still starts with the network off.
//   PAWDASH_RELEASE_DIR   the release to serve (build/web-release)
//   PAWDASH_WEB_DIR       the page build it was made from (build/web), for the second release
//   PAWDASH_RELEASE_MEASURE_ONLY=1   only the two visits' bytes (to measure another build of the page)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { chmodSync, cpSync, existsSync, mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import * as web from './page.mjs';

const root = resolve(new URL('../..', import.meta.url).pathname);
const releaseDir = resolve(process.env.PAWDASH_RELEASE_DIR || join(root, 'build/web-release'));
const measureOnly = process.env.PAWDASH_RELEASE_MEASURE_ONLY === '1';
const work = mkdtempSync(join(tmpdir(), 'pawdash-release-'));
chmodSync(work, 0o755);  // nginx's workers read the site as an unprivileged user
const served = join(work, 'site');
const lines = [];
let nginx, browser, base;

function freePort() {
  return new Promise((res, rej) => {
    const s = createServer();
    s.once('error', rej);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => res(port)); });
  });
}

const logFile = join(work, 'access.log');
/// The server's log lines since `from` (an index): path, status, bytes on the wire, encoding.
function served_since(from) {
  let text = '';
  try { text = readFileSync(logFile, 'utf8'); } catch { /* nothing yet */ }
  return text.split('\n').filter(Boolean).slice(from).map((l) => {
    const [path, status, bytes, encoding] = l.split(' ');
    return { path, status: Number(status), bytes: Number(bytes), encoding };
  });
}
const logged = () => served_since(0).length;

async function startNginx() {
  const port = await freePort();
  const site = readFileSync(join(root, 'web/nginx.conf'), 'utf8');
  const server = site.replace(/listen 8080;/, `listen 127.0.0.1:${port};`).replace(/root \/var\/www\/pawdash;/, `root ${served};`);
  assert.notEqual(server, site);
  assert.match(server, new RegExp(`listen 127\\.0\\.0\\.1:${port};`));
  assert.match(server, new RegExp(`root ${served};`));
  mkdirSync(join(work, 'temp'), { recursive: true });
  const temp = join(work, 'temp');
  writeFileSync(join(work, 'nginx.conf'), [
    'load_module /usr/lib/nginx/modules/ngx_http_brotli_static_module.so;',
    `daemon off; pid ${join(work, 'nginx.pid')}; error_log ${join(work, 'error.log')};`,
    'events {}',
    'http {',
    `  log_format sizes '$uri $status $bytes_sent $sent_http_content_encoding';`,
    `  access_log ${logFile} sizes;`,
    ...['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map((k) => `  ${k}_temp_path ${temp};`),
    server,
    '}',
  ].join('\n'));
  nginx = spawn(existsSync('/usr/sbin/nginx') ? '/usr/sbin/nginx' : 'nginx', ['-p', work, '-c', join(work, 'nginx.conf')], { stdio: ['ignore', 'inherit', 'inherit'] });
  base = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 100; i++) {
    try { if ((await fetch(`${base}/pawdash.html`, { method: 'HEAD' })).ok) return; } catch { /* not yet */ }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`nginx did not start: ${readFileSync(join(work, 'error.log'), 'utf8').slice(-2000)}`);
}

function publish(dir) {
  rmSync(served, { recursive: true, force: true });
  cpSync(dir, served, { recursive: true, preserveTimestamps: true });
}

before(async () => {
  publish(releaseDir);
  await startNginx();
  browser = await web.launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  if (nginx) { nginx.kill('SIGQUIT'); await new Promise((r) => nginx.once('exit', r)); }
  if (process.env.PAWDASH_WEB_TEST_VERBOSE === '1') console.log(lines.join('\n'));
  rmSync(work, { recursive: true, force: true });
});

const cacheNames = (page) => page.evaluate(() => caches.keys());
async function workerInCharge(page, name) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async (n) => {
    const keys = await caches.keys();
    return navigator.serviceWorker.controller && keys.length === 1 && (!n || keys[0] === n);
  }, name, { timeout: 60_000 });
}
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
function tell(t, what, entries) {
  const total = entries.reduce((s, e) => s + e.bytes, 0);
  for (const e of entries) t.diagnostic(`  ${e.status} ${e.path} ${kib(e.bytes)}${e.encoding && e.encoding !== '-' ? ' ' + e.encoding : ''}`);
  t.diagnostic(`${what}: ${entries.length} requests, ${kib(total)} on the wire`);
  return total;
}
/// The worker's cache name: pawdash-<version>-<hash of the release's files>.
const releaseCache = (dir) => `pawdash-${/const VERSION = '([^']+)'/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1]}`;
/// The lobby's Play button as the player reads it, once the lobby shows it.
async function playLabel(page) {
  const label = () => page.evaluate(() => (window.pawdash.ui().find((e) => e.path === 'Lobby/PlayButton/Text') || {}).text);
  for (let i = 0; i < 100 && !(await label()); i++) await page.waitForTimeout(100);
  return label();
}

// a second build of the page with one term changed (the same length, so that the data's layout
// holds), released as the first was
function secondRelease() {
  const from = resolve(process.env.PAWDASH_WEB_DIR || join(root, 'build/web'));
  const copy = join(work, 'web2');
  cpSync(from, copy, { recursive: true, preserveTimestamps: true, filter: (src) => !/\/(CMakeFiles|web-fonts|web-audio|generated|tools)(\/|$)/.test(src) });
  const data = readFileSync(join(copy, 'pawdash.data'));
  const was = Buffer.from('"label_play": "Play"'), now = Buffer.from('"label_play": "PLAY"');
  const at = data.indexOf(was);
  assert.ok(at >= 0 && data.indexOf(was, at + 1) < 0, 'the English term label_play once in the data');
  now.copy(data, at);
  writeFileSync(join(copy, 'pawdash.data'), data);
  const out = join(work, 'release2');
  execFileSync('bash', [join(root, 'scripts/web/release.sh'), '--from', copy, '--out', out], { stdio: ['ignore', 'ignore', 'pipe'] });
  return out;
}

test('visits of a returning player: bytes of the first and second visit, a new release on the next', async (t) => {
  const context = await browser.newContext({ ...web.phone, locale: 'en-US' });
  const page = await web.newPage(context, lines);
  const url = `${base}/pawdash.html`;

  // the first visit: the page, then its worker fills the offline copy
  let mark = logged();
  await web.load(page, url, { lines });
  await web.waitFor(page, 'the lobby', (r) => r.scene === 'Game', 60_000);
  await workerInCharge(page, measureOnly ? null : releaseCache(releaseDir));
  await page.waitForTimeout(1000);
  const first = served_since(mark);
  const firstBytes = tell(t, 'first visit', first);
  if (!measureOnly) {
    const downloads = first.filter((e) => e.status === 200).map((e) => e.path);
    assert.deepEqual(downloads.filter((p, i) => downloads.indexOf(p) !== i), [], 'a file was downloaded twice');
    for (const e of first.filter((e) => /\.(js|wasm|data|html)$/.test(e.path) && e.status === 200))
      assert.equal(e.encoding, 'br', `${e.path} came ${e.encoding}`);
    const files = readdirSync(releaseDir).filter((f) => /^pawdash\.[0-9a-f]{16}\.(wasm|data|js)$/.test(f));
    const packed = files.reduce((s, f) => s + statSync(join(releaseDir, `${f}.br`)).size, 0);
    assert.ok(firstBytes < packed * 1.1 + 200_000, `the first visit took ${kib(firstBytes)} for ${kib(packed)} of files`);
  }

  // the second visit: only the page and the worker are asked again
  mark = logged();
  await web.load(page, url, { lines });
  await page.waitForTimeout(2000);
  const second = served_since(mark);
  const secondBytes = tell(t, 'second visit', second);
  if (measureOnly) { await context.close(); return; }
  for (const e of second) {
    assert.ok(['/pawdash.html', '/sw.js', '/'].includes(e.path), `the second visit asked for ${e.path}`);
    assert.equal(e.status, 304, `${e.path} came whole`);
  }
  assert.ok(secondBytes < 4096, `the second visit took ${kib(secondBytes)}`);
  await web.waitFor(page, 'the lobby', (r) => r.scene === 'Game', 60_000);
  assert.equal(await playLabel(page), 'Play');

  // the About page lists the notices of the page's own build, the same text that lies beside it
  await web.tap(page, 'TopBar/Bar/Settings');
  await page.waitForTimeout(300);
  await web.tap(page, 'Canvas_common/Settings/Body/About');
  await page.waitForTimeout(300);
  const shown = await page.evaluate(() => window.pawdash.ui().filter((e) => /\/About\/Body\/Notices\/Content\/Line/.test(e.path))
    .sort((a, b) => a.y - b.y).map((e) => e.text));
  const notices = readFileSync(join(releaseDir, 'NOTICES.txt'), 'utf8').split('\n');
  assert.match(shown[0] || '', /third-party notices of the web page/);
  assert.deepEqual(shown, notices.slice(0, shown.length));
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');

  // a new release with one term changed: the next visit shows it
  const release2 = secondRelease();
  publish(release2);
  mark = logged();
  await web.load(page, url, { lines });
  await web.waitFor(page, 'the lobby', (r) => r.scene === 'Game', 60_000);
  assert.equal(await playLabel(page), 'PLAY', 'the returning player still sees the old release');
  await workerInCharge(page, releaseCache(release2));
  await page.waitForTimeout(1000);
  tell(t, 'the visit after the new release', served_since(mark));
  assert.deepEqual(await cacheNames(page), [releaseCache(release2)], 'the old release\'s cache is gone');

  // and with the network off, the new release starts from the offline copy
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.pawdash && window.pawdash.firstFrameMs !== null, null, { timeout: 60_000 });
  await web.waitFor(page, 'the lobby offline', (r) => r.scene === 'Game', 60_000);
  assert.equal(await playLabel(page), 'PLAY');
  await context.close();
});
