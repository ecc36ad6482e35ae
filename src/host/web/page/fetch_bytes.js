// Files of the site as bytes.
export async function fetchBytes(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
  return response.arrayBuffer();
}

// A stream's bytes, telling `progress(received)` as they come; null when
// they pass `most`, and the stream is then cancelled.
export async function readStream(stream, { most = Infinity, progress = () => {} } = {}) {
  const reader = stream.getReader();
  const chunks = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > most) {
      await reader.cancel();
      return null;
    }
    chunks.push(value);
    progress(size);
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

async function fetched(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
  // The length the server gives is the file's own only when it sends it as it is.
  const declared = response.headers.get("Content-Encoding") ? 0 : Number(response.headers.get("Content-Length")) || 0;
  return { response, declared };
}

// A file that may be larger than a reader takes: its bytes, or { size } of
// one larger than `most`, whose bytes are not all fetched.
export async function fetchAtMost(url, most) {
  const { response, declared } = await fetched(url);
  if (declared > most) {
    response.body?.cancel();
    return { size: declared };
  }
  return (await readStream(response.body, { most })) ?? { size: Math.max(declared, most + 1) };
}

// A file as bytes, telling `progress(received, total)` as they come (total
// is 0 where the server does not say).
export async function fetchWithProgress(url, progress) {
  const { response, declared } = await fetched(url);
  progress(0, declared);
  return (await readStream(response.body, { progress: (received) => progress(received, declared) })).buffer;
}
