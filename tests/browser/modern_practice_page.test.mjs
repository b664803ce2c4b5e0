// The practice page for phones and screen readers in headless Chromium: its layout on a phone and
// on a desktop, what axe-core finds at the WCAG 2.1 AA level, grading of every type on the page,
// the keyboard, Back and reload, and a source that holds no correct letter. The browser's
// crypto.subtle is taken away from every page, as on a page opened over plain http. The pages
// come from the generator itself (EXAMORA_PRACTICE_PAGES names the helper that writes them).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { closeChromium, launchChromium } from './chromium.mjs';

const require = createRequire(import.meta.url);
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const maker = process.env.EXAMORA_PRACTICE_PAGES;
let pages;
let chromiumRun;
let browser;

before(async () => {
  assert.ok(maker, 'EXAMORA_PRACTICE_PAGES must name the page writer');
  pages = fs.mkdtempSync(path.join(os.tmpdir(), 'examora-modern-'));
  execFileSync(maker, [pages], { stdio: 'inherit' });
  chromiumRun = await launchChromium();
  browser = chromiumRun.browser;
  await browser.addInitScript(() => {
    Object.defineProperty(Crypto.prototype, 'subtle', { get: () => undefined, configurable: true });
  });
});

after(async () => {
  await closeChromium(chromiumRun);
  if (pages) fs.rmSync(pages, { recursive: true, force: true });
});

function pageFile(name) {
  return path.join(pages, name);
}

// Opens a generated page at the given width; `requests` records every address it asks for.
async function open(name, width = 390) {
  const page = await browser.newPage();
  await page.setViewportSize({ width, height: 800 });
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const dialogs = [];
  page.on('dialog', async (dialog) => {
    dialogs.push(dialog.message());
    await dialog.dismiss();
  });
  await page.goto(pathToFileURL(pageFile(name)).href);
  return { page, requests, dialogs };
}

// Ticks or chooses the letters given for each question number, e.g. { 1: 'A', 3: 'AC' }.
async function answer(page, choices) {
  for (const [n, letters] of Object.entries(choices)) {
    for (const letter of letters) await page.check(`#q${n}${letter.toLowerCase()}`);
  }
}

async function check(page) {
  await page.click('button[type="submit"]');
  return page.locator('#result .score').textContent();
}

// The mark shown in each question, in order ('' where none is shown).
function marks(page) {
  return page.$$eval('fieldset.question', (questions) =>
    questions.map((q) => {
      const mark = q.querySelector('.mark');
      return mark.hidden ? '' : mark.textContent;
    }));
}

const allRight = { 1: 'A', 2: 'B', 3: 'AC', 4: 'B', 5: 'C' };

