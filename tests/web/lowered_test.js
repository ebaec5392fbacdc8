// Every script of the built page (and the service worker of the folder for a web server) is in
// JavaScript that Safari 15, Firefox ESR 115 and Chrome 100 can compile: each parses as a script
// of ECMAScript 2022, the language of those browsers, and holds none of what Safari added only
// in 16.4 (class static blocks, lookbehind in regular expressions, also where a regular
// expression is made from a string). A page whose scripts were not lowered fails here: xterm.js
// has class static blocks.
//
//     NODE_PATH=/usr/share/nodejs node lowered_test.js SERVICE_WORKER PAGE...   (Debian's acorn)
"use strict";
const fs = require("fs");
const acorn = require("acorn");
const walk = require("acorn-walk");

const LOOKBEHIND = /\(\?<[=!]/;

// What in `code` (one script) Safari 15 cannot compile, as a list of findings.
function tooNew(code) {
  let tree;
  try {
    tree = acorn.parse(code, { ecmaVersion: 2022, sourceType: "script" });
  } catch (error) {
    return [`not ECMAScript 2022: ${error.message}`];
  }
  const found = [];
  walk.full(tree, (node) => {
    if (node.type === "StaticBlock") found.push(`a class static block at ${node.start}`);
    if (node.regex && (LOOKBEHIND.test(node.regex.pattern) || /[v]/.test(node.regex.flags))) {
      found.push(`the regular expression /${node.regex.pattern}/${node.regex.flags}`);
    }
    if ((node.type === "NewExpression" || node.type === "CallExpression") && node.callee.name === "RegExp" &&
        node.arguments[0] && typeof node.arguments[0].value === "string" && LOOKBEHIND.test(node.arguments[0].value)) {
      found.push(`RegExp(${JSON.stringify(node.arguments[0].value)})`);
    }
  }, { ...walk.base, StaticBlock: (node, state, c) => { for (const s of node.body) c(s, state, "Statement"); } });
  return found;
}

function scriptsOf(html) {
  const scripts = [];
  // The scripts that run: those without a type, and the worker's (text/plain, id="program").
  const element = /<script(?: type="([^"]*)")?(?: id="([^"]*)")?>([\s\S]*?)<\/script>/g;
  for (let match; (match = element.exec(html)) !== null; ) {
    const [, type, id, code] = match;
    if (type === undefined || id === "program") scripts.push({ name: id || `script ${scripts.length + 1}`, code });
  }
  return scripts;
}

const [workerFile, ...pageFiles] = process.argv.slice(2);
const scripts = [{ name: "sw.js", code: fs.readFileSync(workerFile, "utf8") }];
for (const pageFile of pageFiles) {
  const found = scriptsOf(fs.readFileSync(pageFile, "utf8"));
  // problem.js, the program with its worker, page.js, xterm.js, its fit addon and the call that
  // opens the terminal at least.
  if (found.length < 6 || !found.some((script) => script.name === "program")) {
    throw new Error(`${pageFile}: found ${found.length} scripts, the program's ${found.some((s) => s.name === "program") ? "among them" : "not"}`);
  }
  scripts.push(...found.map((script) => ({ ...script, name: `${pageFile}: ${script.name}` })));
}
let failed = false;
for (const { name, code } of scripts) {
  const found = tooNew(code);
  if (found.length > 0) {
    failed = true;
    console.log(`${name} (${code.length} characters): ${found.slice(0, 5).join("; ")}` +
                (found.length > 5 ? ` and ${found.length - 5} more` : ""));
  }
}
if (failed) process.exit(1);
console.log(`lowered: ${scripts.length} scripts, each ECMAScript 2022 without what Safari 15 lacks`);
