// Why a run found no exercise (web/no_exercise_reason.js) under node: the reason for a table of
// bounds; that wherever it gives one, the program finds no exercise (every bounds of -12..12
// run); the default bounds read from the program's introduction; and the bounds the dialogue
// settles from the answers, against the program run with those answers.
//
//     node tests/web/no_exercise_reason_test.mjs build/lotfuss
import assert from "node:assert";
import { noExerciseReason, defaultBounds, boundsOfAnswers } from "../../web/no_exercise_reason.js";
import { programOutput } from "./program_output.mjs";
import { test, runTests } from "./test_runner.mjs";

const program = process.argv[2];
assert.ok(program, "usage: no_exercise_reason_test.mjs PROGRAM");

// What the program writes for `answers`, up to `bytes` bytes.
const run = (answers, bytes) => programOutput(program, answers, bytes);
const WAIT = "Bitte warten ........\n";
const countOf = (output) => /Es gibt ([0-9]+) Aufgaben zum Ueben/.exec(output);

// Each case: the bounds, and what the reason must say (null: no reason).
const REASONS = [
  [-2, 3, /Von −2 bis 3 gibt es nur 6 ganze Zahlen\. Eine Aufgabe braucht zehn verschiedene Werte/],
  [1, 100, /Von 1 bis 100 gibt es keine negative Zahl\..*untere Grenze muss höchstens −1 sein/],
  [0, 9, /keine negative Zahl.*untere Grenze muss höchstens −1 sein/],
  [-9, 0, /Von −9 bis 0 gibt es keine positive Zahl\..*obere Grenze muss mindestens 1 sein/],
  [5, -5, /Die untere Grenze 5 liegt über der oberen Grenze −5/],
  [1, 0, /Die untere Grenze 1 liegt über der oberen Grenze 0/],
  [0, 0, /nur eine ganze Zahl\./],
  [-4, 4, /nur 9 ganze Zahlen/],
  [-5, 5, null],
  [-4, 5, null],
  [-1, 8, null],  // ten values on both sides, and yet no exercise: no reason as simple as these
  [-2147483648, 2147483647, null],
  [-1, 2147483647, null],
  [-2147483648, 1, null],
  [2147483647, -2147483648, /untere Grenze 2147483647 liegt über der oberen Grenze −2147483648/],
  [-2147483648, -2147483640, /nur 9 ganze Zahlen/],
  [-2147483648, -2147483639, /keine positive Zahl/],
  [2147483638, 2147483647, /keine negative Zahl/],
  [0, 2147483647, /keine negative Zahl/],
  [-2147483648, 0, /keine positive Zahl/],
];

test("the reason for each bounds of the table", () => {
  for (const [lower, upper, wanted] of REASONS) {
    const reason = noExerciseReason(lower, upper);
    if (wanted === null) {
      assert.strictEqual(reason, null, `${lower}..${upper}`);
    } else {
      assert.ok(reason !== null && wanted.test(reason), `${lower}..${upper}: ${reason}`);
      assert.ok(!/-[0-9]/.test(reason), `${lower}..${upper}: a hyphen for a minus: ${reason}`);
    }
  }
});

test("wherever there is a reason, the program finds no exercise; -5..5 and -4..5 find some", async () => {
  let reasons = 0;
  for (let lower = -12; lower <= 12; lower++) {
    for (let upper = -12; upper <= 12; upper++) {
      if (noExerciseReason(lower, upper) === null) continue;
      reasons += 1;
      const count = countOf(await run(`j\n${lower} ${upper}\n`, 100000));
      assert.ok(count !== null && count[1] === "0", `${lower}..${upper}: ${count && count[0]}`);
    }
  }
  assert.ok(reasons > 500, `${reasons} bounds with a reason`);
  for (const bounds of ["-5 5", "-4 5", "-2147483648 2147483647"]) {
    assert.ok((await run(`j\n${bounds}\n`, 2000)).includes("Vom Punkt R("), `${bounds}: exercises`);
  }
});

test("the default bounds from the introduction", async () => {
  assert.deepStrictEqual(defaultBounds(await run("\n", 2000)), { lower: -5, upper: 5 });
  assert.deepStrictEqual(defaultBounds("d.h. liegen zwischen den Grenzen -2147483648 und 7\n"),
                         { lower: -2147483648, upper: 7 });
  assert.strictEqual(defaultBounds("d.h. liegen zwischen den Grenzen "), null, "the line not complete");
});

