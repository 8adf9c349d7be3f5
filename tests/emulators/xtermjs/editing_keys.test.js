// Each editing key at the menu reply, pressed in xterm.js in a real browser,
// with the reply read back from xterm.js's own screen: the X emulators'
// table (editing_keys.txt).
'use strict';

const assert = require('node:assert/strict');
const { after, before, describe, test } = require('node:test');

const {
  Browser, SLOW_KEY_DELAY_MS, binary, editingKeys, printable,
} = require('./xterm_window');

const PROMPT = 'Your Selection > ? ';
const REPLY_ROW = 17;

// The reply row as the screen shows it, without trailing blanks.
function replyRow(reply) {
  return (PROMPT + reply).trimEnd();
}

function replyIs(reply, column) {
  return (screen) =>
    screen.rows[REPLY_ROW - 1] === replyRow(reply) && screen.row === REPLY_ROW &&
    screen.column === column;
}

describe('xterm.js: each editing key at the menu reply', () => {
  let browser;
  before(async () => {
    browser = await Browser.start();
  });
  after(async () => {
    if (browser) await browser.close();
  });

  for (const key of editingKeys()) {
    test(key.name, async (t) => {
      const xterm = await browser.open(binary());
      try {
        await xterm.mustShow(replyIs('', 20), 'the menu reply never showed');
        await xterm.type('abc def ghi');
        await xterm.keys(Array(5).fill('ArrowLeft'));
        await xterm.mustShow(replyIs('abc def ghi', 26), 'the reply never showed');

        await xterm.keys([key.browserKey, 'X'], SLOW_KEY_DELAY_MS);
        // Once the marker shows, every key before it has been read; a moment
        // more lets a frame written in pieces arrive whole.
        await xterm.mustShow((screen) => screen.rows[REPLY_ROW - 1].includes('X'),
                             'the marker never showed');
        await xterm.waitFor(replyIs(key.reply, key.column), 500);

        const screen = await xterm.screen();
        t.diagnostic(`xterm.js sent ${printable(screen.sent)}`);
        assert.deepEqual(
            { reply: screen.rows[REPLY_ROW - 1], row: screen.row, column: screen.column,
              bells: screen.bells },
            { reply: replyRow(key.reply), row: REPLY_ROW, column: key.column, bells: key.bells },
            await xterm.dump());
      } finally {
        await xterm.close();
      }
    });
  }
});
