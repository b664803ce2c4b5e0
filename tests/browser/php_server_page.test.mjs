// The PHP server exam page at work behind real servers: PHP's own with two workers, and Apache
// with mod_php. A student answers in Chromium; submissions, the scores view, its download and
// its lockout are driven as browsers and hostile clients send them. The pages come from the
// generator itself (EXAMORA_SERVER_PAGES names the helper that writes them).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { closeChromium, launchChromium } from './chromium.mjs';
import { apacheAvailable, mailCatcher, startApache, startPhpServer } from './php_servers.mjs';

const maker = process.env.EXAMORA_SERVER_PAGES;
let top;
let site;
let server;
let mail;

before(async () => {
  assert.ok(maker, 'EXAMORA_SERVER_PAGES must name the page writer');
  top = fs.mkdtempSync(path.join(os.tmpdir(), 'examora-php-'));
  fs.chmodSync(top, 0o755);
  site = path.join(top, 'www');
  fs.mkdirSync(site);
  execFileSync(maker, [site], { stdio: 'inherit' });
  mail = mailCatcher(path.join(top, 'mail'));
  server = await startPhpServer({ root: site, workers: 2, sendmail: mail.script });
});

after(async () => {
  await server?.stop();
  if (top) fs.rmSync(top, { recursive: true, force: true });
});

// The PHP errors and warnings the server logged: there must be none.
function phpProblems(log) {
  return log.split('\n').filter((line) => /PHP (Fatal|Parse|Warning|Notice|Deprecated)|Uncaught/.test(line));
}

async function get(base, page, query = '') {
  const response = await fetch(`${base}/${encodeURIComponent(page)}${query}`);
  return { status: response.status, text: await response.text(), headers: response.headers };
}

// A value given as a Buffer is sent as its bytes, whatever they are.
function formField(value) {
  if (!Buffer.isBuffer(value)) return encodeURIComponent(value);
  return [...value].map((b) => `%${b.toString(16).padStart(2, '0')}`).join('');
}

async function post(base, page, fields, headers = {}) {
  const body = fields.map(([name, value]) => `${encodeURIComponent(name)}=${formField(value)}`).join('&');
  const response = await fetch(`${base}/${encodeURIComponent(page)}`, {
    method: 'POST', body, headers: { 'content-type': 'application/x-www-form-urlencoded', ...headers },
  });
  return { status: response.status, bytes: Buffer.from(await response.arrayBuffer()), headers: response.headers };
}

function text(response) {
  return response.bytes.toString('utf8');
}

function examId(html) {
  const match = html.match(/name="exam_id" value="([^"]*)"/);
  assert.ok(match, 'the exam carries its id');
  return match[1].replace(/&amp;/g, '&');
}

// A submission as a browser posts it: the radio buttons' letters and the ticked boxes of
// question 3 (the fixed exam: TF answer A, MC answer C, MA answer ABD).
async function submit(base, page, name, tf, mc, ma, extra = []) {
  const id = examId((await get(base, page)).text);
  const fields = [['exam_mode', 'grade'], ['exam_id', id], ['exam_name', name]];
  if (tf) fields.push(['q0', tf]);
  if (mc) fields.push(['q1', mc]);
  for (const letter of ma) fields.push([`q2_${letter}`, letter]);
  return text(await post(base, page, [...fields, ...extra]));
}

// The scores form's token and the cookie that goes with it.
async function scoresForm(base, page) {
  const form = await get(base, page, '?view=scores');
  const token = form.text.match(/name="exam_token" value="([0-9a-f]{32})"/);
  const cookie = form.headers.get('set-cookie');
  assert.ok(token && cookie, 'the scores form carries a token and sets its cookie');
  return { token: token[1], cookie: cookie.split(';')[0], form: form.text };
}

async function askScores(base, page, password, { download = false, session } = {}) {
  const { token, cookie } = session ?? await scoresForm(base, page);
  const fields = [['exam_mode', 'scores'], ['exam_token', token], ['exam_password', password]];
  if (download) fields.push(['exam_download', 'Download Results']);
  return post(base, page, fields, { cookie });
}

