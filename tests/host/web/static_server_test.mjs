// The page's static server (tools/web/static_server.mjs) against raw request
// targets sent over a plain socket, as a hostile page or client may send
// them, in a scratch folder with symbolic links into and out of it; then
// run.sh's port check. Exits 77 (skipped) without the npm packages.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const kSource = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
const kModules = path.join(kSource, "build-web/npm/node_modules");
if (!["send", "compression"].every((name) => fs.existsSync(path.join(kModules, name)))) {
  console.log(`skipped: no send or compression in ${kModules} (tools/web/install-web-deps.sh installs them)`);
  process.exit(77);
}
const { serveFolder } = await import(path.join(kSource, "tools/web/static_server.mjs"));

const kSecret = "a file outside the served folder\n";
const text = (lines) => Array.from({ length: lines }, (_, i) => `const line${i} = "the page's own code";\n`).join("");
const kFiles = {
  "index.html": `<!doctype html>\n<title>StormHarbour</title>\n${"<p>the page</p>\n".repeat(60)}`,
  "page.js": text(400),
  "module.mjs": text(40),
  "page.css": "body { background: black; }\n".repeat(40),
  "data.json": JSON.stringify({ lines: text(20) }),
  "notes.txt": "notes\n".repeat(200),
  "intro.wasm": Buffer.concat([Buffer.from("\0asm\x01\0\0\0", "binary"), Buffer.alloc(8192, 7)]),
  "font.sf2": Buffer.from(Array.from({ length: 65536 }, (_, i) => (i * 7919) >> 3 & 255)),
  "console-font.psf.gz": zlib.gzipSync(Buffer.alloc(4096, 1)),
  "synth.0123abcd.js": text(20),
  ".hidden": "a dot file\n",
  "sub/index.html": "<!doctype html>\n<p>a sub-folder</p>\n",
};

let scratch, site, server, port;

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), "stormharbour-server-"));
  site = path.join(scratch, "site");
  for (const [name, content] of Object.entries(kFiles)) {
    fs.mkdirSync(path.dirname(path.join(site, name)), { recursive: true });
    fs.writeFileSync(path.join(site, name), content);
  }
  fs.mkdirSync(path.join(scratch, "outside"));
  fs.writeFileSync(path.join(scratch, "outside/secret.txt"), kSecret);
  fs.symlinkSync("../outside/secret.txt", path.join(site, "leak.txt"));
  fs.symlinkSync("../outside", path.join(site, "leakdir"));
  fs.symlinkSync("/", path.join(site, "root-link"));
  fs.symlinkSync("page.js", path.join(site, "alias.js"));
  server = await serveFolder(site, 0);
  port = server.address().port;
});

