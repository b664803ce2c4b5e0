// The practice quiz page at work in headless Chromium: grading, clearing, the answer index and
// the text it shows. The pages come from the generator itself (EXAMORA_PRACTICE_PAGES names
// the helper that writes them into a fresh folder).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  answer, closeChromium, congratulations, grade, launchChromium, openPage, option,
} from './chromium.mjs';

const maker = process.env.EXAMORA_PRACTICE_PAGES;
let pages;
let chromiumRun;
let browser;

before(async () => {
  assert.ok(maker, 'EXAMORA_PRACTICE_PAGES must name the page writer');
  pages = fs.mkdtempSync(path.join(os.tmpdir(), 'examora-pages-'));
  execFileSync(maker, [pages], { stdio: 'inherit' });
  chromiumRun = await launchChromium();
  browser = chromiumRun.browser;
});

after(async () => {
  await closeChromium(chromiumRun);
  if (pages) fs.rmSync(pages, { recursive: true, force: true });
});

// Opens a generated page; every alert it raises is recorded and dismissed with OK.
function open(name) {
  return openPage(browser, path.join(pages, name));
}

const allCorrect = { 1: 'A', 2: 'B', 3: 'AC', 4: 'B' };

test('answering every question correctly congratulates', async () => {
  const { page, alerts } = await open('quiz.htm');
  await answer(page, allCorrect);
  assert.equal(await grade(page, alerts), congratulations);
  assert.equal(await page.evaluate(() => window.status),
    'Congratulations! All Questions Answered Correctly!!');
  assert.equal(alerts.length, 1);
  await page.close();
});

test('missed questions are named with their comma and one more blank', async () => {
  const { page, alerts } = await open('quiz.htm');
  await answer(page, { 1: 'A', 2: 'A', 3: 'A', 4: 'B' });
  assert.equal(await grade(page, alerts), 'You Missed Question(s) 2, 3,  ');
  assert.equal(await page.evaluate(() => window.status), 'You Missed Question(s) 2, 3,  ');
  await page.close();
});

test('an unanswered question counts as missed', async () => {
  const { page, alerts } = await open('quiz.htm');
  await answer(page, { 1: 'A', 2: 'B', 3: 'AC' });
  assert.equal(await grade(page, alerts), 'You Missed Question(s) 4,  ');
  await page.close();
});

test('a multiple answer box ticked and cleared again counts as cleared', async () => {
  const { page, alerts } = await open('quiz.htm');
  await answer(page, { 1: 'A', 2: 'B', 3: 'ABCD', 4: 'B' });
  await option(page, 3, 'B').click();
  await option(page, 3, 'D').click();
  assert.equal(await option(page, 3, 'B').isChecked(), false);
  assert.deepEqual(await page.evaluate(() => [aa3a, aa3b, aa3c, aa3d, aa3e]), ['A', '', 'C', '', '']);
  assert.equal(await grade(page, alerts), congratulations);

  // clearing a correct box makes the question wrong again
  await option(page, 3, 'C').click();
  assert.equal(await grade(page, alerts), 'You Missed Question(s) 3,  ');
  await page.close();
});

test('Reset clears the form and every variable', async () => {
  const { page, alerts } = await open('quiz.htm');
  await answer(page, allCorrect);
  assert.equal(await grade(page, alerts), congratulations);
  await page.click('input[value="Reset Answers"]');
  assert.equal(await page.locator('input:checked').count(), 0);
  assert.deepEqual(await page.evaluate(() => ({
    chosen: [aa1, aa2, aa3, aa4],
    boxes: [aa3a, aa3b, aa3c, aa3d, aa3e],
    status: window.status,
  })), { chosen: ['N', 'N', 'N', 'N'], boxes: ['', '', '', '', ''], status: ' ' });
  assert.equal(await grade(page, alerts), 'You Missed Question(s) 1, 2, 3, 4,  ');
  await page.close();
});

// The letters ticked for question n, in order A to E, as the page shows them.
async function ticked(page, n) {
  let letters = '';
  for (const letter of 'ABCDE') {
    const control = option(page, n, letter);
    if (await control.count() && await control.isChecked()) letters += letter;
  }
  return letters;
}

// The alert that grading the controls as they stand must give.
async function gradeOfTicks(page, correct) {
  let missed = '';
  for (const [n, letters] of Object.entries(correct)) {
    if (await ticked(page, n) !== letters) missed += `${n}, `;
  }
  return missed ? `You Missed Question(s) ${missed} ` : congratulations;
}

