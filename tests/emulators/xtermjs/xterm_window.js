// The program in xterm.js in a real browser, as a web terminal runs it: a
// server of the test's own on localhost serves a page with xterm.js, which is
// attached over a WebSocket to the program on a pseudo-terminal of node-pty;
// headless Chromium, driven by Playwright, shows the page. The program runs
// there through run_traced.sh, as in the X emulators, which notes $TERM, the
// terminal's settings before and after, the exit status and standard error.
// Keys are pressed into the page, so that xterm.js itself encodes them; the
// screen is xterm.js's own buffer. Every wait polls until its condition holds
// or a deadline passes.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const EMULATORS_DIR = path.join(__dirname, '..');
const ROWS = 25;
const COLUMNS = 80;
// What VS Code's terminal gives its programs.
const TERM = 'xterm-256color';
// The pause between keys, and after a key that may begin a sequence: more
// than the program waits after a lone Esc.
const KEY_DELAY_MS = 20;
const SLOW_KEY_DELAY_MS = 150;
// Chromium with nothing of its own going on: no first-run pages, no
// background fetches, a profile made fresh for the run.
const CHROMIUM_ARGS = [
  '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

// A package of the test's own (package.json), installed into the build tree
// by tools/install-test-deps and found through NODE_PATH.
function installed(name) {
  try {
    return require(name);
  } catch (error) {
    throw new Error(`${name} is not installed for the xterm.js test (${error.message}); ` +
                    'run tools/install-test-deps BUILD-FOLDER');
  }
}

function onPath(program) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const file = path.join(dir || '.', program);
    try {
      fs.accessSync(file, fs.constants.X_OK);
      return file;
    } catch {
      // not in this folder
    }
  }
  throw new Error(`${program} is not installed: run tools/install-test-deps`);
}

// The build whose program is tested; ZAVELO_BUILD_DIR picks another one.
function binary() {
  const dir = process.env.ZAVELO_BUILD_DIR || process.env.ZAVELO_DEFAULT_BUILD_DIR;
  if (!dir) throw new Error('neither ZAVELO_BUILD_DIR nor ZAVELO_DEFAULT_BUILD_DIR is set');
  return path.join(dir, 'zavelo');
}

function readIfThere(file) {
  try {
    return fs.readFileSync(file, 'utf8');
  } catch {
    return '';
  }
}

// The editing keys' table that every emulator shares: one key a row, its
// fields between bars.
function editingKeys() {
  const file = path.join(EMULATORS_DIR, 'editing_keys.txt');
  const keys = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (line.trim() === '' || line.startsWith('#')) continue;
    const fields = line.split('|').map((field) => field.trim());
    if (fields.length !== 6) throw new Error(`${file}: not six fields: ${line}`);
    const [name, , browserKey, reply, column, bells] = fields;
    keys.push({ name, browserKey, reply, column: Number(column), bells: Number(bells) });
  }
  if (keys.length === 0) throw new Error(`${file}: no keys`);
  return keys;
}

