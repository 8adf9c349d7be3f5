// The program in xterm.js in a real browser: the menu as it is drawn, and the
// break key, after which one key ends the program with the terminal as it was
// found.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');

const { Browser, ROWS, TERM, binary } = require('./xterm_window');

// The menu's rows, then blank ones to the screen's end.
function menu() {
  const text = fs.readFileSync(path.join(__dirname, '../../e2e/expected/menu.txt'), 'utf8');
  const rows = text.split('\n');
  if (rows.at(-1) === '') rows.pop();
  while (rows.length < ROWS) rows.push('');
  return rows;
}

describe('xterm.js: the menu and the break key', () => {
  let browser;
  before(async () => {
    browser = await Browser.start();
  });
  after(async () => {
    if (browser) await browser.close();
  });

  test('shows the menu with the cursor after the prompt', async () => {
    const xterm = await browser.open(binary());
    try {
      const rows = menu();
      await xterm.waitFor((screen) => screen.rows.every((row, at) => row === rows[at]));
      const screen = await xterm.screen();
      assert.deepEqual(screen.rows, rows, await xterm.dump());
      assert.deepEqual({ row: screen.row, column: screen.column, term: xterm.term() },
                       { row: 17, column: 20, term: TERM }, await xterm.dump());
    } finally {
      await xterm.close();
    }
  });

  test('break then a key ends with the terminal as found', async () => {
    const xterm = await browser.open(binary());
    try {
      await xterm.mustShow(
          (screen) => screen.rows[16] === 'Your Selection > ?' && screen.column === 20,
          'the menu reply never showed');
      await xterm.mustShow((screen) => screen.applicationCursorKeys && screen.applicationKeypad,
                           'keypad-transmit mode never on while the program runs');
      await xterm.keys(['Control+Backslash']);
      await xterm.mustShow(
          (screen) => screen.rows[16] === 'Your Selection > ? *Break*' &&
                      screen.rows[17] === 'Hit any key to return to system',
          'the break never showed');
      assert.equal(xterm.ended(), false, 'ended before the key');

      await xterm.pressUntilEnded('x');
      assert.equal(await xterm.status(), 0, await xterm.dump());
      assert.ok(xterm.terminalAsFound(), 'the terminal\'s settings differ after the end');
      await xterm.mustShow((screen) => !screen.applicationCursorKeys && !screen.applicationKeypad,
                           'keypad-transmit mode left on');
      assert.equal(xterm.stderr(), '*Break*\n');
    } finally {
      await xterm.close();
    }
  });
});