// What each of the program's reads got, and the bounds the dialogue settles from them (null: the
// program still waits for a read). Those marked "piped" consist of whole lines, which a pipe
// gives the program as a console does: they are checked against the program too.
const DEFAULTS = { lower: -5, upper: 5 };
const ANSWERS = [
  ["Enter alone", ["\n"], [-5, 5], "piped"],
  ["n", ["n\n"], [-5, 5], "piped"],
  ["J is no j", ["J\n", "-4 5\n"], [-5, 5], "piped"],
  ["a blank before the j", [" j\n", "-4 5\n"], [-5, 5], "piped"],
  ["both on one line", ["j\n", "-4 5\n"], [-4, 5], "piped"],
  ["the rest of the answer's line dropped", ["ja bitte 7\n", "-4 5\n"], [-4, 5], "piped"],
  ["one a line, blanks and an empty line before", ["j\n", "  \t-3\n", "\n", "+4\n"], [-3, 4], "piped"],
  ["the rest of the bounds' line dropped", ["j\n", "-4 5 7\n", "8\n"], [-4, 5], "piped"],
  ["no digit: both stay", ["j\n", "x 3\n"], [-5, 5], "piped"],
  ["a sign without digit: both stay", ["j\n", "-x 3\n"], [-5, 5], "piped"],
  ["the upper stops at a letter", ["j\n", "-3x 4\n"], [-3, 5], "piped"],
  ["digits up to the first other character", ["j\n", "-3,5 4\n"], [-3, 5], "piped"],
  ["held at the 32-bit limits", ["j\n", "99999999999 -99999999999\n"], [2147483647, -2147483648], "piped"],
  ["just beyond them", ["j\n", "-2147483649 2147483648\n"], [-2147483648, 2147483647], "piped"],
  ["the limits themselves", ["j\n", "-2147483648 2147483647\n"], [-2147483648, 2147483647], "piped"],
  ["-0 is 0", ["j\n", "-0 -0\n"], [0, 0], "piped"],
  ["leading zeros", ["j\n", "-007 0010\n"], [-7, 10], "piped"],
  ["Ctrl+D at the question", ["", "j\n", "-4 5\n"], [-5, 5]],
  ["Ctrl+D for the lower bound", ["j\n", "", "7\n"], [-5, 7]],
  ["a number in two reads", ["j\n", "1", "2\n", "3\n"], [12, 3]],
  ["a sign in a read of its own", ["j\n", "-", "4 9\n"], [-4, 9]],
  ["a number ended by Ctrl+D", ["j\n", "-3", "", "4\n"], [-3, 4]],
  ["still waiting for the answer", [], null],
  ["still waiting for the lower bound", ["j\n"], null],
  ["still waiting for the upper bound", ["j\n", "-4\n"], null],
  ["the upper bound may go on", ["j\n", "-4 5"], null],
  ["j and the bounds on one line: they are dropped", ["j -4 5\n"], null],
];

test("the bounds from the answers", () => {
  for (const [name, reads, wanted, piped] of ANSWERS) {
    const bounds = boundsOfAnswers(DEFAULTS, reads);
    assert.deepStrictEqual(bounds, wanted === null ? null : { lower: wanted[0], upper: wanted[1] }, name);
    if (bounds !== null) assert.ok(!Object.is(bounds.lower, -0) && !Object.is(bounds.upper, -0), `${name}: -0`);
    // Whole lines read the same when one read gets them all, as from a pipe.
    if (piped !== undefined) assert.deepStrictEqual(boundsOfAnswers(DEFAULTS, [reads.join("")]), bounds, `${name}, one read`);
  }
});

test("the bounds from whole lines of answers are those the program takes", async () => {
  // What the program writes once it searches: it asks for bounds only after a "j".
  const after = (output) => output.slice(output.indexOf(WAIT), output.indexOf(WAIT) + 2000);
  for (const [name, reads, wanted, piped] of ANSWERS) {
    if (piped === undefined) continue;
    const answered = after(await run(reads.join(""), 3000));
    const direct = after(await run(`j\n${wanted[0]} ${wanted[1]}\n`, 3000));
    assert.ok(answered.length > WAIT.length, `${name}: the program searched`);
    assert.strictEqual(answered, direct, `${name}: the program's bounds differ from ${wanted}`);
  }
  // The check can tell bounds apart: those of the table give different outputs.
  assert.notStrictEqual(after(await run("j\n-4 5\n", 3000)), after(await run("j\n-3 5\n", 3000)));
});

runTests("no exercise reason");
