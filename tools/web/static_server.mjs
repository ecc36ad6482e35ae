// A static web server for the page's folder, on 127.0.0.1 only: what
// `./run.sh --web` serves and what the browser tests open. `send` answers
// the files (Range, conditional GET, ETag, Last-Modified, Content-Length) and
// `compression` encodes text and WebAssembly; this file decides which path a
// request may reach, and nothing outside the folder's real path is served.
import fs from "node:fs";
import { createRequire } from "node:module";
import http from "node:http";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import zlib from "node:zlib";

// The npm packages live where tools/web/install-web-deps.sh puts them.
const kNpmDir = path.join(path.dirname(fileURLToPath(import.meta.url)), "../../build-web/npm");
let send, compression;
try {
  const require = createRequire(path.join(kNpmDir, "noop.js"));
  send = require("send");
  compression = require("compression");
} catch (error) {
  throw new Error(`tools/web/install-web-deps.sh installs send and compression in ${kNpmDir} (${error.message})`);
}

// Short enough that idle or stalled connections go soon, long enough for a
// request's headers on a slow mobile line.
const kKeepAliveMs = 5000;
const kHeadersMs = 5000;
const kRequestMs = 10000;
const kStalledSocketMs = 20000;

// A name with a content hash (page.3f2a9c1b.js) never changes under that
// name: cached for a year. Every other name (index.html first) is checked
// with its validators on each use, so a rebuilt page is seen at once and an
// unchanged one costs a 304.
const kHashedName = /\.[0-9a-f]{8,64}\.[a-z0-9]+$/;
const kUpPath = /(?:^|[\\/])\.\.(?:[\\/]|$)/;

function cacheControl(name) {
  return kHashedName.test(name) ? "public, max-age=31536000, immutable" : "no-cache";
}

function answer(response, status, headers = {}) {
  if (response.headersSent) {
    response.destroy();
    return;
  }
  const body = `${status} ${http.STATUS_CODES[status] || ""}\n`;
  for (const name of response.getHeaderNames()) response.removeHeader(name);
  response.writeHead(status, {
    "Content-Type": "text/plain; charset=utf-8",
    "Content-Length": Buffer.byteLength(body),
    "Cache-Control": "no-store",
    "X-Content-Type-Options": "nosniff",
    ...headers,
  });
  response.end(response.req.method === "HEAD" ? undefined : body);
}

// The still percent-encoded path of a request target (origin form, or the
// absolute form a proxy sends); null when it is neither.
function targetPath(target) {
  if (target.startsWith("/")) {
    const end = target.search(/[?#]/);
    return end < 0 ? target : target.slice(0, end);
  }
  if (!/^https?:\/\//i.test(target)) return null;
  try {
    return new URL(target).pathname;
  } catch {
    return null;
  }
}

function decodedPath(encoded) {
  try {
    return decodeURIComponent(encoded);
  } catch {
    return null;
  }
}

function isInside(root, file) {
  return file === root || file.startsWith(root + path.sep);
}

const encodePath = (relative) => relative.split(path.sep).map(encodeURIComponent).join("/");

async function handle(root, compress, request, response) {
  response.setHeader("X-Content-Type-Options", "nosniff");
  if (request.method !== "GET" && request.method !== "HEAD") {
    answer(response, 405, { Allow: "GET, HEAD" });
    return;
  }
  const encoded = targetPath(request.url);
  const decoded = encoded === null ? null : decodedPath(encoded);
  if (decoded === null || decoded.includes("\0")) {
    answer(response, 400);
    return;
  }
  if (kUpPath.test(decoded)) {
    answer(response, 403);
    return;
  }
  const wantsDirectory = decoded.endsWith("/");
  const relative = path.normalize("." + path.sep + decoded + (wantsDirectory ? "index.html" : ""));
  if (relative.split(path.sep).some((part) => part.length > 1 && part.startsWith("."))) {
    answer(response, 404); // dot files are not part of a page
    return;
  }
  // Symbolic links are followed only where they stay in the folder.
  let real;
  try {
    real = await fs.promises.realpath(path.join(root, relative));
  } catch {
    answer(response, 404);
    return;
  }
  if (!isInside(root, real)) {
    answer(response, 404);
    return;
  }
  const stat = await fs.promises.stat(real);
  if (stat.isDirectory()) {
    // The location is made from the normalised path, so `//host` cannot
    // become a redirect to another site.
    if (wantsDirectory) answer(response, 404);
    else answer(response, 301, { Location: "/" + encodePath(relative) + "/" });
    return;
  }
  if (!stat.isFile()) {
    answer(response, 404);
    return;
  }
  response.setHeader("Cache-Control", cacheControl(relative));
  response.setHeader("Vary", "Accept-Encoding"); // on 304s and ranges too, as on the 200s
  const sending = send(request, "/" + encodePath(path.relative(root, real)), {
    root,
    index: false,
    dotfiles: "allow", // checked above on the requested name; the real one may differ
    cacheControl: false,
    etag: true,
    lastModified: true,
    acceptRanges: true,
  });
  sending.on("error", (error) => answer(response, error.status || 500, error.headers || {}));
  compress(request, response, () => sending.pipe(response));
}

// Text and WebAssembly, in whole 200 responses only: a 206's Content-Range
// counts the file's own bytes. Everything else goes as it is: the sound font
// (application/octet-stream, which the package's own list would compress)
// because gzip saves only 7 % of it and its Content-Length is what the page's
// progress line counts against; .gz files because they are compressed.
const kCompressedType = /^(?:text\/|application\/(?:wasm|json|javascript|xml)\b|image\/svg\+xml\b)/;
// Brotli quality 6: synth.js in 22 ms to 125 KB (quality 4, the package's
// default: 139 KB, no better than gzip).
const kCompress = compression({
  threshold: 512,
  brotli: { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 6 } },
  filter: (request, response) =>
    response.statusCode === 200 && kCompressedType.test(String(response.getHeader("Content-Type") || "")),
});

// Listens on 127.0.0.1:`port` (0: any free port); resolves to the server.
export function serveFolder(folder, port = 0) {
  const root = fs.realpathSync(path.resolve(folder));
  const firstRequestDue = new WeakMap();
  const server = http.createServer(
    { headersTimeout: kHeadersMs, requestTimeout: kRequestMs, connectionsCheckingInterval: 1000 },
    (request, response) => {
      clearTimeout(firstRequestDue.get(request.socket));
      handle(root, kCompress, request, response).catch(() => answer(response, 500));
    },
  );
  // Node's headersTimeout misses a connection that never sends a byte while
  // others are open (seen with node 20): such a one gets the same limit here.
  server.on("connection", (socket) => {
    const timer = setTimeout(() => socket.destroy(), kHeadersMs).unref();
    firstRequestDue.set(socket, timer);
    socket.once("close", () => clearTimeout(timer));
  });
  server.keepAliveTimeout = kKeepAliveMs;
  server.setTimeout(kStalledSocketMs); // a transfer that makes no progress
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      server.off("error", reject);
      resolve(server);
    });
  });
}

// node static_server.mjs FOLDER PORT
if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port] = process.argv.slice(2);
  try {
    const server = await serveFolder(folder, Number(port));
    const address = `http://127.0.0.1:${server.address().port}/`;
    const kit = fs.existsSync(path.join(folder, "kit.html")) ? `, its board kit at ${address}kit.html` : "";
    console.log(`The intro is at ${address}${kit} (Ctrl+C stops the server)`);
  } catch (error) {
    console.error(`stormharbour: cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  }
  process.on("SIGINT", () => process.exit(0));
  process.on("SIGTERM", () => process.exit(0));
}
