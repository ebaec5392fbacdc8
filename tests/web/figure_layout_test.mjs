// The figure's layout under node: web/labels.js places each label clear of the labels before it
// and of what must stay seen, and lets a tick value give way; web/figure_layout.js lays out the
// exercises of the program's bounds (and exercises made here) in boxes from a turned phone's to a
// large desktop's and in a spread of views, with no label on a label, a point or a tick value, the
// right angle's mark at least 12 px, the points filling the box and the lines reaching its
// edges; large tick values are written as powers of ten; and web/projection.js's start view is
// the school book's but where g would lie on an axis's drawing or shrink to a point.
//
//     node tests/web/figure_layout_test.mjs
import assert from "node:assert";
import { placeLabels, boxesMeet, boxAround } from "../../web/labels.js";
import { figureLayout, labelSize, tickText } from "../../web/figure_layout.js";
import { figureModel, startView, project, kStartView, unit, plus, times, minus, dot, norm } from "../../web/projection.js";
import { test, runTests } from "./test_runner.mjs";

// ---------------------------------------------------------------- placing labels

const BOX = { width: 200, height: 100 };

test("a label takes its first free place; one that wants a taken place takes its next", () => {
  const labels = [{ width: 20, height: 10, places: [[50, 50], [100, 50]], near: [50, 50] },
                  { width: 20, height: 10, places: [[52, 50], [50, 70]], near: [50, 50] }];
  assert.deepStrictEqual(placeLabels(labels, [], [], BOX, 1), [[50, 50], [50, 70]]);
});

test("a place outside the box or on what must stay seen is not taken", () => {
  const labels = [{ width: 20, height: 10, places: [[195, 50], [50, 50], [150, 50]], near: [150, 50] }];
  const dot = { left: 45, top: 45, right: 55, bottom: 55 };
  assert.deepStrictEqual(placeLabels(labels, [dot], [], BOX, 1), [[150, 50]]);
});

test("a place across a line counts as some places further on", () => {
  const line = [[50, 0], [50, 100]];
  const labels = [{ width: 20, height: 10, places: [[50, 50], [20, 20], [150, 50]], near: [50, 50] }];
  assert.deepStrictEqual(placeLabels(labels, [], [line], BOX, 1), [[20, 20]], "the next place clear of the line");
  const crowded = [{ width: 20, height: 10, places: [[50, 50]], near: [50, 50] }];
  assert.deepStrictEqual(placeLabels(crowded, [], [line], BOX, 1), [[50, 50]], "on the line where it has no other");
});

test("a tick value with no free place gives way; a label that may not finds the nearest free place", () => {
  const first = { width: 20, height: 10, places: [[50, 50]], near: [50, 50] };
  const tick = { width: 20, height: 10, places: [[55, 52]], near: [55, 52], optional: true };
  const name = { width: 20, height: 10, places: [[48, 48]], near: [48, 48] };
  const placed = placeLabels([first, tick, name], [], [], BOX, 1);
  assert.strictEqual(placed[1], null, "the tick value gives way");
  assert.ok(placed[2] !== null, "the name is placed");
  const a = boxAround(50, 50, 20, 10, 1), b = boxAround(placed[2][0], placed[2][1], 20, 10, 1);
  assert.ok(!boxesMeet(a, b), `the name at ${placed[2]} is clear of the first label`);
  assert.ok(Math.hypot(placed[2][0] - 48, placed[2][1] - 48) < 25, `and near its object: ${placed[2]}`);
});

test("a place with a size of its own is for a label of that size", () => {
  const wide = { width: 60, height: 10, places: [[100, 50]], near: [100, 50] };
  const tick = { width: 10, height: 10, places: [Object.assign([60, 50], { width: 40, height: 10 }), [20, 20]],
                 near: [60, 50], optional: true };
  assert.deepStrictEqual(placeLabels([wide, tick], [], [], BOX, 1), [[100, 50], [20, 20]]);
});

// ---------------------------------------------------------------- tick values