// The results file: UTF-16 with a byte-order mark, every field quoted, each row ended by CR LF.
function parseResults(bytes) {
  assert.deepEqual([...bytes.subarray(0, 2)], [0xff, 0xfe], 'UTF-16 byte-order mark');
  const all = bytes.subarray(2).toString('utf16le');
  const rows = [];
  let pos = 0;
  while (pos < all.length) {
    const fields = [];
    for (;;) {
      assert.equal(all[pos], '"', `quoted field at ${pos}`);
      let value = '';
      for (pos++; ; pos++) {
        assert.ok(pos < all.length, 'field ends');
        if (all[pos] === '"') {
          if (all[pos + 1] === '"') {
            value += '"';
            pos++;
            continue;
          }
          pos++;
          break;
        }
        value += all[pos];
      }
      fields.push(value);
      if (all[pos] === ',') {
        pos++;
        continue;
      }
      break;
    }
    assert.equal(all.slice(pos, pos + 2), '\r\n', `row ended by CR LF at ${pos}`);
    pos += 2;
    rows.push(fields);
  }
  return rows;
}

async function downloadedRows(base, page) {
  const response = await askScores(base, page, 'secret', { download: true });
  assert.match(response.headers.get('content-type'), /text\/csv/);
  assert.match(response.headers.get('content-disposition'), /attachment; filename=".+\.results\.csv"/);
  return parseResults(response.bytes);
}

const hostileName = 'Ann, "Q" <script>alert(1)</script>\r\nLee';
const hostileShown = 'Ann, &quot;Q&quot; &lt;script&gt;alert(1)&lt;/script&gt;\r\nLee';
const forgingName = 'Eve","3","3"\r\n"x","y';

test('a student answers in Chromium and is graded, and the result is recorded', async () => {
  const run = await launchChromium();
  try {
    const page = await run.browser.newPage();
    await page.goto(`${server.url}/exam.php`);
    assert.equal(await page.textContent('h1'), 'Science Quiz');
    await page.fill('input[name="exam_name"]', 'Ann Lee');
    await page.check('input[name="q0"][value="A"]');
    await page.check('input[name="q1"][value="C"]');
    for (const letter of 'ABD') await page.check(`input[name="q2_${letter}"]`);
    await Promise.all([page.waitForNavigation(), page.click('input[value="Submit Examination"]')]);
    assert.equal(await page.textContent('.examora-score'), 'Your score: 3 of 3 correct (100.0%).');
    assert.match(await page.content(), /Thank you, Ann Lee\./);

    await page.goto(`${server.url}/exam.php?view=scores`);
    await page.fill('input[name="exam_password"]', 'secret');
    await Promise.all([page.waitForNavigation(), page.click('input[value="Show Scores"]')]);
    const html = await page.content();
    assert.match(html, /<td>Ann Lee<\/td><td>3<\/td><td>3<\/td><td>100\.0%<\/td><td>1: A {2}2: C {2}3: ABD<\/td>/);
  } finally {
    await closeChromium(run);
  }
});

