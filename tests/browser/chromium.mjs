// Debian's Chromium, headless, for the page tests, and the steps a student takes on a practice
// quiz page: open it, answer, grade.
import { execSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

export const congratulations = 'Congratulations!  All Questions Answered Correctly!!';

// A browser with a fresh profile of its own; close it with closeChromium.
export async function launchChromium() {
  const executablePath = execSync('command -v chromium', { shell: '/bin/sh' }).toString().trim();
  // Without the back-forward cache, Back loads the page afresh and the browser puts back the
  // ticks it remembers: the case where the page's script starts again and the controls do not.
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-back-forward-cache'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'examora-chromium-'));
  const browser = await chromium.launchPersistentContext(profile, { executablePath, headless: true, args });
  return { browser, profile };
}

export async function closeChromium(chromiumRun) {
  await chromiumRun?.browser?.close();
  if (chromiumRun?.profile) fs.rmSync(chromiumRun.profile, { recursive: true, force: true });
}

// Opens a page file; every alert it raises is recorded and dismissed with OK.
export async function openPage(browser, file) {
  const page = await browser.newPage();
  const alerts = [];
  page.on('dialog', async (dialog) => {
    alerts.push(dialog.message());
    await dialog.accept();
  });
  await page.goto(pathToFileURL(file).href);
  return { page, alerts };
}

// The option button or check box of response `letter` of question n.
export function option(page, n, letter) {
  return page.locator(`input[name="q${n}"][onclick*='"${letter}"']`);
}

// Clicks the responses given for each question number, e.g. { 1: 'A', 3: 'AC' }.
export async function answer(page, choices) {
  for (const [n, letters] of Object.entries(choices)) {
    for (const letter of letters) await option(page, n, letter).click();
  }
}

// Presses "Grade Examination" and returns the alert it shows.
export async function grade(page, alerts) {
  const shown = page.waitForEvent('dialog');
  await page.click('input[value="Grade Examination"]');
  await shown;
  await page.waitForFunction(() => true); // the page runs on once the alert is dismissed
  return alerts.at(-1);
}