test('the page holds no correct letter and asks for nothing outside it', async () => {
  const source = fs.readFileSync(pageFile('modern_quiz.htm'), 'utf8');
  // The option buttons' own letters are the only letters in quotes, and every offered letter
  // has one, so they tell nothing.
  const withoutOptions = source.replace(/ value="[A-E]"/g, '');
  assert.doesNotMatch(withoutOptions, /["'][A-E]{1,5}["']/);
  assert.doesNotMatch(source, /answer\d*\s*=/);
  for (const [n, letters] of [[1, 'A'], [2, 'B'], [3, 'AC'], [4, 'B'], [5, 'C']]) {
    assert.match(source, new RegExp(`id="q${n}" data-number="${n}" data-kind="\\w+" data-key="[0-9a-f]{64}"`));
    assert.doesNotMatch(source, new RegExp(`data-key="${letters}"`));
  }
  assert.doesNotMatch(source, /\b(src|href)\s*=|url\(|@import/i);
  const { page, requests } = await open('modern_quiz.htm');
  await answer(page, allRight);
  await check(page);
  assert.deepEqual(requests, [pathToFileURL(pageFile('modern_quiz.htm')).href]);
  assert.equal(await page.evaluate(() => window.crypto.subtle), undefined);
  assert.equal(await page.getAttribute('html', 'lang'), 'en');
  assert.match(await page.getAttribute('meta[name="viewport"]', 'content'), /width=device-width/);
  await page.close();
});

test('the page\'s own SHA-256 gives the known digests', async () => {
  const { page } = await open('modern_quiz.htm');
  const digests = await page.evaluate(() => [
    '', 'abc', 'abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq', 'a'.repeat(55),
    'a'.repeat(56), 'a'.repeat(64), 'a'.repeat(1000), 'é',
  ].map((text) => window.examoraSha256(text)));
  assert.deepEqual(digests, [
    'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855',
    'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad',
    '248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1',
    '9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318',
    'b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a',
    'ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb',
    '41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3',
    '4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c',
  ]);
  await page.close();
});

test('every type is graded on the page, each question marked in place', async () => {
  const { page, dialogs } = await open('modern_quiz.htm');
  assert.equal(await page.isVisible('#result'), false);
  assert.deepEqual(await marks(page), ['', '', '', '', '']);
  await answer(page, allRight);
  assert.equal(await check(page), '5 of 5, 100 %');
  assert.deepEqual(await marks(page), ['Right', 'Right', 'Right', 'Right', 'Right']);
  assert.equal(await page.isVisible('#q5 .explanation'), true);
  assert.equal(await page.textContent('#q5 .explanation'), 'Jupiter is the largest planet of the solar system.');
  assert.deepEqual(dialogs, []);

  await page.click('#again');
  assert.equal(await page.isVisible('#result'), false);
  assert.equal(await page.isVisible('#q5 .explanation'), false);
  assert.equal(await page.locator('input:checked').count(), 0);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'q1a');

  // True/False wrong, Multiple Answer one box short, Multiple Choice left out, the unknown type
  // right in spite of its answer's lower case.
  await answer(page, { 1: 'B', 2: 'B', 3: 'A', 5: 'C' });
  assert.equal(await check(page), '2 of 5, 40 %');
  assert.deepEqual(await marks(page), ['Wrong', 'Right', 'Wrong', 'Wrong', 'Right']);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'result');

  await page.click('#again');
  await answer(page, { 1: 'A', 2: 'B', 3: 'ABC', 4: 'B', 5: 'A' });
  assert.equal(await check(page), '3 of 5, 60 %');
  assert.deepEqual(await marks(page), ['Right', 'Right', 'Wrong', 'Right', 'Wrong']);
  await page.close();
});

test('a Multiple Answer question without a correct response is right with no box ticked', async () => {
  const { page } = await open('modern_none.htm');
  assert.equal(await check(page), '1 of 1, 100 %');
  await page.click('#again');
  await answer(page, { 1: 'B' });
  assert.equal(await check(page), '0 of 1, 0 %');
  assert.deepEqual(await marks(page), ['Wrong']);
  await page.close();
});

test('more than a hundred questions are graded each on its own', async () => {
  const { page } = await open('modern_long.htm', 1280);
  const all = {};
  for (let n = 1; n <= 119; n++) all[n] = 'A';
  all[120] = 'B';
  await answer(page, all);
  assert.equal(await check(page), '119 of 120, 99 %');
  assert.equal((await marks(page))[119], 'Wrong');
  await page.close();
});

test('a grade never outlives the answers it was given: a change, Back and reload', async () => {
  const { page } = await open('modern_quiz.htm');
  await answer(page, allRight);
  assert.equal(await check(page), '5 of 5, 100 %');
  await page.check('#q1b');
  assert.equal(await page.isVisible('#result'), false);
  assert.deepEqual(await marks(page), ['', '', '', '', '']);

  await answer(page, { 1: 'A' });
  assert.equal(await check(page), '5 of 5, 100 %');
  await page.goto(pathToFileURL(pageFile('modern_none.htm')).href);
  await page.goBack();
  await page.waitForSelector('#quiz');
  // Back shows the page afresh: no grade and no tick.
  assert.equal(await page.isVisible('#result'), false);
  assert.deepEqual(await marks(page), ['', '', '', '', '']);
  assert.equal(await page.locator('input:checked').count(), 0);
  assert.equal(await check(page), '0 of 5, 0 %');

  await answer(page, allRight);
  assert.equal(await check(page), '5 of 5, 100 %');
  await page.reload();
  await page.waitForSelector('#quiz');
  assert.equal(await page.isVisible('#result'), false);
  assert.deepEqual(await marks(page), ['', '', '', '', '']);
  await page.close();
});

test('the keyboard alone answers, checks and tries again, with the focus always shown', async () => {
  const { page } = await open('modern_quiz.htm');
  const focusShown = () => page.evaluate(() => {
    const style = getComputedStyle(document.activeElement);
    return style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;
  });
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'q1a');
  assert.ok(await focusShown());
  await page.keyboard.press('Space'); // True
  await page.keyboard.press('Tab');
  await page.keyboard.press('ArrowDown'); // B of question 2
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'q3a');
  await page.keyboard.press('Space');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Space'); // C of question 3
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.press('ArrowDown'); // B of question 4
  await page.keyboard.press('Tab');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown'); // C of question 5
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Check answers');
  assert.ok(await focusShown());
  await page.keyboard.press('Enter');
  assert.equal(await page.textContent('#result .score'), '5 of 5, 100 %');
  assert.ok(await focusShown());
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
  await page.keyboard.press('Enter');
  assert.equal(await page.locator('input:checked').count(), 0);
  assert.equal(await page.isVisible('#result'), false);
  await page.close();
});

