// Grades the practice page in the browser. Each question's fieldset carries the SHA-256 of the
// page's salt, its number and its correct letters; the letters the student chose are hashed the
// same way and compared, so the page never holds the answers as letters. The hash is computed
// here rather than by crypto.subtle, which browsers withhold from pages opened over plain http.
(function () {
  'use strict';

  const K = new Uint32Array([
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
  ]);

  function rotr(x, n) {
    return (x >>> n) | (x << (32 - n));
  }

  // SHA-256 of the UTF-8 bytes of a text, as 64 lower-case hex digits.
  function sha256(text) {
    const bytes = new TextEncoder().encode(text);
    const blocks = new Uint8Array(Math.ceil((bytes.length + 9) / 64) * 64);
    blocks.set(bytes);
    blocks[bytes.length] = 0x80;
    const view = new DataView(blocks.buffer);
    const bits = bytes.length * 8;
    view.setUint32(blocks.length - 8, Math.floor(bits / 0x100000000));
    view.setUint32(blocks.length - 4, bits >>> 0);
    const h = new Uint32Array([
      0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
    ]);
    const w = new Uint32Array(64);
    for (let offset = 0; offset < blocks.length; offset += 64) {
      for (let t = 0; t < 16; t++) w[t] = view.getUint32(offset + 4 * t);
      for (let t = 16; t < 64; t++) {
        const s0 = rotr(w[t - 15], 7) ^ rotr(w[t - 15], 18) ^ (w[t - 15] >>> 3);
        const s1 = rotr(w[t - 2], 17) ^ rotr(w[t - 2], 19) ^ (w[t - 2] >>> 10);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
      }
      let [a, b, c, d, e, f, g, hh] = h;
      for (let t = 0; t < 64; t++) {
        const s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
        const ch = (e & f) ^ (~e & g);
        const t1 = (hh + s1 + ch + K[t] + w[t]) >>> 0;
        const s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
        const maj = (a & b) ^ (a & c) ^ (b & c);
        const t2 = (s0 + maj) >>> 0;
        hh = g;
        g = f;
        f = e;
        e = (d + t1) >>> 0;
        d = c;
        c = b;
        b = a;
        a = (t1 + t2) >>> 0;
      }
      h[0] += a;
      h[1] += b;
      h[2] += c;
      h[3] += d;
      h[4] += e;
      h[5] += f;
      h[6] += g;
      h[7] += hh;
    }
    return Array.from(h, (x) => x.toString(16).padStart(8, '0')).join('');
  }
  window.examoraSha256 = sha256;

  const form = document.getElementById('quiz');
  const result = document.getElementById('result');
  const again = document.getElementById('again');
  const questions = Array.from(form.querySelectorAll('fieldset.question'));
  let graded = false;

  // The letters chosen for a question, in the order A to E.
  function chosen(question) {
    return Array.from(question.querySelectorAll('input:checked'), (input) => input.value).join('');
  }

  // Right when exactly the correct letters are chosen: for a Multiple Answer question without a
  // correct response, when none is; a single-choice question left unanswered is never right.
  function isRight(question) {
    const letters = chosen(question);
    if (letters === '' && question.dataset.kind !== 'multiple') return false;
    const text = form.dataset.salt + ':' + question.dataset.number + ':' + letters;
    return sha256(text) === question.dataset.key;
  }

  function clearGrade() {
    graded = false;
    result.textContent = '';
    result.hidden = true;
    again.hidden = true;
    for (const question of questions) {
      question.classList.remove('right', 'wrong');
      const mark = question.querySelector('.mark');
      mark.textContent = '';
      mark.hidden = true;
      const explanation = question.querySelector('.explanation');
      if (explanation) explanation.hidden = true;
    }
  }

  function grade() {
    let right = 0;
    for (const question of questions) {
      const ok = isRight(question);
      if (ok) right++;
      question.classList.toggle('right', ok);
      question.classList.toggle('wrong', !ok);
      const mark = question.querySelector('.mark');
      mark.textContent = ok ? 'Right' : 'Wrong';
      mark.hidden = false;
      const explanation = question.querySelector('.explanation');
      if (explanation) explanation.hidden = false;
    }
    const total = questions.length;
    const percent = total ? Math.round((100 * right) / total) : 0;
    const heading = document.createElement('h2');
    heading.textContent = 'Your score';
    const score = document.createElement('p');
    score.className = 'score';
    score.textContent = right + ' of ' + total + ', ' + percent + ' %';
    result.replaceChildren(heading, score);
    result.hidden = false;
    again.hidden = false;
    graded = true;
    result.focus();
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    grade();
  });
  // A grade stands only for the answers it was given: changing one takes it away.
  form.addEventListener('change', () => {
    if (graded) clearGrade();
  });
  again.addEventListener('click', () => {
    form.reset();
    clearGrade();
    const first = form.querySelector('input');
    if (first) first.focus();
  });
  // A page loaded afresh (a reload, or Back without the browser's page cache) starts without a
  // grade, whatever ticks the browser puts back; a page the cache restores is as it was left.
  window.addEventListener('pageshow', (event) => {
    if (!event.persisted) clearGrade();
  });
  clearGrade();
})();