test("tick values: in full up to four digits, large ones as powers of ten", () => {
  const cases = [[2, "2"], [-4, "-4"], [500, "500"], [1000, "1000"], [9999, "9999"], [10000, "10⁴"],
                 [20000, "2·10⁴"], [25000, "2,5·10⁴"], [120000, "1,2·10⁵"], [-500000, "-5·10⁵"],
                 [1000000000, "10⁹"], [2000000000, "2·10⁹"], [-2000000000, "-2·10⁹"], [1230000, "1,23·10⁶"],
                 [1234000, "1234000"], [2147483602, "2147483602"], [123450000, "123450000"]];
  for (const [value, text] of cases) assert.strictEqual(tickText(value), text, `${value}`);
});

// ---------------------------------------------------------------- the start view

const DEGREE = Math.PI / 180;

// The angle between two lines of the plane, 0 to 90 degrees.
function lineAngle(a, b) {
  const cos = Math.abs(a[0] * b[0] + a[1] * b[1]) / (Math.hypot(...a) * Math.hypot(...b));
  return Math.acos(Math.min(1, cos));
}

function angle(a, b) {
  return Math.acos(Math.min(1, Math.max(-1, (a[0] * b[0] + a[1] * b[1]) / (Math.hypot(...a) * Math.hypot(...b)))));
}

const AXES = [[1, 0, 0], [0, 1, 0], [0, 0, 1]];

test("the start view: the school book's, but turned a little where g would lie on an axis's drawing", () => {
  // (w, what): w whose drawing in the school book's view lies on an axis's drawing or is a point,
  // and w a little off those; the x1 axis's drawing is that of (1, 1, 1), x2's of (2, 0, 1),
  // x3's of (2, 1, 0); (2, 1, 1) is drawn as a point.
  const turned = [[[-1, -1, -1], "on x1's drawing"], [[-2147483645, -2147483644, -2147483640], "the full range's"],
                  [[-997, -996, -992], "-1000..1000's"], [[1, 1, 1.05], "near x1's drawing"],
                  [[2, 0, 1], "on x2's drawing"], [[2, 0.1, 1], "near x2's drawing"], [[2, 1, 0], "on x3's drawing"],
                  [[2, 1, 0.1], "near x3's drawing"], [[2, 1, 1], "a point"], [[-2, -1.02, -1], "nearly a point"]];
  for (const [w, what] of turned) {
    const view = startView({ along: unit(w) });
    assert.ok(view.yaw !== 0 || view.pitch !== 0, `${what}: turned`);
    assert.ok(Math.abs(view.yaw) <= 20 * DEGREE && Math.abs(view.pitch) <= 12 * DEGREE, `${what}: a little`);
    const g = project(unit(w), view);
    assert.ok(Math.hypot(...g) >= 0.3, `${what}: g no point (${Math.hypot(...g)})`);
    for (const [index, axis] of AXES.entries()) {
      // The axes as the school book has them: x1 down to the left, x2 to the right, x3 up.
      const apart = angle(project(axis, view), project(axis, kStartView));
      assert.ok(apart <= 15 * DEGREE, `${what}: x${index + 1} turned by ${apart / DEGREE} degrees`);
      assert.ok(lineAngle(g, project(axis, view)) >= 12 * DEGREE,
                `${what}: g ${lineAngle(g, project(axis, view)) / DEGREE} degrees from x${index + 1}`);
    }
  }
  // w along an axis in space is drawn along it, rightly: no turn would part them. And w of
  // the default bounds, and others clear of every axis.
  for (const w of [[1, 0, 0], [0, 1, 0], [0, 0, 1], [-1, 0.05, 0], [0, 0.05, -1], [3, 4, 5], [1, -2, 2], [0, 1, 2]]) {
    assert.deepStrictEqual(startView({ along: unit(w) }), kStartView, `w(${w}): the school book's view`);
  }
});

// ---------------------------------------------------------------- the layout

// A measure of text as DejaVu Sans has it, a little wide: the page measures in the browser.
function measure(text, size, bold) {
  return { width: text.length * size * (bold ? 0.7 : 0.64), ascent: 0.93 * size, descent: 0.24 * size };
}