// axe-core's findings at the WCAG 2.0 and 2.1 A and AA levels, as "rule: target" lines.
async function axeViolations(page) {
  await page.evaluate(axeSource);
  const results = await page.evaluate(() => window.axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
  }));
  return results.violations.flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}`));
}

// Whether the page scrolls sideways, and any text set smaller than 16 pixels.
function layoutProblems(page) {
  return page.evaluate(() => {
    const problems = [];
    const root = document.documentElement;
    if (root.scrollWidth > root.clientWidth) problems.push(`scrolls sideways: ${root.scrollWidth} > ${root.clientWidth}`);
    for (const element of document.body.querySelectorAll('*')) {
      const hasText = Array.from(element.childNodes).some((n) => n.nodeType === 3 && n.textContent.trim());
      if (!hasText || !element.getClientRects().length) continue;
      const size = parseFloat(getComputedStyle(element).fontSize);
      if (size < 16) problems.push(`${element.tagName} "${element.textContent.trim().slice(0, 20)}" at ${size}px`);
      const box = element.getBoundingClientRect();
      if (box.right > root.clientWidth + 0.5) problems.push(`${element.tagName} reaches ${box.right}px`);
    }
    return problems;
  });
}

for (const width of [320, 390, 1280]) {
  test(`at ${width} pixels: one column without sideways scrolling, large text, no WCAG 2.1 AA violation`, async () => {
    for (const name of ['modern_quiz.htm', 'modern_unicode.htm']) {
      const { page } = await open(name, width);
      assert.deepEqual(await layoutProblems(page), [], `${name} before grading`);
      assert.deepEqual(await axeViolations(page), [], `${name} before grading`);
      await answer(page, { 1: 'A' });
      await check(page);
      assert.deepEqual(await layoutProblems(page), [], `${name} graded`);
      assert.deepEqual(await axeViolations(page), [], `${name} graded`);
      await page.close();
    }
  });
}

test('printed, the page leaves out its buttons and keeps every question', async () => {
  const { page } = await open('modern_quiz.htm', 1280);
  await page.emulateMedia({ media: 'print' });
  assert.equal(await page.isVisible('.actions'), false);
  assert.equal(await page.locator('fieldset.question:visible').count(), 5);
  const pdf = await page.pdf();
  assert.ok(pdf.length > 1000);
  await page.close();
});
