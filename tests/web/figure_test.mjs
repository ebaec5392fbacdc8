// The page's figure under node: how web/exercise_reader.js reads exercises from the program's
// output (in pieces split anywhere, with 0, -0 and 10-digit coordinates), and web/projection.js's
// model and projection (the points are the exercise's, R - F at a right angle to w, everything
// finite and inside the box in any view, at small and at 32-bit coordinates; far out in every
// direction the axes cross by the exercise, and web/figure.js draws its points spread over the
// box), and that web/figure.js draws at most once a frame, the newest exercise, and seldom while
// output keeps coming.
//
//     node tests/web/figure_test.mjs
import assert from "node:assert";
import { newExerciseReader, readExercises, readPieces } from "../../web/exercise_reader.js";
import * as projection from "../../web/projection.js";
import { makeFigureParts, drawFigure, figureHears } from "../../web/figure.js";
import { test, runTests } from "./test_runner.mjs";
const { figureModel, sceneOf, scenePoints, fitScene, project, niceStep, kStartView, plus, minus, times, dot, norm } =
  projection;

const PAUSE = "Weitere Aufgabe mit Loesung: Bitte Taste druecken\n";

// The report of an exercise as the program writes it (src/console/dialogue.cpp), its fixed
// texts with their typos ("Richtunsvektor", "Fusspunkt"), which stay.
function report(R, A, w, F, d) {
  return `Vom Punkt R(${R.join(" | ")})\n` +
         "wird das Lot auf eine Gerade geworfen. Diese hat den Aufpunkt \n" +
         `A(${A.join(" | ")}) und den Richtunsvektor w(${w.join(" , ")})\n` +
         `und trifft die Gerade im Fusspunkt F(${F.join(" | ")})\n` +
         `Abstand von R zu F = ${d}\n` + PAUSE;
}

// Exercises the program writes: the first at the bounds -5..5 and the first at the full 32-bit
// range (printf 'j\n-2147483648 2147483647\n' | lotfuss). And one made here near the top of that
// range, far from the origin: F = A + w, R - F = (6, -6, 3) at a right angle to w, |R - F| = 9.
const FIRST = { R: [2, 2, -2], A: [-5, -4, -3], w: [3, 4, 5], F: [-2, 0, 2], d: 6 };
const WIDE = { R: [1137420417, -1958646438, 821226010], A: [-2147483648, -2147483647, -2147483646],
               w: [-2147483645, -2147483644, -2147483640], F: [-3, -3, -6], d: 2409239141 };
const FAR = { R: [2147483606, 2147483594, 2147483603], A: [2147483599, 2147483598, 2147483598],
              w: [1, 2, 2], F: [2147483600, 2147483600, 2147483600], d: 9 };
const HEAD = "Dies ist ein A U F G A B E N - G E N E R A T O R (Aufgaben-Erstellungsprogramm)\n" +
             "fuer Aufgaben der folgenden Form:\n\nVom Punkt R(? | ? | ?) wird das Lot (senkrechte Gerade h)\n" +
             "auf eine Gerade g geworfen.\nBitte warten ........\n";

function same(found, exercise, what) {
  assert.ok(found, `${what}: an exercise is found`);
  for (const key of ["R", "A", "w", "F"]) assert.deepStrictEqual(found[key], exercise[key], `${what}: ${key}`);
  assert.strictEqual(found.d, exercise.d, `${what}: d`);
}

function bytes(text) {
  return new TextEncoder().encode(text);
}

// ---------------------------------------------------------------- reading exercises

test("an exercise in one piece, after the introduction, with its text", () => {
  const reader = newExerciseReader();
  const text = report(FIRST.R, FIRST.A, FIRST.w, FIRST.F, FIRST.d);
  const found = readExercises(reader, bytes(HEAD + text));
  same(found, FIRST, "one piece");
  assert.strictEqual(found.text, text.slice(0, text.length - PAUSE.length));
  assert.strictEqual(readExercises(reader, bytes(PAUSE)), null, "an exercise is found once");
});