// The exercises: the program's first at -5..5, -1000..1000 and the full range, one far from
// the origin, one with zeros, and exercises made here (F = A + t w, R - F at a right angle to w).
const EXERCISES = [
  { R: [2, 2, -2], A: [-5, -4, -3], w: [3, 4, 5], F: [-2, 0, 2], d: 6 },
  { R: [573, -971, 387], A: [-1000, -999, -998], w: [-997, -996, -992], F: [-3, -3, -6], d: 1193 },
  { R: [1137420417, -1958646438, 821226010], A: [-2147483648, -2147483647, -2147483646],
    w: [-2147483645, -2147483644, -2147483640], F: [-3, -3, -6], d: 2409239141 },
  { R: [2147483606, 2147483594, 2147483603], A: [2147483599, 2147483598, 2147483598], w: [1, 2, 2],
    F: [2147483600, 2147483600, 2147483600], d: 9 },
  { R: [0, 3, 0], A: [0, 0, 0], w: [1, 0, 0], F: [0, 0, 0], d: 3 },
];
let seed = 7;
function random(low, high) {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return low + seed % (high - low + 1);
}
for (let n = 0; n < 6; n++) {
  const w = [random(-9, 9), random(-9, 9), random(1, 9)];
  const A = [random(-50, 50), random(-50, 50), random(-50, 50)];
  const F = plus(A, times(w, random(1, 3)));
  const other = [random(-9, 9), random(-9, 9), random(-9, 9)];
  const across = [w[1] * other[2] - w[2] * other[1], w[2] * other[0] - w[0] * other[2], w[0] * other[1] - w[1] * other[0]];
  if (norm(across) === 0) continue;
  const R = plus(F, across);
  EXERCISES.push({ R, A, w, F, d: Math.round(norm(across)) });
}

// Boxes: a small one, a turned phone's, a phone's, an upright tablet's, a tablet's beside the
// terminal, the desktops', a flat and a tall one, and paper's.
const BOXES = [[240, 180], [288, 300], [377, 208], [755, 318], [288, 520], [508, 612], [1062, 958], [1000, 250],
               [250, 800], [700, 520]];
const VIEWS = [null];  // null: the exercise's start view
for (let yaw = -3; yaw <= 3; yaw += 0.7) {
  for (let pitch = -3; pitch <= 3; pitch += 0.9) VIEWS.push({ yaw, pitch });
}

function circleBox(p, r) {
  return { left: p[0] - r, top: p[1] - r, right: p[0] + r, bottom: p[1] + r };
}

// What lies on what in a layout: pairs of labels, and labels on the points; and the labels
// that should be there and are not, and those outside the box.
function faults(layout, box) {
  const found = [];
  const labels = Object.entries(layout.labels);
  for (let i = 0; i < labels.length; i++) {
    const [name, placed] = labels[i];
    const b = placed.box;
    if (b.left < 0 || b.top < 0 || b.right > box.width || b.bottom > box.height) found.push(`${name} outside the box`);
    for (let j = i + 1; j < labels.length; j++) {
      if (boxesMeet(b, labels[j][1].box)) found.push(`${name} on ${labels[j][0]}`);
    }
    if (layout.exercise) {
      for (const point of ["A", "F", "R"]) {
        if (boxesMeet(b, circleBox(layout.exercise[point], layout.dot))) found.push(`${name} on the point ${point}`);
      }
    }
  }
  layout.axes.forEach((axis, index) => {
    if (!axis) return;
    // A tick on every axis longer than some labels (unless even a step of 1 is too long for
    // it), ticks 8 px apart at least, at whole numbers.
    const long = Math.hypot(axis.line[1][0] - axis.line[0][0], axis.line[1][1] - axis.line[0][1]) > 4 * layout.size;
    if (long && axis.ticks.length === 0 && axis.step > 1) found.push(`x${index + 1} without ticks at a step of ${axis.step}`);
    axis.ticks.forEach((tick, i) => {
      if (!Number.isInteger(tick.value)) found.push(`x${index + 1}: a tick at ${tick.value}`);
      const next = axis.ticks[i + 1];
      if (next && Math.hypot(next.at[0] - tick.at[0], next.at[1] - tick.at[1]) < 8 - 1e-9) found.push(`x${index + 1}: ticks closer than 8 px`);
    });
  });
  const wanted = layout.exercise ? ["A", "F", "R", "g", "w", "h"] : [];
  layout.axes.forEach((axis, index) => { if (axis) wanted.push(`x${index + 1}`); });
  for (const name of wanted) if (!(name in layout.labels)) found.push(`no label ${name}`);
  return found;
}