// Follows a link to another page and comes back with Back, to a document loaded afresh (not one
// kept whole in a cache), into which the browser may put back the controls' state.
async function leaveAndComeBack(page) {
  await page.evaluate(() => { window.examoraLeft = true; });
  await page.goto(pathToFileURL(path.join(pages, 'unicode.htm')).href);
  await page.goBack();
  assert.equal(await page.evaluate(() => performance.getEntriesByType('navigation')[0].type),
    'back_forward');
  assert.equal(await page.evaluate(() => typeof window.examoraLeft), 'undefined');
}

test('after leaving the page and coming back with Back, the ticks shown are graded', async () => {
  const { page, alerts } = await open('quiz.htm');
  await answer(page, allCorrect);
  await leaveAndComeBack(page);
  assert.equal(await grade(page, alerts), await gradeOfTicks(page, allCorrect));

  // answering on the page after Back is graded as shown too
  await option(page, 1, 'B').click();
  await option(page, 2, 'B').click();
  await option(page, 3, 'C').click();
  assert.equal(await grade(page, alerts), await gradeOfTicks(page, allCorrect));
  await page.close();
});

test('a multiple answer question with nothing correct is right when nothing is ticked', async () => {
  const { page, alerts } = await open('none.htm');
  assert.equal(await grade(page, alerts), congratulations);
  await option(page, 1, 'B').click();
  assert.equal(await grade(page, alerts), 'You Missed Question(s) 1,  ');
  await option(page, 1, 'B').click();
  assert.equal(await ticked(page, 1), '');
  assert.equal(await grade(page, alerts), congratulations);

  // ticked, left and come back to: graded as shown
  await option(page, 1, 'D').click();
  await leaveAndComeBack(page);
  assert.equal(await grade(page, alerts), await gradeOfTicks(page, { 1: '' }));
  await page.close();
});

// How far an anchor's box lies below the top of the window.
function topOf(page, name) {
  return page.evaluate((n) => document.getElementsByName(n)[0].getBoundingClientRect().top, name);
}

test('an index link reaches its answer block and BACK returns to the index', async () => {
  const { page } = await open('quiz.htm');
  await page.click('a[href="#m2"]');
  await page.waitForFunction(() => location.hash === '#m2');
  assert.ok(Math.abs(await topOf(page, 'm2')) < 2, 'answer block 2 at the top of the window');
  assert.ok(await page.evaluate(() => window.scrollY) > 0);
  const block = page.locator('p', { hasText: 'Answer: (B) Red' });
  assert.ok(await block.isVisible());
  const box = await block.boundingBox();
  assert.ok(box.y >= 0 && box.y < page.viewportSize().height, 'answer of question 2 in view');

  await page.locator('a[href="#links"]').nth(1).click(); // the BACK link of block 2
  await page.waitForFunction(() => location.hash === '#links');
  assert.ok(Math.abs(await topOf(page, 'links')) < 2, 'index at the top of the window');
  assert.ok(await page.locator('a[href="#m2"]').isVisible());
  await page.close();
});

test('question 101 of 120 is graded on its own', async () => {
  const { page, alerts } = await open('long.htm');
  const choices = {};
  for (let n = 1; n <= 120; n++) choices[n] = n === 101 ? 'B' : 'A';
  await answer(page, choices);
  assert.equal(await option(page, 100, 'A').isChecked(), true, 'question 100 keeps its choice');
  assert.equal(await option(page, 101, 'B').isChecked(), true);
  assert.equal(await grade(page, alerts), 'You Missed Question(s) 101,  ');

  await option(page, 101, 'A').click();
  assert.equal(await grade(page, alerts), congratulations);

  await page.click('a[href="#m101"]');
  await page.waitForFunction(() => location.hash === '#m101');
  assert.ok(Math.abs(await topOf(page, 'm101')) < 2);
  await page.close();
});

test('é, ß, Ω and 中 are shown as typed', async () => {
  // UTF-8 with a byte-order mark: the mark settles the encoding, whatever a browser would guess
  const bytes = fs.readFileSync(path.join(pages, 'unicode.htm'));
  assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
  const { page } = await open('unicode.htm');
  assert.equal(await page.evaluate(() => document.characterSet), 'UTF-8');
  assert.equal(await page.title(), 'Prüfung Ω 中');
  const text = await page.evaluate(() => document.body.innerText);
  for (const typed of ['Prüfung Ω 中', 'Crème brûlée, Straße, Ω and 中文: is é a letter?',
    'A) Oui, é', 'B) Nein, ß', 'é ß Ω 中 are all letters.']) {
    assert.ok(text.includes(typed), `page shows "${typed}"`);
  }
  await page.close();
});