test("the introduction's form with question marks is no exercise", () => {
  assert.strictEqual(readExercises(newExerciseReader(), HEAD), null);
});

test("an exercise split across two pieces anywhere, as text and as bytes", () => {
  const text = HEAD + report(WIDE.R, WIDE.A, WIDE.w, WIDE.F, WIDE.d);
  const complete = text.indexOf("Abstand von R zu F = ") + `Abstand von R zu F = ${WIDE.d}\n`.length;
  for (let cut = 0; cut <= text.length; cut++) {
    for (const form of [(t) => t, bytes]) {
      const reader = newExerciseReader();
      const first = readExercises(reader, form(text.slice(0, cut)));
      const second = readExercises(reader, form(text.slice(cut)));
      if (cut >= complete) {
        same(first, WIDE, `cut at ${cut}, first piece`);
        assert.strictEqual(second, null, `cut at ${cut}: found again`);
      } else {
        assert.strictEqual(first, null, `cut at ${cut}: found in the first piece`);
        same(second, WIDE, `cut at ${cut}, second piece`);
      }
    }
  }
});

test("an exercise in pieces of one byte", () => {
  const reader = newExerciseReader();
  const text = report(FIRST.R, FIRST.A, FIRST.w, FIRST.F, FIRST.d);
  const found = [];
  for (const c of text) {
    const exercise = readExercises(reader, c);
    if (exercise) found.push(exercise);
  }
  assert.strictEqual(found.length, 1);
  same(found[0], FIRST, "bytes one by one");
});

test("of many exercises in one piece, the last; a broken-off one after it waits", () => {
  const reader = newExerciseReader();
  const many = [FIRST, WIDE, FAR].map((e) => report(e.R, e.A, e.w, e.F, e.d)).join("");
  const broken = report(FIRST.R, FIRST.A, FIRST.w, FIRST.F, FIRST.d).slice(0, 150);
  same(readExercises(reader, many + broken), FAR, "the last complete one");
  same(readExercises(reader, report(FIRST.R, FIRST.A, FIRST.w, FIRST.F, FIRST.d).slice(150)), FIRST, "completed");
});

test("a coordinate 0, negative zero and 10-digit coordinates", () => {
  const text = report(["0", "-0", "-2147483648"], ["2147483647", "-0", "0"], ["1", "-0", "0"],
                      ["-0", "-0", "-0"], "2147483648");
  const found = readExercises(newExerciseReader(), text);
  assert.ok(found);
  assert.deepStrictEqual(found.R, [0, 0, -2147483648]);
  assert.deepStrictEqual(found.A, [2147483647, 0, 0]);
  assert.strictEqual(found.d, 2147483648);
  for (const value of [...found.R, ...found.A, ...found.w, ...found.F]) {
    assert.ok(!Object.is(value, -0), "-0 is read as 0, which is written 0");
  }
});

test("what is kept between pieces stays short", () => {
  const reader = newExerciseReader();
  for (let piece = 0; piece < 2000; piece++) readExercises(reader, "Bitte warten ........\n".repeat(10));
  assert.ok(reader.rest.length <= 1024, `${reader.rest.length} characters kept`);
  readExercises(reader, report(FIRST.R, FIRST.A, FIRST.w, FIRST.F, FIRST.d));
  assert.strictEqual(reader.rest, PAUSE, "after an exercise only what follows it is kept");
});

// ---------------------------------------------------------------- the model and the screen

// The views the tests turn to: the start, and a spread of turns.
const VIEWS = [kStartView];
for (let yaw = -3; yaw <= 3; yaw += 0.7) {
  for (let pitch = -3; pitch <= 3; pitch += 0.9) VIEWS.push({ yaw, pitch });
}