test("no label on a label, a point or a tick value, in every box and view; every label and ticks there", () => {
  let layouts = 0, values = 0;
  const bad = [];
  for (const exercise of EXERCISES) {
    const model = figureModel(exercise);
    const start = startView(model);
    for (const view of VIEWS) {
      for (const [width, height] of BOXES) {
        const box = { width, height };
        const layout = figureLayout(model, view || start, exercise, box, labelSize(box), measure);
        layouts += 1;
        values += ["value1", "value2", "value3"].filter((name) => name in layout.labels).length;
        for (const fault of faults(layout, box)) bad.push(`${JSON.stringify(exercise.w)} ${width}x${height} ${JSON.stringify(view)}: ${fault}`);
      }
    }
  }
  assert.deepStrictEqual(bad.slice(0, 10), [], `${bad.length} faults`);
  // Tick values give way only now and then.
  assert.ok(values >= 1.5 * layouts, `${values} tick values in ${layouts} layouts`);
});

test("the empty figure: the axes with their names and values, none on another", () => {
  const model = { cross: [0, 0, 0], crossAt: [0, 0, 0], size: 6, step: 2 };
  for (const [width, height] of BOXES) {
    const box = { width, height };
    const layout = figureLayout(model, kStartView, null, box, labelSize(box), measure);
    assert.deepStrictEqual(faults(layout, box), [], `${width}x${height}`);
    assert.strictEqual(Object.keys(layout.labels).length, 6, `${width}x${height}: ${Object.keys(layout.labels)}`);
  }
});

test("the figure fills its box: the points to its margins, the lines to its edges; labels grow with it", () => {
  for (const exercise of EXERCISES.slice(0, 4)) {
    const model = figureModel(exercise);
    for (const [width, height] of BOXES) {
      const box = { width, height }, size = labelSize(box);
      const layout = figureLayout(model, startView(model), exercise, box, size, measure);
      const { A, F, R, tip } = layout.exercise;
      const xs = [A, F, R, tip].map((p) => p[0]), ys = [A, F, R, tip].map((p) => p[1]);
      const filled = Math.max((Math.max(...xs) - Math.min(...xs)) / (width - 5.2 * size),
                              (Math.max(...ys) - Math.min(...ys)) / (height - 5.2 * size));
      assert.ok(filled > 0.9, `${width}x${height}: the points span ${filled} of the room`);
      const ends = [];
      for (const axis of layout.axes) if (axis) ends.push(...axis.line);
      ends.push(...layout.exercise.g);
      const across = Math.max(...ends.map((p) => p[0])) - Math.min(...ends.map((p) => p[0]));
      const up = Math.max(...ends.map((p) => p[1])) - Math.min(...ends.map((p) => p[1]));
      assert.ok(across >= 0.65 * width && up >= 0.65 * height,
                `${width}x${height}: the lines span ${across} x ${up}`);
    }
  }
  assert.deepStrictEqual([[240, 180], [377, 208], [508, 612], [1062, 958]].map(([width, height]) => labelSize({ width, height })),
                         [13, 13, 17, 20]);
});

test("the right angle's mark: sides of at least 12 px in the start view, in every box", () => {
  for (const exercise of EXERCISES) {
    const model = figureModel(exercise);
    for (const [width, height] of BOXES) {
      const box = { width, height };
      const layout = figureLayout(model, startView(model), exercise, box, labelSize(box), measure);
      const [a, corner, b] = layout.exercise.mark, F = layout.exercise.F;
      for (const [from, to] of [[F, a], [a, corner], [corner, b], [b, F]]) {
        const side = Math.hypot(to[0] - from[0], to[1] - from[1]);
        assert.ok(side >= 12 - 1e-9, `${JSON.stringify(exercise.w)} ${width}x${height}: a side of ${side} px`);
      }
    }
  }
});

runTests("figure layout");