after(() => {
  server?.close();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

function dechunk(body) {
  const parts = [];
  let at = 0;
  for (;;) {
    const end = body.indexOf("\r\n", at);
    const size = parseInt(body.subarray(at, end).toString(), 16);
    if (!(size > 0)) return Buffer.concat(parts);
    parts.push(body.subarray(end + 2, end + 2 + size));
    at = end + 2 + size + 2;
  }
}

// One request as written, on its own connection; the parsed response.
function raw(method, target, headers = {}) {
  const lines = [`${method} ${target} HTTP/1.1`, `Host: 127.0.0.1:${port}`, "Connection: close"];
  for (const [name, value] of Object.entries(headers)) lines.push(`${name}: ${value}`);
  return new Promise((resolve, reject) => {
    const chunks = [];
    const socket = net.connect(port, "127.0.0.1", () => socket.write(lines.join("\r\n") + "\r\n\r\n"));
    socket.setTimeout(10000, () => socket.destroy(new Error(`no answer to ${method} ${target}`)));
    socket.on("data", (chunk) => chunks.push(chunk));
    socket.on("error", reject);
    socket.on("close", () => {
      const all = Buffer.concat(chunks);
      const split = all.indexOf("\r\n\r\n");
      if (split < 0) return reject(new Error(`no response to ${method} ${target}: ${JSON.stringify(String(all))}`));
      const [statusLine, ...fields] = all.subarray(0, split).toString("latin1").split("\r\n");
      const head = {};
      for (const field of fields) {
        const colon = field.indexOf(":");
        head[field.slice(0, colon).toLowerCase()] = field.slice(colon + 1).trim();
      }
      let body = all.subarray(split + 4);
      if (head["transfer-encoding"] === "chunked") body = dechunk(body);
      if (head["content-encoding"] === "gzip") body = zlib.gunzipSync(body);
      if (head["content-encoding"] === "br") body = zlib.brotliDecompressSync(body);
      resolve({ status: Number(statusLine.split(" ")[1]), head, body });
    });
  });
}

const file = (name) => Buffer.from(kFiles[name]);
const bodyIs = (name) => (r) => assert.deepEqual(r.body, file(name));
const allowed = (r) => assert.equal(r.head.allow, "GET, HEAD");

// [method, target, request headers, status, further checks]
const kTargets = [
  // Malformed targets: bad percent-encoding, overlong UTF-8, not a path at all.
  ["GET", "/%zz", {}, 400],
  ["GET", "/%", {}, 400],
  ["GET", "/%E0%A4%A", {}, 400],
  ["GET", "/index.html%ff", {}, 400],
  ["GET", "/%C0%AF", {}, 400],
  ["GET", "/index.html%00", {}, 400],
  ["GET", "http://[", {}, 400],
  ["GET", "*", {}, 400],
  // Climbing out of the folder, however it is spelt.
  ["GET", "/../", {}, 403],
  ["GET", "/%2e%2e/", {}, 403],
  ["GET", "/..%2f", {}, 403],
  ["GET", "/%2e%2e%2f%2e%2e%2fetc%2fpasswd", {}, 403],
  ["GET", "/..%5c..%5cetc%5cpasswd", {}, 403],
  ["GET", "/sub/../../outside/secret.txt", {}, 403],
  ["GET", "http://127.0.0.1/../outside/secret.txt", {}, 404], // the URL's own .. stops at its root
  ["GET", "//etc/passwd", {}, 404],
  // Symbolic links out of it, dot files, names that are not files.
  ["GET", "/leak.txt", {}, 404],
  ["GET", "/leakdir/secret.txt", {}, 404],
  ["GET", "/root-link/etc/passwd", {}, 404],
  ["GET", "/.hidden", {}, 404],
  ["GET", "/missing.js", {}, 404],
  ["GET", "/index.html/", {}, 404],
  // What is in the folder, by every form of its name.
  ["GET", "/alias.js", {}, 200, bodyIs("page.js")],
  ["GET", "/", {}, 200, bodyIs("index.html")],
  ["GET", "http://127.0.0.1/index.html", {}, 200, bodyIs("index.html")],
  ["GET", "/index.html?frames=10", {}, 200, bodyIs("index.html")],
  ["GET", "/sub", {}, 301, (r) => assert.equal(r.head.location, "/sub/")],
  ["GET", "//sub", {}, 301, (r) => assert.equal(r.head.location, "/sub/")], // never //sub/, another host
  ["GET", "/sub/", {}, 200, bodyIs("sub/index.html")],
  // Methods: only GET and HEAD.
  ["POST", "/index.html", { "Content-Length": 4 }, 405, allowed],
  ["DELETE", "/index.html", {}, 405, allowed],
  ["OPTIONS", "/index.html", {}, 405, allowed],
  ["OPTIONS", "*", {}, 405, allowed],
  ["PUT", "/index.html", { "Content-Length": 0 }, 405, allowed],
  ["HEAD", "/index.html", {}, 200, (r) => {
    assert.equal(r.head["content-length"], String(file("index.html").length));
    assert.equal(r.body.length, 0);
  }],
  // Each kind of file with its type and caching, uncompressed when not asked.
  ...[
    ["index.html", "text/html; charset=utf-8"],
    ["page.js", "text/javascript; charset=utf-8"],
    ["module.mjs", "text/javascript; charset=utf-8"],
    ["page.css", "text/css; charset=utf-8"],
    ["data.json", "application/json; charset=utf-8"],
    ["notes.txt", "text/plain; charset=utf-8"],
    ["intro.wasm", "application/wasm"],
    ["font.sf2", "application/octet-stream"],
    ["console-font.psf.gz", "application/gzip"],
  ].map(([name, type]) => ["GET", `/${name}`, {}, 200, (r) => {
    assert.equal(r.head["content-type"], type);
    assert.equal(r.head["content-length"], String(file(name).length));
    assert.equal(r.head["cache-control"], "no-cache");
    assert.match(r.head.etag, /^(W\/)?"[^"]+"$/);
    assert.ok(!Number.isNaN(Date.parse(r.head["last-modified"])));
    assert.equal(r.head["accept-ranges"], "bytes");
    bodyIs(name)(r);
  }]),
  ["GET", "/synth.0123abcd.js", {}, 200, (r) => assert.equal(r.head["cache-control"], "public, max-age=31536000, immutable")],
  // Ranges: of the file's own bytes, never compressed.
  ["GET", "/font.sf2", { Range: "bytes=100-199" }, 206, (r) => {
    assert.equal(r.head["content-range"], `bytes 100-199/${file("font.sf2").length}`);
    assert.equal(r.head["content-length"], "100");
    assert.deepEqual(r.body, file("font.sf2").subarray(100, 200));
  }],
  ["GET", "/page.js", { Range: "bytes=1000-4999", "Accept-Encoding": "gzip, br" }, 206, (r) => {
    assert.equal(r.head["content-encoding"], undefined);
    assert.equal(r.head["content-length"], "4000");
    assert.deepEqual(r.body, file("page.js").subarray(1000, 5000));
  }],
  ["GET", "/font.sf2", { Range: "bytes=65536-" }, 416, (r) => assert.equal(r.head["content-range"], "bytes */65536")],
  // Compression for text and WebAssembly; not for the sound font or a .gz.
  ...[
    ["page.js", "gzip", "gzip"],
    ["page.js", "br", "br"],
    ["index.html", "gzip, deflate, br", "br"],
    ["intro.wasm", "gzip", "gzip"],
    ["data.json", "gzip", "gzip"],
    ["font.sf2", "gzip, br", undefined],
    ["console-font.psf.gz", "gzip, br", undefined],
  ].map(([name, accepted, used]) => ["GET", `/${name}`, { "Accept-Encoding": accepted }, 200, (r) => {
    assert.equal(r.head["content-encoding"], used);
    assert.match(r.head.vary, /accept-encoding/i);
    if (used) assert.equal(r.head["content-length"], undefined);
    else assert.equal(r.head["content-length"], String(file(name).length));
    bodyIs(name)(r);
  }]),
];

test("each request target gets its status and headers", async () => {
  const secret = Buffer.from(kSecret);
  for (const [method, target, headers, status, check] of kTargets) {
    const r = await raw(method, target, headers);
    const what = `${method} ${target} ${JSON.stringify(headers)}`;
    assert.equal(r.status, status, what);
    assert.equal(r.head["x-content-type-options"], "nosniff", what);
    assert.ok(!r.body.includes(secret) && !r.body.includes("root:x:0:0"), `${what} served a file outside the folder`);
    try {
      check?.(r);
    } catch (error) {
      error.message = `${what}: ${error.message}`;
      throw error;
    }
  }
});

test("a conditional GET with the validators gets 304 without a body", async () => {
  const first = await raw("GET", "/page.js", { "Accept-Encoding": "gzip" });
  for (const headers of [{ "If-None-Match": first.head.etag }, { "If-Modified-Since": first.head["last-modified"] }]) {
    const again = await raw("GET", "/page.js", { ...headers, "Accept-Encoding": "gzip" });
    assert.equal(again.status, 304, JSON.stringify(headers));
    assert.equal(again.body.length, 0);
    assert.equal(again.head.etag, first.head.etag);
  }
  const changed = await raw("GET", "/page.js", { "If-None-Match": '"something-else"' });
  assert.equal(changed.status, 200);
});

test("it listens on 127.0.0.1 only", () => {
  assert.equal(server.address().address, "127.0.0.1");
});

// Both within seconds (today's limits are 5 s); minutes would fail.
test("idle connections are closed: one that never sends and one kept alive after its answer", async () => {
  const closedWithin = (socket, what) =>
    new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        socket.destroy();
        reject(new Error(`${what} still open after 15 s`));
      }, 15000);
      socket.on("close", () => {
        clearTimeout(timer);
        resolve();
      });
      socket.on("error", () => {});
    });
  const silent = net.connect(port, "127.0.0.1");
  const kept = net.connect(port, "127.0.0.1", () => kept.write(`GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n`));
  let answered = false;
  kept.on("data", () => (answered = true));
  await Promise.all([closedWithin(silent, "a silent connection"), closedWithin(kept, "a kept-alive connection")]);
  assert.ok(answered, "the kept-alive connection got its answer first");
});