test("the start view is the school book's sketch", () => {
  const close = (p, q) => Math.abs(p[0] - q[0]) < 1e-12 && Math.abs(p[1] - q[1]) < 1e-12;
  assert.ok(close(project([1, 0, 0], kStartView), [-0.5, -0.5]), "x1 toward the viewer, down left, shortened");
  assert.ok(close(project([0, 1, 0], kStartView), [1, 0]), "x2 to the right");
  assert.ok(close(project([0, 0, 1], kStartView), [0, 1]), "x3 up");
});

test("steps are 1, 2 or 5 times a power of ten, at least what is asked", () => {
  assert.deepStrictEqual([0.3, 1, 1.5, 2, 3, 7, 10, 11, 2e9].map(niceStep), [1, 1, 2, 2, 5, 10, 10, 20, 2e9]);
});

for (const [name, exercise] of [["-5..5", FIRST], ["full range", WIDE], ["far from the origin", FAR],
                                ["a coordinate 0", { R: [0, 3, 0], A: [0, 0, 0], w: [1, 0, 0], F: [0, 0, 0], d: 3 }]]) {
  test(`the model at ${name}: the exercise's points, R - F at a right angle to w`, () => {
    const model = figureModel(exercise);
    for (const key of ["R", "A", "F"]) {
      assert.ok(norm(model[key]) <= 1 + 1e-12, `${key} in the unit ball`);
      // Back from the model: the exercise's point, up to the rounding of doubles.
      const back = plus(times(model[key], model.size), model.centre);
      assert.ok(norm(minus(back, exercise[key])) <= 1e-9 * model.size + 1e-9, `${key} is the exercise's: ${back}`);
    }
    assert.ok(norm(minus(model.tip, model.A)) > 0, "w has a length");
    const h = minus(model.R, model.F), w = minus(model.tip, model.A);
    assert.ok(Math.abs(dot(h, w)) <= 1e-9 * norm(h) * norm(w), `R - F . w = ${dot(h, w)}`);
    assert.ok(Math.abs(dot(model.across, model.along)) < 1e-12, "the mark's sides at a right angle");
    assert.ok(model.crossAt.every(Number.isInteger) && norm(model.cross) <= 1 + 1e-12, "the axes cross in the ball");
    if (name === "far from the origin") {
      assert.ok(model.crossAt.every((c) => c !== 0), "far from the points the axes cross near them");
    } else if (name !== "full range") {
      assert.deepStrictEqual(model.crossAt, [0, 0, 0], "near the points the axes cross at the origin");
    }
  });

  test(`the scene at ${name}: finite, inside the box in every view, every axis at the crossing`, () => {
    const model = figureModel(exercise);
    for (const view of VIEWS) {
      const scene = sceneOf(model, view, exercise);
      for (const [index, axis] of scene.axes.entries()) {
        assert.ok(Number.isInteger(axis.crossAt) && Number.isInteger(axis.step), `axis x${index + 1}'s ticks`);
        assert.ok(Math.abs(axis.at[0] - scene.cross[0]) < 1e-12 && Math.abs(axis.at[1] - scene.cross[1]) < 1e-12,
                  `axis x${index + 1} through the crossing`);
      }
      for (const [width, height] of [[290, 580], [360, 200], [1200, 800]]) {
        const place = fitScene(scene, width, height, 30);
        for (const point of scenePoints(scene).map(place)) {
          assert.ok(point.every(Number.isFinite), `finite at ${JSON.stringify(view)}`);
          assert.ok(point[0] >= 30 - 1e-6 && point[0] <= width - 30 + 1e-6 &&
                    point[1] >= 30 - 1e-6 && point[1] <= height - 30 + 1e-6,
                    `${point} inside ${width} x ${height} at ${JSON.stringify(view)}`);
        }
      }
    }
  });
}