// Control characters in caret notation (^[ for Esc, ^? for DEL), so that a
// log shows every byte.
function printable(text) {
  return text.replace(/[\x00-\x1f\x7f]/g, (c) => `^${String.fromCharCode(c.charCodeAt(0) ^ 0x40)}`);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// xterm.js's screen in the page: the rows without trailing blanks, the
// cursor (both counted from 1), the bells it rang, its key modes and what it
// sent so far.
function readScreen() {
  const buffer = window.term.buffer.active;
  const rows = [];
  for (let row = 0; row < window.term.rows; ++row) {
    const line = buffer.getLine(buffer.baseY + row);
    rows.push(line ? line.translateToString(true).replace(/ +$/, '') : '');
  }
  return {
    rows,
    row: buffer.cursorY + 1,
    column: buffer.cursorX + 1,
    bells: window.bells,
    applicationCursorKeys: window.term.modes.applicationCursorKeysMode,
    applicationKeypad: window.term.modes.applicationKeypadMode,
    sent: window.sent.join(''),
  };
}

class XtermWindow {
  constructor(page, dir) {
    this.page = page;
    this.dir = dir;
    this.output = '';
    this.terminal = null;
  }

  // The program on its terminal, once the page has connected.
  attach(terminal, socket) {
    this.terminal = terminal;
    this.exited = new Promise((resolve) => terminal.onExit(resolve));
    terminal.onData((data) => {
      this.output += data;
      socket.send(data);
    });
    terminal.onExit(() => socket.close());
    socket.on('message', (data, isBinary) => terminal.write(isBinary ? data : data.toString('utf8')));
  }

  // Playwright's key names (Home, Control+ArrowLeft, Backspace, X), pressed in order.
  async keys(keys, delayMs = KEY_DELAY_MS) {
    for (const key of keys) {
      await this.page.keyboard.press(key);
      await sleep(delayMs);
    }
  }

  async type(text) {
    await this.page.keyboard.type(text, { delay: KEY_DELAY_MS });
  }

  screen() {
    return this.page.evaluate(readScreen);
  }

  async waitFor(condition, deadlineMs = 5000) {
    const end = Date.now() + deadlineMs;
    while (!condition(await this.screen())) {
      if (Date.now() >= end) return false;
      await sleep(10);
    }
    return true;
  }

  // Fails the test, with the dump, unless the screen comes to show what is
  // awaited.
  async mustShow(condition, what) {
    if (!(await this.waitFor(condition))) assert.fail(`${what}\n${await this.dump()}`);
  }

  ended() {
    return this.read('status') !== '';
  }

  // Presses the key until the program ends (a stop's wait drops keys typed in
  // its first moment).
  async pressUntilEnded(key) {
    const end = Date.now() + 5000;
    while (!this.ended() && Date.now() < end) {
      await this.keys([key]);
      const settle = Date.now() + 200;
      while (!this.ended() && Date.now() < settle) await sleep(10);
    }
  }

  // Waits for the end: the status as the shell saw it, -1 if it did not end.
  async status() {
    const end = Date.now() + 5000;
    while (!this.ended() && Date.now() < end) await sleep(10);
    return this.ended() ? Number(this.read('status')) : -1;
  }

  terminalAsFound() {
    const before = this.read('stty.before');
    return before !== '' && before === this.read('stty.after');
  }

  term() {
    return this.read('term').split('\n')[0];
  }

  stderr() {
    return this.read('stderr');
  }

  read(name) {
    return readIfThere(path.join(this.dir, name));
  }

  // xterm.js's screen and what the run left, for failure messages.
  async dump() {
    const screen = await this.screen();
    const lines = [`xterm.js (TERM ${this.term()}), its own screen:`];
    screen.rows.forEach((row, at) => lines.push(`${at + 1}|${row}`));
    lines.push(`cursor at ${screen.row},${screen.column}, ${screen.bells} bells, ` +
               `application cursor keys ${screen.applicationCursorKeys}, ` +
               `application keypad ${screen.applicationKeypad}`);
    lines.push(`xterm.js sent: ${printable(screen.sent)}`);
    lines.push(`the program wrote, last 400 characters: ${printable(this.output.slice(-400))}`);
    lines.push(`status: ${this.read('status')}stderr: ${this.stderr()}`);
    return lines.join('\n');
  }

  async close() {
    await this.page.close();
    // The program ends with its terminal's hang-up; the kill makes sure of it.
    const group = Number(this.read('group'));
    if (!this.ended() && group > 0) {
      try {
        process.kill(-group, 'SIGKILL');
      } catch {
        // already gone
      }
    }
    if (this.terminal) {
      try {
        this.terminal.kill('SIGHUP');
      } catch {
        // already gone
      }
      await Promise.race([this.exited, sleep(2000)]);
    }
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

// One browser and one server for a test file's runs; each run on a page and
// a pseudo-terminal of its own.
class Browser {
  static async start() {
    const { chromium } = installed('playwright-core');
    const { WebSocketServer } = installed('ws');
    const pty = installed('node-pty');
    const files = {
      '/': { file: path.join(__dirname, 'page.html'), type: 'text/html' },
      '/xterm.js': { file: require.resolve('@xterm/xterm/lib/xterm.js'), type: 'text/javascript' },
      '/xterm.css': { file: require.resolve('@xterm/xterm/css/xterm.css'), type: 'text/css' },
      '/addon-attach.js': {
        file: require.resolve('@xterm/addon-attach/lib/addon-attach.js'),
        type: 'text/javascript',
      },
    };
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zavelo-xtermjs-'));
    const browser = new Browser(dir, pty);
    browser.server = http.createServer((request, response) => {
      const served = files[new URL(request.url, 'http://localhost').pathname];
      if (!served) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'content-type': served.type });
      response.end(fs.readFileSync(served.file));
    });
    const sockets = new WebSocketServer({ server: browser.server, path: '/run' });
    sockets.on('connection', (socket, request) => browser.connect(socket, request));
    await new Promise((resolve, reject) => {
      browser.server.once('error', reject);
      browser.server.listen(0, '127.0.0.1', resolve);
    });
    browser.context = await chromium.launchPersistentContext(path.join(dir, 'profile'), {
      executablePath: onPath('chromium'),
      headless: true,
      args: CHROMIUM_ARGS,
      // A home of its own: its crash reports and settings stay in the run's
      // folder, not the user's.
      env: {
        ...process.env, HOME: dir, XDG_CONFIG_HOME: path.join(dir, 'config'),
        XDG_CACHE_HOME: path.join(dir, 'cache'),
      },
    });
    return browser;
  }

  constructor(dir, pty) {
    this.dir = dir;
    this.pty = pty;
    this.pending = new Map();
    this.runs = 0;
  }

  // The page of a run has connected: its program starts now, on a terminal
  // of xterm.js's size. Each run is connected once.
  connect(socket, request) {
    const id = new URL(request.url, 'http://localhost').searchParams.get('id');
    const run = this.pending.get(id);
    if (!run) {
      socket.close();
      return;
    }
    this.pending.delete(id);
    const terminal = this.pty.spawn(
        '/bin/sh', [path.join(EMULATORS_DIR, 'run_traced.sh'), run.window.dir, run.program], {
          name: TERM,
          cols: COLUMNS,
          rows: ROWS,
          cwd: run.window.dir,
          // A home of its own: no file of the user's is read.
          env: { ...process.env, HOME: run.window.dir, LC_ALL: 'C.UTF-8' },
        });
    run.window.attach(terminal, socket);
    run.started();
  }

  // The program on a new page, shown and connected.
  async open(program) {
    const id = String(++this.runs);
    const dir = fs.mkdtempSync(path.join(this.dir, 'run-'));
    const page = await this.context.newPage();
    const shown = new XtermWindow(page, dir);
    let timer;
    const started = new Promise((resolve, reject) => {
      this.pending.set(id, { window: shown, program, started: resolve });
      timer = setTimeout(() => reject(new Error('the page never connected')), 10000);
    });
    started.catch(() => {});  // awaited below, once the page is loaded
    try {
      await page.goto(`http://127.0.0.1:${this.server.address().port}/?id=${id}`);
      await started;
      await page.waitForFunction(() => window.attached === true, null, { timeout: 10000 });
    } catch (error) {
      this.pending.delete(id);
      await shown.close();
      throw error;
    } finally {
      clearTimeout(timer);
    }
    return shown;
  }

  async close() {
    if (this.context) await this.context.close();
    if (this.server) {
      this.server.closeAllConnections();
      await new Promise((resolve) => this.server.close(resolve));
    }
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

module.exports = {
  Browser, SLOW_KEY_DELAY_MS, TERM, ROWS, binary, editingKeys, printable,
};