test("after all of that it still serves index.html", async () => {
  const r = await raw("GET", "/index.html");
  assert.equal(r.status, 200);
  assert.deepEqual(r.body, file("index.html"));
});

// ./run.sh --web checks its port before anything is built: a bad number or
// a port in use (this test's server) ends it at once with one line.
test("run.sh --web refuses a bad or busy port before it builds", async () => {
  const run = (args) =>
    new Promise((resolve) => {
      const child = spawn(path.join(kSource, "run.sh"), args, { detached: true, stdio: ["ignore", "pipe", "pipe"] });
      let out = "";
      let err = "";
      child.stdout.on("data", (d) => (out += d));
      child.stderr.on("data", (d) => (err += d));
      const timer = setTimeout(() => process.kill(-child.pid, "SIGKILL"), 120000);
      child.on("close", (code) => {
        clearTimeout(timer);
        resolve({ code, out, err });
      });
    });
  for (const [args, code, message] of [
    [["--web", "--port", "abc"], 2, /--port needs a whole number from 1 to 65535, not 'abc'/],
    [["--web", "--port", "65536"], 2, /not '65536'/],
    [["--web", "--port", String(port)], 1, new RegExp(`port ${port} on 127\\.0\\.0\\.1 is in use`)],
  ]) {
    const r = await run(args);
    assert.equal(r.code, code, `${args.join(" ")}: ${r.err}`);
    assert.match(r.err, message);
    assert.equal(r.err.trim().split("\n").length, 1, r.err);
    assert.equal(r.out, "", "nothing was built");
  }
});