// The first exercise moved far out, in every direction: each coordinate far below 0, near 0 or
// far above it, by a million and by nearly 2^31 (the moved points stay 32-bit whole numbers).
// Moving all points alike keeps R - F at a right angle to w and |R - F| = 6.
const FAR_OUT = [];
for (const far of [1000000, 2147483600]) {
  for (const s1 of [-1, 0, 1]) {
    for (const s2 of [-1, 0, 1]) {
      for (const s3 of [-1, 0, 1]) {
        if (s1 === 0 && s2 === 0 && s3 === 0) continue;
        const by = [s1 * far, s2 * far, s3 * far];
        const moved = (p) => plus(p, by);
        FAR_OUT.push({ by, exercise: { R: moved(FIRST.R), A: moved(FIRST.A), w: FIRST.w, F: moved(FIRST.F), d: FIRST.d } });
      }
    }
  }
}

// A stand-in for the few parts of the DOM that web/figure.js uses, in an SVG box of `width` by
// `height` pixels: the global document makes its elements, `element` makes one more.
function standInDom(width, height) {
  const element = () => ({
    attributes: {}, children: [], textContent: "",
    setAttribute(key, value) { this.attributes[key] = String(value); },
    appendChild(child) { this.children.push(child); return child; },
    getBoundingClientRect() { return { width, height }; },
    style: {},
  });
  globalThis.document = { createElementNS: () => element() };
  return element;
}

// Texts measured as a wide sans-serif font would have them: the browser measures on a canvas.
const measure = (text, size) => ({ width: 0.62 * size * text.length, ascent: 0.93 * size, descent: 0.24 * size });

// What the figure draws, under node: web/figure.js on a stand-in for the DOM.
function drawnFigure(exercise, view, width, height) {
  const element = standInDom(width, height);
  const svg = element();
  const figure = { parts: makeFigureParts(svg), text: element(), printed: element(), exercise, view,
                   modelled: undefined, model: null, paper: false, measure };
  drawFigure(figure);
  const at = (part) => ["x1", "y1", "x2", "y2", "cx", "cy"].filter((key) => key in part.attributes)
    .map((key) => Number(part.attributes[key]));
  return {
    text: figure.text.textContent,
    points: Object.fromEntries(["A", "F", "R"].map((name) => [name, at(figure.parts.points[name].dot)])),
    axes: figure.parts.axes.map((axis) => at(axis.line)),
  };
}

test("far out in every direction: the axes cross by the exercise, whose model is the exercise's size", () => {
  const near = figureModel(FIRST);
  for (const { by, exercise } of FAR_OUT) {
    const what = `moved by ${by}`;
    const model = figureModel(exercise);
    for (const key of ["R", "A", "F"]) {
      const back = plus(times(model[key], model.size), model.centre);
      assert.ok(norm(minus(back, exercise[key])) <= 1e-9 * model.size + 1e-9, `${what}: ${key} is the exercise's: ${back}`);
    }
    const h = minus(model.R, model.F), w = minus(model.tip, model.A);
    assert.ok(Math.abs(dot(h, w)) <= 1e-9 * norm(h) * norm(w), `${what}: R - F . w = ${dot(h, w)}`);
    assert.strictEqual(model.step, near.step, `${what}: the ticks' step is the exercise's`);
    for (let i = 0; i < 3; i++) {
      // Along an axis the points lie far out on, the axes cross by them (a whole step, at most
      // a step from their middle there); along one they lie near 0 on, at the origin.
      const middle = by[i] + (Math.min(...[FIRST.R, FIRST.A, FIRST.F].map((p) => p[i]), FIRST.A[i] + FIRST.w[i]) +
                              Math.max(...[FIRST.R, FIRST.A, FIRST.F].map((p) => p[i]), FIRST.A[i] + FIRST.w[i])) / 2;
      if (by[i] === 0) {
        assert.strictEqual(model.crossAt[i], 0, `${what}: x${i + 1} crosses at 0`);
      } else {
        assert.ok(Math.abs(model.crossAt[i] - middle) <= model.step && model.crossAt[i] % model.step === 0,
                  `${what}: x${i + 1} crosses at ${model.crossAt[i]}, far from the points' ${middle}`);
      }
    }
    // The model is as large as that of the exercise near the origin, not as its distance from it.
    assert.ok(model.size <= 1.5 * near.size, `${what}: the model is ${model.size} units wide, near 0 ${near.size}`);
    assert.ok(norm(model.cross) <= 1 + 1e-12, `${what}: the axes cross in the ball`);
  }
});

