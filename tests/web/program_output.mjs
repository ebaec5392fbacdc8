// The program's output for `answers` on a pipe, cut to its first `bytes` bytes; the program is
// then ended (at wide bounds it would search for longer than anyone waits). For the node tests
// that run the built program (line_breaks_test.mjs, no_exercise_reason_test.mjs).
import childProcess from "node:child_process";

export function programOutput(program, answers, bytes) {
  return new Promise((resolve, reject) => {
    const child = childProcess.spawn(program, [], { stdio: ["pipe", "pipe", "inherit"] });
    let output = "";
    child.stdout.on("data", (data) => {
      output += data.toString("latin1");
      if (output.length >= bytes) child.kill();
    });
    child.on("close", () => resolve(output.slice(0, bytes)));
    child.on("error", reject);
    child.stdin.end(answers);
  });
}
