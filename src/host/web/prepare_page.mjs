// Three files of the site that save a slow line its round trips (a level
// of imports costs one, and a browser opens six connections at most):
// - intro_page.js: page.js with every module it imports in front of it,
//   each in a scope of its own that gives its exports to those after it;
// - intro_worklet.js and intro_gm_worklet.js: worklet.js and gm_worklet.js
//   the same way (the synthesizer's code is from the site's synth.js),
//   files that the page hands to the audio worklet as it fetched them;
// - index.html loading intro_page.js, with preload links for intro.wasm
//   and intro_worklet.js where the page says <!-- preloads -->.
// The modules are the page's own: relative imports of named declarations;
// a dynamic import() stays one.
//
//   node prepare_page.mjs PAGE_DIR SITE_DIR
import fs from "node:fs";
import path from "node:path";

const [pageDir, siteDir] = process.argv.slice(2);
const kImport = /^import\s+\{[^}]*\}\s+from\s+"\.\/([\w.-]+\.js)";\s*$/gm;
const kAnyImport = /^\s*import\b/m;

const source = (name) =>
  fs.readFileSync(fs.existsSync(path.join(pageDir, name)) ? path.join(pageDir, name) : path.join(siteDir, name), "utf8");
const importsOf = (text) => [...text.matchAll(kImport)].map((match) => match[1]);

// Every module `name` imports, itself last, each once.
function graph(name, order = [], seen = new Set()) {
  if (seen.has(name)) return order;
  seen.add(name);
  for (const imported of importsOf(source(name))) graph(imported, order, seen);
  order.push(name);
  return order;
}

const kExport = /^export\s+(?:async\s+)?(?:function\*?|class|const|let)\s+([\w$]+)/gm;

function inlined(name) {
  const text = source(name).replace(kImport, "");
  if (kAnyImport.test(text)) throw new Error(`${name}: an import that is not a relative named one`);
  // A list of names at the end, as a bundler writes it.
  const kList = /^export\s*\{([^}]*)\};?\s*$/m;
  const listed = text.match(kList);
  if (listed && /\bas\b/.test(listed[1])) throw new Error(`${name}: an export list that renames`);
  if (/^export\s+(default|\*)/m.test(text.replace(kList, "")) || /^export\s*\{/m.test(text.replace(kList, "")))
    throw new Error(`${name}: an export of another form than a declaration or one list`);
  if (/\bimport\.meta\b/.test(text)) throw new Error(`${name}: import.meta would name the joined file`);
  // A joined module hands out its values once: a variable it exports would
  // not follow its changes.
  if (/^export\s+let\b/m.test(text)) throw new Error(`${name}: an exported let, which the joined file would copy`);
  const exported = [...text.matchAll(kExport)].map((match) => match[1]);
  if (listed) exported.push(...listed[1].split(",").map((item) => item.trim()).filter(Boolean));
  const body = text.replace(kList, "").replace(/^export\s+/gm, "");
  if (exported.length === 0) return `// ${name}\n(() => {\n${body}})();\n`;
  const names = exported.join(", ");
  return `// ${name}\nconst { ${names} } = (() => {\n${body}return { ${names} };\n})();\n`;
}

const joined = (name) => graph(name).map(inlined).join("\n");
fs.writeFileSync(path.join(siteDir, "intro_worklet.js"), joined("worklet.js"));
fs.writeFileSync(path.join(siteDir, "intro_gm_worklet.js"), joined("gm_worklet.js"));
fs.writeFileSync(path.join(siteDir, "intro_page.js"), joined("page.js"));

const page = source("index.html");
if (!page.includes("<!-- preloads -->") || !page.includes('src="page.js"'))
  throw new Error("index.html has no <!-- preloads --> mark or no page.js");
const preloads = [
  '<link rel="preload" href="intro.wasm" as="fetch" crossorigin>',
  '<link rel="preload" href="intro_worklet.js" as="fetch" crossorigin>',
].join("\n");
fs.writeFileSync(
  path.join(siteDir, "index.html"),
  page.replace("<!-- preloads -->", preloads).replace('src="page.js"', 'src="intro_page.js"'),
);