test("far out in every direction: drawn, the points spread over the box, the axes cross by them", () => {
  for (const { by, exercise } of FAR_OUT) {
    for (const view of [kStartView, { yaw: 0.7, pitch: -0.4 }, { yaw: -2.1, pitch: 1.3 }]) {
      for (const [width, height] of [[480, 400], [290, 580]]) {
        const what = `moved by ${by}, ${width} x ${height}, view ${JSON.stringify(view)}`;
        const drawn = drawnFigure(exercise, view, width, height);
        const points = Object.values(drawn.points);
        for (const p of points) {
          assert.ok(p.length === 2 && p.every(Number.isFinite), `${what}: a point at ${p}`);
          assert.ok(p[0] >= 29 && p[0] <= width - 29 && p[1] >= 29 && p[1] <= height - 29, `${what}: ${p} inside`);
        }
        // A, F and R spread over a good part of the box, as near the origin, not as a dot.
        const extent = Math.max(Math.max(...points.map((p) => p[0])) - Math.min(...points.map((p) => p[0])),
                                Math.max(...points.map((p) => p[1])) - Math.min(...points.map((p) => p[1])));
        assert.ok(extent >= 0.25 * (Math.min(width, height) - 60), `${what}: A, F and R within ${extent} pixels`);
        // Every axis is drawn through the figure; in the start view x2 and x3, which lie in the
        // screen's plane, across a good part of it.
        for (const [index, line] of drawn.axes.entries()) {
          assert.ok(line.length === 4 && line.every(Number.isFinite), `${what}: axis x${index + 1} is drawn: ${line}`);
          const length = Math.hypot(line[2] - line[0], line[3] - line[1]);
          if (view === kStartView && index > 0) {
            assert.ok(length >= 0.25 * (Math.min(width, height) - 60), `${what}: axis x${index + 1} ${length} pixels long`);
          }
        }
        // The text names where the axes cross, by the exercise.
        const crossing = /die Achsen kreuzen sich in \((-?\d+) \| (-?\d+) \| (-?\d+)\)/.exec(drawn.text);
        assert.ok(crossing, `${what}: the text names the crossing: ${drawn.text}`);
        for (let i = 0; i < 3; i++) {
          assert.ok(Math.abs(Number(crossing[i + 1]) - by[i]) <= 10, `${what}: the axes cross at ${crossing[0]}`);
        }
      }
    }
  }
});

test("the start view keeps the school book's directions of the exercise's vectors", () => {
  // On the screen, R - F is the sketch of the exercise's R - F, scaled: right and up as the
  // school book draws them.
  const model = figureModel(FIRST);
  const scene = sceneOf(model, kStartView, FIRST);
  const shown = [scene.R[0] - scene.F[0], scene.R[1] - scene.F[1]];
  const h = minus(FIRST.R, FIRST.F);  // (4, 2, -4)
  const sketch = [h[1] - 0.5 * h[0], h[2] - 0.5 * h[0]];  // (0, -6)
  assert.ok(Math.abs(shown[0] * sketch[1] - shown[1] * sketch[0]) < 1e-12, `${shown} along ${sketch}`);
  assert.ok(shown[0] * sketch[0] + shown[1] * sketch[1] > 0, "the same way");
});

// ---------------------------------------------------------------- drawing at most once a frame

