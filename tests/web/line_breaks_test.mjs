// web/line_breaks.js under node, on a small model of xterm.js's screen (rows of cells, an empty
// cell holding no character, the wrap at the edge, LF, CR, Backspace, CSI G and CSI K), at every
// width from 12 to 100 columns: the output of PROGRAM at the default bounds, at lopsided and at
// the widest bounds (each cut to its first 20,000 bytes), written at once, in pieces of 7
// bytes, and in pieces of 1 to 13 bytes with the echo of Enter (or of j and Enter, whose j is
// left to wrap as the terminal wraps it) after every tenth piece. Read back as tests/web/chromium.py reads the page (a row
// that wraps on cell by cell without empty cells), every line is the program's; a line breaks
// onto a next row only at a blank, unless the row has no blank to break at; and a point such as
// F(-2 | -3 | 1) that fits a row is never cut.
//
//     node line_breaks_test.mjs PROGRAM
import assert from "node:assert";
import { breakLinesAtBlanks } from "../../web/line_breaks.js";
import { programOutput } from "./program_output.mjs";

const GROUP = /[A-Za-z]\([^()]*\)/g;  // a point or vector, as tests/web/page_test.py finds them

// The screen as xterm.js keeps it, for what the page writes: only what the page uses.
function newScreen(cols) {
  const screen = { cols, rows: [{ wrapped: false, cells: new Array(cols).fill("") }], x: 0 };
  const row = () => screen.rows[screen.rows.length - 1];
  const newRow = (wrapped) => screen.rows.push({ wrapped, cells: new Array(cols).fill("") });
  screen.write = (text) => {
    for (let i = 0; i < text.length; i++) {
      const c = text[i];
      const escape = c === "\x1b" && /^\x1b\[(\d*)([GK])/.exec(text.slice(i, i + 12));
      if (escape) {
        if (escape[2] === "G") screen.x = Math.min(Number(escape[1] || 1), cols) - 1;
        else row().cells.fill("", Math.min(screen.x, cols - 1));
        i += escape[0].length - 1;
      } else if (c === "\n") {  // convertEol: LF as CR LF
        newRow(false);
        screen.x = 0;
      } else if (c === "\r") {
        screen.x = 0;
      } else if (c === "\b") {
        screen.x = Math.max(Math.min(screen.x, cols - 1) - 1, 0);
      } else {
        assert(c >= " " && c <= "~", `the page writes ${JSON.stringify(c)}`);
        if (screen.x === cols) {
          newRow(true);
          screen.x = 0;
        }
        row().cells[screen.x++] = c;
      }
    }
  };
  return screen;
}

// The lines as the page's tests read them, each as the segments its rows hold.
function linesOf(screen) {
  const lines = [];
  screen.rows.forEach((row, i) => {
    const next = screen.rows[i + 1];
    const text = next && next.wrapped ? row.cells.join("") : row.cells.map((c) => c || " ").join("");
    if (row.wrapped) lines[lines.length - 1].push(text);
    else lines.push([text]);
  });
  return lines;
}

function checkBreaks(segments, cols) {
  const whole = segments.join("");
  for (let i = 1; i < segments.length; i++) {
    const before = segments[i - 1], after = segments[i];
    const atBlank = before.endsWith(" ") || after.startsWith(" ");
    assert(atBlank || !before.trim().includes(" "), `${cols} columns: ${JSON.stringify(whole)} breaks after ${JSON.stringify(before)}`);
  }
  const ends = segments.slice(0, -1).map((_, i) => segments.slice(0, i + 1).join("").length);
  for (const group of whole.matchAll(GROUP)) {
    if (group[0].length > cols) continue;
    const cut = ends.filter((end) => group.index < end && end < group.index + group[0].length);
    assert(cut.length === 0, `${cols} columns: ${JSON.stringify(whole)} cuts ${group[0]}: ${JSON.stringify(segments)}`);
  }
}

// Writes `output` through the page's line breaking onto a screen of `cols` columns, in pieces of
// `piece` characters, with `echo` (as the line editor writes it) after every tenth piece.
// Returns the screen and the lines it must show.
function shown(output, cols, piece, echo) {
  const screen = newScreen(cols);
  const terminal = { cols, write: (data) => screen.write(data), onResize: () => {} };
  const { showOutput, write } = breakLinesAtBlanks(terminal);
  let pieces = 0, all = "";
  for (let at = 0; at < output.length; at += piece) {
    showOutput(output.slice(at, at + piece));
    all += output.slice(at, at + piece);
    if (++pieces % 10 === 0) {
      write(echo);
      all += echo.replace(/\r\n/g, "\n");
    }
  }
  return [screen, all.split("\n").map((line) => line.trimEnd())];
}

async function main() {
  const program = process.argv[2];
  const runs = [["the default bounds", "\n", 20000], ["bounds -1 100", "j\n-1 100\n", 20000],
                ["the widest bounds", "j\n-2147483648 2147483647\n", 20000]];
  let lines = 0, broken = 0;
  for (const [name, answers, bytes] of runs) {
    const output = await programOutput(program, answers, bytes);
    for (let cols = 12; cols <= 100; cols++) {
      for (const [piece, echo] of [[output.length, ""], [7, ""], [1 + (cols % 13), "\r\n"], [1 + (cols % 11), "j\r\n"]]) {
        const [screen, wanted] = shown(output, cols, piece, echo);
        const read = linesOf(screen);
        const texts = read.map((segments) => segments.join("").trimEnd());
        assert.deepStrictEqual(texts, wanted, `${name}, ${cols} columns, pieces of ${piece}: the lines read back`);
        // The echo of typed characters wraps as the terminal wraps it: where there is any, only
        // the lines read back count.
        if (/[ -~]/.test(echo)) continue;
        for (const segments of read) {
          checkBreaks(segments, cols);
          broken += segments.length - 1;
        }
        lines += read.length;
      }
    }
  }
  assert(broken > 0);
  console.log(`line breaks: ${lines} lines at 12 to 100 columns, ${broken} of them broken onto a next row, ` +
              "each at a blank and outside points, and read back as the program wrote them");
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
