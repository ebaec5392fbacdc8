// The program's output for the page's tests under node: the native program run with answers on
// a pipe, as text cut to a length, or read back with web/exercise_reader.js, one exercise after
// another.
import childProcess from "node:child_process";
import { newExerciseReader, readExercises } from "../../web/exercise_reader.js";

const PAUSE = "Weitere Aufgabe mit Loesung: Bitte Taste druecken\n";

// The exercises the program at `program` writes for the bounds lower..upper, in its order: all of
// them, or, if `most` is given, the first `most` (the program is then ended: at wide bounds it
// would search for longer than anyone waits). Each is complete: it is read only once its pause
// line has come.
function programExercises(program, lower, upper, most) {
  return new Promise((resolve, reject) => {
    const child = childProcess.spawn(program, [], { stdio: ["pipe", "pipe", "inherit"] });
    const reader = newExerciseReader();
    const exercises = [];
    let output = "";
    let ended = false;
    child.stdout.on("data", (data) => {
      if (ended) return;
      output += data.toString("ascii");
      // Each exercise is handed to the reader alone, with its pause line.
      for (let pause = output.indexOf(PAUSE); pause >= 0; pause = output.indexOf(PAUSE)) {
        const exercise = readExercises(reader, output.slice(0, pause + PAUSE.length));
        output = output.slice(pause + PAUSE.length);
        if (exercise === null) {
          ended = true;
          child.kill();
          reject(new Error(`a pause without an exercise before it, at exercise ${exercises.length + 1}`));
          return;
        }
        exercises.push(exercise);
        if (most !== undefined && exercises.length >= most) {
          ended = true;
          child.kill();
          return;
        }
      }
    });
    child.on("close", () => resolve(exercises));
    child.on("error", reject);
    child.stdin.end(`j\n${lower} ${upper}\n`);
  });
}

// The program's output for `answers`, cut to its first `bytes` bytes; the program is then ended
// (at wide bounds it would search for longer than anyone waits).
function programOutput(program, answers, bytes) {
  return new Promise((resolve, reject) => {
    const child = childProcess.spawn(program, [], { stdio: ["pipe", "pipe", "inherit"] });
    let output = "";
    child.stdout.on("data", (data) => {
      output += data.toString("ascii");
      if (output.length >= bytes) child.kill();
    });
    child.on("close", () => resolve(output.slice(0, bytes)));
    child.on("error", reject);
    child.stdin.end(answers);
  });
}

export { programExercises, programOutput };