test("exercises by the thousand ask for one frame; the first quiet one draws the last", () => {
  // web/figure.js on a stand-in for the DOM, whose frames the test runs (at the times it says).
  // Each draw sets the SVG's viewBox, at which the test notes what is drawn (what the drawing
  // looks like is page_test.py's).
  const frames = [];
  globalThis.requestAnimationFrame = (frame) => frames.push(frame);
  const element = standInDom(480, 400);
  const drawn = [];
  const svg = element();
  const setAttribute = svg.setAttribute;
  svg.setAttribute = function (key, value) {
    if (key === "viewBox") drawn.push(figure.exercise.d);
    setAttribute.call(this, key, value);
  };
  const figure = { reader: newExerciseReader(), heard: [], exercise: null, frame: 0, stale: false,
                   waitsSince: null, parts: makeFigureParts(svg), text: element(), printed: element(), view: kStartView,
                   modelled: undefined, model: null, paper: false, measure };
  const hear = (from, to) => {
    for (let n = from; n <= to; n++) figureHears(figure, bytes(report(FIRST.R, FIRST.A, FIRST.w, FIRST.F, n)));
  };
  const frame = (now) => {
    assert.strictEqual(frames.length, 1, `one frame asked for before ${now} ms`);
    frames.shift()(now);
  };
  hear(1, 3000);
  frame(1000);
  assert.deepStrictEqual(drawn, [], "no draw in a frame with output");
  frame(1016);
  assert.deepStrictEqual(drawn, [3000], "the first quiet frame draws the last exercise");
  assert.strictEqual(frames.length, 0, "and asks for no more");
  // Output goes on coming, frame after frame: no draw until kBusyDraw has passed.
  for (let at = 1; at <= 20; at++) {
    hear(3000 + at, 3000 + at);
    frame(1016 + 16 * at);
  }
  assert.deepStrictEqual(drawn, [3000, 3017], "while output keeps coming, a draw once it has waited 250 ms");
  frame(1500);
  assert.deepStrictEqual(drawn, [3000, 3017, 3020], "then the last, in the first quiet frame");
  // The program waits, or writes what is no exercise: nothing is drawn.
  figureHears(figure, bytes(PAUSE));
  frame(1516);
  figureHears(figure, bytes("Es gibt 3020 Aufgaben zum Ueben\n"));
  frame(1532);
  assert.deepStrictEqual(drawn, [3000, 3017, 3020], "nothing drawn while no exercise comes");
  assert.strictEqual(frames.length, 0, "no frame asked for while nothing comes");
});

test("the last exercise of many pieces, of a huge piece, and after a piece too long to keep", () => {
  const one = (n) => report(FIRST.R, FIRST.A, FIRST.w, FIRST.F, n);
  const pieces = [];
  for (let n = 1; n <= 500; n++) pieces.push(bytes(one(n)));
  assert.strictEqual(readPieces(newExerciseReader(), pieces).d, 500, "many pieces");
  let huge = "";
  for (let n = 1; n <= 3000; n++) huge += one(n);
  assert.strictEqual(readPieces(newExerciseReader(), [one(1), bytes(huge)]).d, 3000, "a huge piece");
  // An exercise broken off, then more output than is kept, then the rest of an exercise: the
  // rest alone is no exercise.
  const reader = newExerciseReader();
  assert.strictEqual(readPieces(reader, [one(7).slice(0, 200)]), null);
  assert.strictEqual(readPieces(reader, ["x".repeat(20000), one(8).slice(200)]), null);
  assert.strictEqual(readPieces(reader, [one(9)]).d, 9);
  assert.strictEqual(readPieces(reader, []), null, "no pieces");
  // The beginning kept from before a long output does not join the beginning of what is read
  // of it: here the two would make an exercise that the output does not hold.
  readPieces(reader, [one(7).slice(0, 200)]);
  const rest = one(8).slice(200);
  assert.strictEqual(readPieces(reader, ["x".repeat(20000) + rest + "y".repeat(16384 - rest.length)]), null,
                     "nothing but a part of an exercise");

});

runTests("figure");
