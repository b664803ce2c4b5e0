// The PHP server exam's results, end to end: a page written by examora page into a bank of its
// own, students submitting behind PHP's own server, the results file the scores form hands
// out (Download Results), and examora results import and examora stats on it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startPhpServer } from './php_servers.mjs';

const program = process.env.EXAMORA_PROGRAM;
const template = process.env.EXAMORA_TEMPLATE;
let top;
let bankFolder;
let site;
let server;

// Runs the copy of the program beside the bank, without a display, settings of its own.
function examora(...args) {
  const env = { ...process.env, HOME: top, XDG_CONFIG_HOME: path.join(top, 'config') };
  for (const name of ['DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM']) delete env[name];
  const run = spawnSync(path.join(bankFolder, 'examora'), args, { cwd: bankFolder, env, encoding: 'utf8' });
  return { code: run.status, out: run.stdout, err: run.stderr };
}

before(async () => {
  assert.ok(program && template, 'EXAMORA_PROGRAM and EXAMORA_TEMPLATE must name the program and its data file');
  top = fs.mkdtempSync(path.join(os.tmpdir(), 'examora-results-'));
  fs.chmodSync(top, 0o755);
  bankFolder = path.join(top, 'bank');
  site = path.join(top, 'www');
  fs.mkdirSync(bankFolder);
  fs.mkdirSync(site);
  fs.copyFileSync(program, path.join(bankFolder, 'examora'));
  fs.chmodSync(path.join(bankFolder, 'examora'), 0o755);
  fs.copyFileSync(template, path.join(bankFolder, 'data.mdb'));
  fs.writeFileSync(path.join(bankFolder, 'questions.gift'),
    '::Q1:: Light is fast. {T}\n\n::Q2:: Two and two make {=four ~five ~three}\n');
  fs.writeFileSync(path.join(bankFolder, 'secret.txt'), 'secret\n');
  assert.equal(examora('import', 'questions.gift', '--category', 'Physics').code, 0);
  const page = examora('page', 'server', path.join(site, 'exam.php'), '--category', 'Physics', '--count', '2',
    '--password-file', 'secret.txt');
  assert.equal(page.code, 0, page.err);
  server = await startPhpServer({ root: site, workers: 2 });
});

after(async () => {
  await server?.stop();
  if (top) fs.rmSync(top, { recursive: true, force: true });
});

async function post(fields, headers = {}) {
  const body = fields.map(([name, value]) => `${encodeURIComponent(name)}=${encodeURIComponent(value)}`).join('&');
  const response = await fetch(`${server.url}/exam.php`, {
    method: 'POST', body, headers: { 'content-type': 'application/x-www-form-urlencoded', ...headers },
  });
  return { bytes: Buffer.from(await response.arrayBuffer()), headers: response.headers };
}

// The exam as a student gets it: its id, and each question's name and the value of each of
// its choices with the text shown beside it.
async function exam() {
  const html = await (await fetch(`${server.url}/exam.php`)).text();
  const id = html.match(/name="exam_id" value="([^"]*)"/)[1].replace(/&amp;/g, '&');
  return { id, html };
}

// Submits the choice shown with `text` for each question that has one.
async function submit(name, texts) {
  const { id, html } = await exam();
  const fields = [['exam_mode', 'grade'], ['exam_id', id], ['exam_name', name]];
  for (const text of texts) {
    const choice = html.match(new RegExp(`name="(q\\d+)" value="([A-E])"[^>]*> [A-E]\\. ${text}<`));
    assert.ok(choice, `a choice "${text}"`);
    fields.push([choice[1], choice[2]]);
  }
  const page = (await post(fields)).bytes.toString('utf8');
  assert.match(page, /Your score: \d of 2 correct/);
  return id;
}

async function download() {
  const form = await fetch(`${server.url}/exam.php?view=scores`);
  const token = (await form.text()).match(/name="exam_token" value="([0-9a-f]{32})"/)[1];
  const cookie = form.headers.get('set-cookie').split(';')[0];
  const response = await post([['exam_mode', 'scores'], ['exam_token', token], ['exam_password', 'secret'],
    ['exam_download', 'Download Results']], { cookie });
  assert.match(response.headers.get('content-type'), /text\/csv/);
  return response.bytes;
}

test('the downloaded results import into the bank that made the page, and give its figures', async () => {
  const id = await submit('Ann', ['True', 'four']);
  await submit('=SUM(A1)', ['True', 'five']);
  await submit('Cy', ['False', 'four']);
  const file = path.join(top, 'exam.php.results.csv');
  fs.writeFileSync(file, await download());

  const imported = examora('results', 'import', file);
  assert.equal(imported.code, 0, imported.err);
  assert.equal(imported.err, '3 of 3 results imported.\n');
  const again = examora('results', 'import', file);
  assert.equal(again.code, 1);
  assert.match(again.err, /^line 2: already imported \("=SUM\(A1\)", /m);

  const stats = examora('stats', '--exam', id);
  assert.equal(stats.code, 0, stats.err);
  const lines = stats.out.trim().split('\n');
  assert.match(lines[0], /Students: 3 {2}Questions: 2 {2}Mean: 1\.33/);
  const difficulty = lines.slice(2).map((line) => line.split('\t')[5]).sort();
  assert.deepEqual(difficulty, ['0.67', '0.67']);
});
