// Finishes the site in build-web/page once the program is linked:
//   kestova_site.js  the version (a checksum of the site's files) and each file's size,
//                    which the page's loading bar counts against
//   sw.js            the service worker, with the version and its list of files
//   *.gz, *.br       precompressed copies for servers that can send them as they are
// and prints the sizes: as they are, with gzip and with brotli.
//   node finish_site.mjs PAGE_DIR SERVICE_WORKER_TEMPLATE
import { readFileSync, writeFileSync, readdirSync, statSync, rmSync } from 'node:fs';
import { join, relative, extname } from 'node:path';
import { createHash } from 'node:crypto';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';

const [pageDir, workerTemplate] = process.argv.slice(2);
if (!pageDir || !workerTemplate) {
  console.error('usage: node finish_site.mjs PAGE_DIR SERVICE_WORKER_TEMPLATE');
  process.exit(2);
}
const kGenerated = ['kestova_site.js', 'sw.js'];
const kCompressed = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest']);

function listFiles(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? listFiles(path) : [path];
  });
}
// What the site is made of: everything but the compressed copies and what is written here.
const files = listFiles(pageDir)
  .map((path) => relative(pageDir, path).split('\\').join('/'))
  .filter((file) => !/\.(gz|br)$/.test(file) && !kGenerated.includes(file))
  .sort();

const hash = createHash('sha256');
const sizes = {};
for (const file of files) {
  const bytes = readFileSync(join(pageDir, file));
  hash.update(file).update('\0').update(bytes);
  sizes[file] = bytes.length;
}
const version = hash.digest('hex').slice(0, 16);

writeFileSync(join(pageDir, 'kestova_site.js'),
  '// Written by the build (web/finish_site.mjs): this version of the site and its files\' sizes.\n' +
  `window.kestovaSite = ${JSON.stringify({ version, files: sizes })};\n`);
const cached = [...files, 'kestova_site.js'].sort();
writeFileSync(join(pageDir, 'sw.js'), readFileSync(workerTemplate, 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace('@FILES@', JSON.stringify(cached)));

let raw = 0, gz = 0, br = 0;
for (const file of [...cached, 'sw.js']) {
  const path = join(pageDir, file);
  const bytes = readFileSync(path);
  raw += bytes.length;
  if (!kCompressed.has(extname(file))) {
    gz += bytes.length;
    br += bytes.length;
    continue;
  }
  const gzipped = gzipSync(bytes, { level: 9 });
  const brotli = brotliCompressSync(bytes, { params: {
    [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  writeFileSync(path + '.gz', gzipped);
  writeFileSync(path + '.br', brotli);
  gz += gzipped.length;
  br += brotli.length;
}
// Copies of files that are gone (renamed) would be served for nothing.
for (const path of listFiles(pageDir)) {
  const original = path.replace(/\.(gz|br)$/, '');
  if (original !== path && !cached.includes(relative(pageDir, original)) && !original.endsWith('sw.js')) rmSync(path);
}
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
console.log(`finish_site: version ${version}: ${mb(raw)} as it is, ${mb(gz)} with gzip, ${mb(br)} with brotli`);