test('grading follows the engine of the Active Server Page', async () => {
  const base = server.url;
  let page = await submit(base, 'exam.php', 'Bob', 'C', 'C', 'A');
  assert.match(page, /Your score: 1 of 3 correct \(33\.3%\)\./);
  assert.match(page, /Questions answered incorrectly: 1, 3<\/p>/);
  page = await submit(base, 'exam.php', 'Cy', '', 'C', 'ABCDE');
  assert.match(page, /Your score: 1 of 3 correct \(33\.3%\)\./);

  // no name: the exam again with the choices kept, nothing recorded
  page = await submit(base, 'exam.php', '   ', 'B', 'C', 'AD');
  assert.match(page, /Please enter your name before you submit the examination\./);
  assert.match(page, /name="q0" value="B" checked>/);
  assert.match(page, /name="q2_D" value="D" checked>/);
  assert.equal(page.split(' checked>').length - 1, 4);
  assert.doesNotMatch(page, /Your score/);
  page = await submit(base, 'exam.php', '\t\r\n ', 'B', 'C', 'AD');
  assert.match(page, /Please enter your name before you submit the examination\./);

  // an earlier exam under the same name
  page = text(await post(base, 'exam.php', [['exam_mode', 'grade'], ['exam_id', '1/1/26*8:00:00*AM123456'],
    ['exam_name', 'Dee'], ['q0', 'A'], ['q1', 'C']]));
  assert.match(page, /This exam has changed since you opened it\./);
  assert.doesNotMatch(page, /Your score/);

  // hostile values: markup, quotes, line breaks, arrays and over-long values count for nothing
  page = await submit(base, 'exam.php', hostileName, 'A', 'C', 'ABD');
  assert.ok(page.includes(`<p>Thank you, ${hostileShown}.</p>`));
  assert.doesNotMatch(page, /<script>/);
  page = await submit(base, 'exam.php', forgingName, 'B', 'A', '');
  assert.match(page, /Your score: 0 of 3 correct \(0\.0%\)\./);
  page = text(await post(base, 'exam.php', [['exam_mode', 'grade'], ['exam_id', examId((await get(base, 'exam.php')).text)],
    ['exam_name', 'x'.repeat(5000)], ['q0', 'A'.repeat(100000)], ['q1[]', 'C'], ['q2_A', '<b>"A"</b>'],
    ['q2_B', '\r\n'], ['q2_D', 'D']]));
  assert.match(page, /Your score: 1 of 3 correct \(33\.3%\)\./);
  assert.ok(page.includes(`<p>Thank you, ${'x'.repeat(200)}.</p>`));
  page = await submit(base, 'exam.php', Buffer.from([0xff, 0xfe, 0x20, 0x62]), 'A', 'C', 'ABD');
  assert.match(page, /Thank you, \uFFFD\uFFFD b\./);

  const rows = await downloadedRows(base, 'exam.php');
  const names = rows.map((r) => r[2]);
  assert.ok(names.includes('Bob') && names.includes('Cy'));
  assert.ok(names.includes(hostileName), 'the hostile name whole');
  assert.ok(names.includes(forgingName), 'the forging name whole');
  assert.ok(names.includes('x'.repeat(200)), 'an over-long name cut to 200 characters');
  assert.ok(names.includes('\uFFFD\uFFFD b'), 'bytes that are no UTF-8 replaced');
  assert.ok(!names.includes('Dee') && !names.includes('   '));
  const bob = rows.find((r) => r[2] === 'Bob');
  assert.equal(bob.length, 8);
  assert.deepEqual(bob.slice(3), ['1', '3', '', 'C', 'A']);
  assert.match(bob[0], /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
  assert.equal(bob[1], examId((await get(base, 'exam.php')).text));
  assert.deepEqual(rows.find((r) => r[2] === 'x'.repeat(200)).slice(3), ['1', '3', '', '', 'ABD']);
  assert.deepEqual(phpProblems(server.log()), []);
});

test('the scores view needs the password, the token of its form and escapes what it shows', async () => {
  const base = server.url;
  const session = await scoresForm(base, 'exam.php');
  assert.match(session.form, /<input type="password" name="exam_password"/);
  assert.doesNotMatch(session.form, /<table/);
  assert.match(session.cookie, /^examora_token=[0-9a-f]{32}$/);

  // without the token, or with another browser's, nothing is checked
  for (const headers of [{}, { cookie: 'examora_token=0123456789abcdef0123456789abcdef' }]) {
    const page = text(await post(base, 'exam.php', [['exam_mode', 'scores'], ['exam_token', session.token],
      ['exam_password', 'secret']], headers));
    assert.match(page, /This form has expired\./);
    assert.doesNotMatch(page, /<table/);
  }
  for (const wrong of ['Secret', '  ', '']) {
    const page = text(await askScores(base, 'exam.php', wrong, { session }));
    assert.match(page, /The password is not correct\./);
    assert.doesNotMatch(page, /<table|Ann Lee/);
  }
  const source = fs.readFileSync(path.join(site, 'exam.php'), 'utf8');
  const hash = source.match(/\$password = '(\$2b\$10\$[./A-Za-z0-9]{53})';/);
  assert.ok(hash, 'the password only as its bcrypt hash');
  assert.doesNotMatch(source, /secret/);
  assert.match(text(await askScores(base, 'exam.php', hash[1], { session })), /The password is not correct\./);

  const page = text(await askScores(base, 'exam.php', ' secret ', { session }));
  assert.ok(page.includes(`<td>${hostileShown}</td><td>3</td><td>3</td>`));
  assert.ok(page.includes('<td>Eve&quot;,&quot;3&quot;,&quot;3&quot;\r\n&quot;x&quot;,&quot;y</td><td>0</td><td>3</td>'));
  assert.doesNotMatch(page, /<script>/);
  assert.match(page, /<td>Bob<\/td><td>1<\/td><td>3<\/td><td>33\.3%<\/td><td>1: {3}2: C {2}3: A<\/td>/);
  assert.match(page, /Results: \d+\. {2}Average score: \d+\.\d%\./);
});

test('the results file guards every field a spreadsheet would run as a formula', async () => {
  const base = server.url;
  // A name loses the blanks, tabs and line breaks around it, as the Active Server Page's engine
  // trims it; a tab or a carriage return after an apostrophe is still guarded.
  const names = ['=1+1', '+SUM(A1)', '-2', '@cmd', '\tTab\r\n', "'\tTab", "'\rReturn", "'=quoted", "''+twice",
    "'plain", 'plain-'];
  for (const name of names) assert.match(await submit(base, 'burst.php', name, 'A', 'C', 'ABD'), /3 of 3/);
  const rows = await downloadedRows(base, 'burst.php');
  const written = rows.map((r) => r[2]);
  assert.deepEqual(written.slice(-names.length), ["'=1+1", "'+SUM(A1)", "'-2", "'@cmd", 'Tab', "''\tTab",
    "''\rReturn", "''=quoted", "'''+twice", "'plain", 'plain-']);
  const page = text(await askScores(base, 'burst.php', 'secret'));
  for (const name of ['=1+1', '-2', '@cmd', "'=quoted"]) {
    assert.ok(page.includes(`<td>${name.replace(/'/g, '&#039;')}</td><td>3</td>`), `listed as typed: ${name}`);
  }
});

test('a hundred submissions sent at once are each recorded once', async () => {
  const base = server.url;
  const before = (await downloadedRows(base, 'burst.php')).length;
  const id = examId((await get(base, 'burst.php')).text);
  const pages = await Promise.all(Array.from({ length: 100 }, (_, k) => post(base, 'burst.php', [
    ['exam_mode', 'grade'], ['exam_id', id], ['exam_name', `Student ${k}`], ['q0', 'A'], ['q1', 'C'],
    ['q2_A', 'A'], ['q2_B', 'B'], ['q2_D', 'D']])));
  for (const page of pages) {
    assert.equal(page.status, 200);
    assert.match(text(page), /Your score: 3 of 3 correct \(100\.0%\)\./);
    assert.doesNotMatch(text(page), /could not be recorded/);
  }
  const rows = await downloadedRows(base, 'burst.php');
  assert.equal(rows.length, before + 100);
  const names = rows.map((r) => r[2]).filter((n) => n.startsWith('Student '));
  assert.deepEqual(names.sort(), Array.from({ length: 100 }, (_, k) => `Student ${k}`).sort());
  assert.deepEqual(phpProblems(server.log()), []);
});

test('the sixth wrong password is refused without a check, across both workers', async () => {
  const base = server.url;
  const attempts = await Promise.all(Array.from({ length: 5 }, () => askScores(base, 'lock.php', 'wrong')));
  for (const page of attempts) assert.match(text(page), /The password is not correct\./);
  // the right password now: were it checked, the scores would show
  for (let k = 0; k < 4; k++) {
    const page = text(await askScores(base, 'lock.php', 'secret'));
    assert.match(page, /Too many wrong passwords\. {2}Please wait five minutes before you try again\./);
    assert.doesNotMatch(page, /No results have been recorded/);
  }
  // side by side, the count still allows no more than five guesses
  const burst = await Promise.all(Array.from({ length: 6 }, () => askScores(base, 'lock.php', 'wrong')));
  for (const page of burst) assert.match(text(page), /Too many wrong passwords/);
  // another page's count is its own
  assert.match(text(await askScores(base, 'exam.php', 'secret')), /<table/);
});

test('mail goes to the page\'s own recipient, and nothing a student typed reaches a header', async () => {
  const base = server.url;
  const before = mail.messages().length;
  const page = await submit(base, 'mail.php', `${hostileName}\r\nBcc: victim@example.org`, 'A', 'C', 'ABD',
    [['email_to', 'evil@example.org'], ['email', 'yes']]);
  assert.match(page, /Your score: 3 of 3/);
  assert.match(await submit(base, 'exam.php', 'No Mail', 'A', 'C', 'ABD'), /3 of 3/);
  const messages = mail.messages();
  assert.equal(messages.length, before + 1);
  const message = messages.at(-1).replace(/\r\n/g, '\n');
  const [head, ...rest] = message.split('\n\n');
  const body = rest.join('\n\n');
  assert.match(head, /^To: teacher@example\.com$/m);
  assert.match(head, /^From: teacher@example\.com$/m);
  assert.match(head, /^Subject: Exam result: Science Quiz \(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\)$/m);
  assert.match(head, /^Content-Type: text\/plain; charset=UTF-8$/m);
  assert.doesNotMatch(head, /Ann|Lee|victim|evil|Bcc/);
  assert.ok(body.includes(`Student: ${hostileName.replace(/\r\n/g, '\n')}\nBcc: victim@example.org`));
  assert.match(body, /Score: 3 of 3/);
  assert.match(body, /3: ABD/);
});

test('the results live outside the web site, which serves none of them', async () => {
  const outside = path.join(top, 'examora-data');
  const files = fs.readdirSync(outside);
  assert.ok(files.includes('exam.php.results.sqlite'), files.join(', '));
  assert.deepEqual(fs.readdirSync(site).sort(), ["burst.php", "exam.php", "it's.php", "lock.php", "mail.php", "many.php"]);
  for (const address of ['/../examora-data/exam.php.results.sqlite', '/examora-data/exam.php.results.sqlite',
    '/%2e%2e/examora-data/exam.php.results.sqlite']) {
    const response = await fetch(server.url + address);
    const body = Buffer.from(await response.arrayBuffer());
    assert.ok(!body.includes('SQLite format'), address);
  }
});

test('a page written from a bank of hostile texts runs and shows them', async () => {
  execFileSync('php', ['-l', path.join(site, "it's.php")], { stdio: 'pipe' });
  const page = (await get(server.url, "it's.php")).text;
  assert.ok(page.includes(`<h1>Title ' \\' \\ " ?> <?php $x {$x} %> </script> \0   next line \\</h1>`), page.slice(0, 400));
  assert.ok(page.includes(`<b>1.</b> Question ' \\' \\ " ?> <?php $x {$x} %> </script> \0   next line \\</p>`));
  assert.ok(page.includes(`B. Response B ' \\' \\ " ?> <?php $x {$x} %> </script> \0   next line \\</label>`));
  assert.ok(page.includes('action="it&#039;s.php"'));
  const graded = await submit(server.url, "it's.php", 'Hal', 'A', 'A', 'A');
  assert.match(graded, /Your score: 3 of 3 correct \(100\.0%\)\./);
  const many = await get(server.url, 'many.php');
  assert.equal(many.text.split('<div class="examora-question">').length - 1, 120);
  const fields = [['exam_mode', 'grade'], ['exam_id', examId(many.text)], ['exam_name', 'Max']];
  for (let i = 0; i < 120; i++) fields.push([`q${i}`, i === 119 ? 'B' : 'A']);
  const manyGraded = text(await post(server.url, 'many.php', fields));
  assert.match(manyGraded, /Your score: 119 of 120 correct \(99\.2%\)\./);
  assert.match(manyGraded, /Questions answered incorrectly: 120<\/p>/);
  assert.deepEqual(phpProblems(server.log()), []);
});

test('inside the web site the page keeps results only behind its .htaccess, on a server that reads it', async () => {
  // PHP's own server reads no .htaccess: with nothing allowed outside the web site, the page
  // keeps nothing and says so.
  const closed = path.join(top, 'closed');
  fs.mkdirSync(closed);
  fs.copyFileSync(path.join(site, 'exam.php'), path.join(closed, 'exam.php'));
  const phpOnly = await startPhpServer({ root: closed, workers: 1, settings: { open_basedir: closed } });
  try {
    const page = await submit(phpOnly.url, 'exam.php', 'Ann Lee', 'A', 'C', 'ABD');
    assert.match(page, /Your score: 3 of 3/);
    assert.match(page, /Your result could not be recorded on the server\./);
    assert.deepEqual(fs.readdirSync(closed), ['exam.php']);
  } finally {
    await phpOnly.stop();
  }

  assert.ok(apacheAvailable(), 'scripts/setup.sh installs apache2-bin and libapache2-mod-php8.2');
  const root = path.join(top, 'apache', 'www');
  fs.mkdirSync(root, { recursive: true });
  fs.chmodSync(path.dirname(root), 0o755);
  fs.chmodSync(root, 0o777);
  fs.copyFileSync(path.join(site, 'exam.php'), path.join(root, 'exam.php'));
  const apache = await startApache({ folder: path.join(top, 'apache', 'conf'), root, sendmail: mail.script });
  try {
    const page = await submit(apache.url, 'exam.php', 'Ann Lee', 'A', 'C', 'ABD');
    assert.match(page, /Your score: 3 of 3 correct \(100\.0%\)\./);
    assert.doesNotMatch(page, /could not be recorded/);
    const inside = path.join(root, 'examora-data');
    assert.ok(fs.existsSync(path.join(inside, '.htaccess')));
    assert.ok(fs.existsSync(path.join(inside, 'exam.php.results.sqlite')));
    assert.ok(!fs.existsSync(path.join(top, 'apache', 'examora-data')));
    for (const address of ['/examora-data/exam.php.results.sqlite', '/examora-data/', '/examora-data/.htaccess',
      '/examora-data/exam.php.results.sqlite-wal']) {
      const response = await fetch(apache.url + address);
      assert.equal(response.status, 403, address);
    }
    const scores = text(await askScores(apache.url, 'exam.php', 'secret'));
    assert.match(scores, /<td>Ann Lee<\/td><td>3<\/td><td>3<\/td><td>100\.0%<\/td>/);
    assert.deepEqual(phpProblems(apache.log()), []);
  } finally {
    await apache.stop();
  }
});
