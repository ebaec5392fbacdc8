// What the node tests made of named tests share (figure_test.mjs, figure_layout_test.mjs,
// no_exercise_reason_test.mjs): test() adds a test, runTests() runs them in order, awaiting those
// that are async, and says FAILED with the name and the message of each that fails. One failure
// ends the process with 1 once all have run; else it says how many passed, under its title.
const tests = [];

export function test(name, body) {
  tests.push([name, body]);
}

export async function runTests(title) {
  let failed = 0;
  for (const [name, body] of tests) {
    try {
      await body();
    } catch (error) {
      failed += 1;
      console.log(`FAILED: ${name}: ${error.message}`);
    }
  }
  if (failed > 0) process.exit(1);
  console.log(`${title}: ${tests.length} tests passed`);
}
