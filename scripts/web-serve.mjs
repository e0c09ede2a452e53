// Serves the web build's folder on 127.0.0.1 and prints its address.
//   node scripts/web-serve.mjs [FOLDER] [PORT]      (defaults: build-web, 8080; port 0 picks a free one)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const root = path.resolve(process.argv[2] || 'build-web');
const port = Number(process.argv[3] ?? 8080);
if (!fs.existsSync(path.join(root, 'index.html'))) {
  console.error(`web-serve: no web build in ${root} (run: make web)`);
  process.exit(2);
}
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.ttf': 'font/ttf', '.png': 'image/png',
  '.json': 'application/json',
};

const server = http.createServer((request, response) => {
  const address = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  // Only files under the folder: ".." and absolute tricks resolve outside it and are refused.
  const file = path.resolve(root, '.' + (address.endsWith('/') ? address + 'index.html' : address));
  if (file !== root && !file.startsWith(root + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  fs.readFile(file, (error, body) => {
    if (error) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                              'Cache-Control': 'no-cache' });
    response.end(body);
  });
});
server.on('error', (error) => {
  console.error(`web-serve: cannot serve on 127.0.0.1:${port}: ${error.message}`);
  process.exit(2);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`Railbuddies is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
});
