// The practice quiz that the exam generator wizard makes, in headless Chromium: the page written
// when the author drives the wizard's controls (EXAMORA_WIZARD_PAGES names the helper that does
// it into a fresh folder) shows what was typed and chosen and grades itself.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { answer, closeChromium, congratulations, grade, launchChromium, openPage } from './chromium.mjs';

const maker = process.env.EXAMORA_WIZARD_PAGES;
let pages;
let chromiumRun;

before(async () => {
  assert.ok(maker, 'EXAMORA_WIZARD_PAGES must name the page writer');
  pages = fs.mkdtempSync(path.join(os.tmpdir(), 'examora-wizard-'));
  execFileSync(maker, [pages], { stdio: 'inherit' });
  chromiumRun = await launchChromium();
});

after(async () => {
  await closeChromium(chromiumRun);
  if (pages) fs.rmSync(pages, { recursive: true, force: true });
});

const open = () => openPage(chromiumRun.browser, path.join(pages, 'wizard.htm'));

test('the page shows the title, the instructions and the chosen questions in order', async () => {
  const { page } = await open();
  assert.equal(await page.title(), 'Wizard Quiz');
  const text = await page.evaluate(() => document.body.innerText);
  assert.ok(text.includes('Wizard Quiz'));
  assert.ok(text.includes('Answer each question, then grade the exam.'));
  const shown = ['The sun is a star.', 'Which is a primary colour of light?', 'Which are mammals?',
    '2 + 2 = ?'].map((question) => text.indexOf(question));
  assert.ok(shown.every((at, i) => at >= 0 && (i === 0 || at > shown[i - 1])), `order ${shown}`);
  assert.ok(!text.includes('Left out'), 'only the marked questions of the chosen category');
  await page.close();
});

test('the page grades the answers', async () => {
  const { page, alerts } = await open();
  await answer(page, { 1: 'A', 2: 'B', 3: 'AC', 4: 'B' });
  assert.equal(await grade(page, alerts), congratulations);
  await page.click('input[value="Reset Answers"]');
  await answer(page, { 1: 'B', 2: 'B', 3: 'A', 4: 'B' });
  assert.equal(await grade(page, alerts), 'You Missed Question(s) 1, 3,  ');
  await page.close();
});
