// The page: a terminal (xterm.js) on which the program runs as on a console. The program runs in
// a Web Worker (web/worker.js), so that a long search never stops the page from echoing keys or
// taking Ctrl+C; the worker is made from the text of a script element of this page, through a
// Blob, which works from file:// as well as from a web server. The line editor
// (web/line_editor.js) turns keys into lines, which the page hands to the program one read at a
// time. Ctrl+C ends the worker at once; after any end, Enter starts the program anew.
"use strict";

const kEndNotice = "\r\nDas Programm ist beendet. Mit ENTER starten Sie es neu.\r\n";

// Starts a new run of the program on the terminal, with nothing typed ahead.
function startProgram(page) {
  page.editor = newLineEditor();
  page.wanted = null;
  const worker = new Worker(page.workerUrl);
  // A worker that has been ended may still have messages on their way: they are not heard.
  worker.onmessage = (event) => {
    if (page.worker === worker) heard(page, event.data);
  };
  worker.postMessage({ start: page.wasm });
  page.worker = worker;
}

function endProgram(page) {
  page.worker.terminate();
  page.worker = null;
  page.terminal.write(kEndNotice);
}

// Answers the program's read once a line is there for it.
function serveRead(page) {
  if (page.wanted === null) return;
  const input = takeInput(page.editor, page.wanted);
  if (input === null) return;
  page.wanted = null;
  page.worker.postMessage({ input });
}

function heard(page, message) {
  if (page.terminal === null) {
    // The program started before the terminal was made: what it says waits for the terminal.
    page.early.push(message);
    return;
  }
  if ("output" in message) {
    page.terminal.write(message.output);
  } else if ("read" in message) {
    page.wanted = message.read;
    serveRead(page);
  } else if ("ended" in message) {
    endProgram(page);
  } else if ("failed" in message) {
    // Too little memory for the program, say: the user learns why it ended.
    page.terminal.write(`\r\nFehler: ${message.failed}\r\n`);
    endProgram(page);
  }
}

function typed(page, data) {
  if (page.worker === null) {
    // After the end only Enter counts: it starts the program anew.
    if (/[\r\n]/.test(data)) {
      page.terminal.write("\r\n");
      startProgram(page);
    }
    return;
  }
  const { echo, interrupt } = typeKeys(page.editor, data);
  page.terminal.write(echo);
  if (interrupt) {
    page.terminal.write("\r\n");
    endProgram(page);
  } else {
    serveRead(page);
  }
}

// The page's state, and the program started as soon as this script runs.
function startPage() {
  const program = new Blob([document.getElementById("program").textContent], { type: "text/javascript" });
  const page = {
    terminal: null,  // made by openTerminal, once the terminal's code is there
    early: [],       // what the program said before that
    wasm: document.getElementById("program-wasm").textContent.trim(),  // base64
    workerUrl: URL.createObjectURL(program),
    worker: null,    // the running program, null after its end
    editor: null,    // the keys typed for the running program
    wanted: null,    // the most bytes the program waits for, null while it does not wait
  };
  startProgram(page);
  return page;
}

// Makes the terminal, once xterm.js has been read, and gives it the keyboard.
function openTerminal(page) {
  page.terminal = new Terminal({
    convertEol: true,  // the program ends its lines with LF alone
    screenReaderMode: true,
    scrollback: 10000,
    fontSize: 15,
    fontFamily: '"DejaVu Sans Mono", Menlo, Consolas, "Liberation Mono", monospace',
    cursorBlink: true,
  });
  // As many columns as the width takes: longer lines wrap, nothing scrolls sideways.
  const fit = new FitAddon.FitAddon();
  page.terminal.loadAddon(fit);
  const box = document.getElementById("terminal");
  page.terminal.open(box);
  // The observer fits the terminal at once, and again whenever the window changes.
  new ResizeObserver(() => fit.fit()).observe(box);
  page.terminal.onData((data) => typed(page, data));
  page.terminal.focus();
  for (const message of page.early.splice(0)) heard(page, message);
  // For the browser's console and the page's tests.
  window.lotfussTerminal = page.terminal;
}

// The page's scripts run in turn: this one first, then xterm.js, then openTerminal(page).
const page = startPage();
