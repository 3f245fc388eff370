// A tiny static file server for the built page, on the loopback address only.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
};

/// Serves `root` on 127.0.0.1 at a free port; resolves to { url, close(), setOffline(on) }. Offline,
/// every request's connection is cut, as when a phone has no network.
export function serve(root) {
  let offline = false;
  const server = createServer((req, res) => {
    if (offline) { req.socket.destroy(); return; }
    const path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(root, path === '/' ? '/pawdash.html' : path));
    if (!file.startsWith(normalize(root) + sep)) { res.writeHead(403).end(); return; }
    let size;
    try { size = statSync(file).size; } catch { res.writeHead(404).end(); return; }
    res.writeHead(200, { 'content-type': types[extname(file)] || 'application/octet-stream',
                         'content-length': size, 'cache-control': 'no-store' });
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}`, setOffline: (on) => { offline = on; if (on) server.closeIdleConnections(); },
                close: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }) });
    });
  });
}
