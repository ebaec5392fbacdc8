"""The worksheet (web/worksheet.js) as a teacher makes and prints it, in each engine:

- The bounds in use are the terminal's: after j and -4 5 typed on the terminal, the sheet's
  exercises are exercises of the native program at -4..5 (build/lotfuss run here), its bounds are
  printed, and the terminal's run goes on as before (its text unchanged by the sheet, the next
  Enter shows its next exercise).
- Printed to PDF on A4 (where the engine prints: Chromium through its DevTools, Firefox through
  WebDriver BiDi; the two WebKits' drivers print no PDF, there the same is read from the page in
  print media): the exercises on the first sheets, with their figures' labels but without a
  solution (no F, no h, no d, no "F =" or "d ="); the solutions on a later sheet, whose F and d
  are the program's for each exercise; the figures' labels of 9 pt at least; the sheet number on
  the first sheet and on the solutions.
- Served with page_test.py's report-only content security policy (served.py), the page loads
  nothing from elsewhere while it makes the sheets and its second run: the browser reports only
  the probe loaded on purpose at the end.
- In Chromium, axe-core finds no serious or critical violation in the open worksheet.
- The same sheet number gives the same exercises (also after another number), another number
  others; the exercises of a sheet lie on lines of their own (they differ in A or w); 1 and 12
  exercises as asked for, a count out of range held to 1..12. At -2..3, where there is no
  exercise, the reason and no sheet.

    worksheet_test.py PAGE_HTML NATIVE_PROGRAM [ENGINE ...]
"""
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engines  # noqa: E402
import pdf_text  # noqa: E402
from chromium import TERMINAL_TEXT, until  # noqa: E402
from served import PROBE, serve  # noqa: E402

MINUS = "\u2212"
EXERCISE = re.compile(r"Vom Punkt R\((-?\d+) \| (-?\d+) \| (-?\d+)\)\nwird das Lot auf eine Gerade geworfen\. "
                      r"Diese hat den Aufpunkt \nA\((-?\d+) \| (-?\d+) \| (-?\d+)\) und den Richtunsvektor "
                      r"w\((-?\d+) , (-?\d+) , (-?\d+)\)\nund trifft die Gerade im Fusspunkt "
                      r"F\((-?\d+) \| (-?\d+) \| (-?\d+)\)\nAbstand von R zu F = (\d+)\n")
# The exercise's words on the sheet, its R, A and w.
GIVEN = re.compile(r"Vom Punkt R\((\S+) \| (\S+) \| (\S+)\) wird das Lot auf die Gerade g gefällt, die durch "
                   r"A\((\S+) \| (\S+) \| (\S+)\) geht und den Richtungsvektor w = \((\S+), (\S+), (\S+)\) hat\.")
# A figure's label: the axes, the tick values, g, w and the points.
LABEL = re.compile(r"x[123]|-?[0-9]+|-?[0-9,]*·?10[⁰¹²³⁴⁵⁶⁷⁸⁹]+|[gwARFh]|h, d = .*")
SOLUTION_WORDS = re.compile(r"F = \(|d = |h, d|Lotfußpunkt F\(|RF")
# How long the test waits for a step of the page (a sheet, an exercise, the terminal's text), in
# seconds: twice as long as the other page tests wait (chromium.until).
WAIT = 60


def number(text):
    return int(text.replace(MINUS, "-"))


def native_exercises(program, lower, upper):
    """Every exercise of the native program at lower..upper: (R, A, w) -> (F, d)."""
    answers = f"j\n{lower} {upper}\n" + "\n" * 5000
    out = subprocess.run([program], input=answers, stdout=subprocess.PIPE, text=True, timeout=60).stdout
    found = {}
    for m in EXERCISE.finditer(out):
        n = [int(v) for v in m.groups()]
        found[(tuple(n[0:3]), tuple(n[3:6]), tuple(n[6:9]))] = (tuple(n[9:12]), n[12])
    assert found, "the native program wrote no exercise"
    return found


def terminal(engine):
    return engine.script(f"return window.lotfussTerminal ? {TERMINAL_TEXT} : ''")


def make_sheet(engine, count, sheet_number, first=False):
    """Asks for a sheet (by the key the first time, then by the form) and waits until it is made;
    returns the status line."""
    engine.script("document.getElementById('worksheet').removeAttribute('data-sheet');"
                  "document.getElementById('worksheet-count').value = arguments[0];"
                  "document.getElementById('worksheet-number').value = arguments[1];", str(count), str(sheet_number))
    if first:
        engine.click("worksheet-key")
    else:
        engine.script("document.getElementById('worksheet-form').requestSubmit()")
    until(f"sheet {sheet_number}",
          lambda: engine.script("return document.getElementById('worksheet').dataset.sheet"), WAIT)
    return engine.script("return document.getElementById('worksheet-status').textContent")


def sheet_exercises(engine):
    """The exercises on the sheet as the page shows them: (R, A, w) of each."""
    given = engine.script("return [...document.querySelectorAll('.sheet-given')].map((p) => p.textContent)")
    found = []
    for text in given:
        m = GIVEN.match(text)
        assert m, f"an exercise's words: {text!r}"
        n = [number(v) for v in m.groups()]
        found.append((tuple(n[0:3]), tuple(n[3:6]), tuple(n[6:9])))
    return found


def printed(engine):
    """The page printed to PDF on A4, or None where the engine's driver prints no PDF."""
    if engine.name == "chromium":
        return base64.b64decode(engine.driver.execute_cdp_cmd(
            "Page.printToPDF", {"paperWidth": 8.27, "paperHeight": 11.69, "preferCSSPageSize": True})["data"])
    if engine.name == "firefox":
        return base64.b64decode(engine._ask({"pdf": True}))
    try:
        from selenium.webdriver.common.print_page_options import PrintOptions
        options = PrintOptions()
        options.page_width, options.page_height = 21.0, 29.7
        return base64.b64decode(engine.driver.print_page(options))
    except Exception as error:  # WebKitWebDriver and WPEWebDriver have no command Print Page
        print(f"  {engine.name}: no PDF from its driver ({type(error).__name__}); its sheet is read in the page instead")
        return None


def check_pdf(pdf, chosen, native, sheet_number, where, labels_as_text):
    """The sheets of the PDF: the exercises first, without solutions, the solutions after them.
    Where the engine prints the figures' labels as text (not Firefox, which draws SVG text
    with a rim as outlines), their size in points."""
    sheets = pdf_text.page_texts(pdf)
    solution_sheet = next((at for at, texts in enumerate(sheets) if any(t.startswith("Lösungen zu Blatt-Nr.")
                                                                       for t, _ in texts)), None)
    assert solution_sheet is not None and solution_sheet > 0, f"{where}: no sheet of solutions after the exercises"
    tasks = [t for texts in sheets[:solution_sheet] for t, _ in texts]
    assert any(f"Blatt-Nr. {sheet_number}" in t for t, _ in sheets[0]), f"{where}: the first sheet has no number"
    # Firefox puts a paragraph's lines into one text, Chromium each line into one of its own.
    text = " ".join(tasks)
    headings = re.findall(r"Aufgabe \d+", text)
    assert headings == [f"Aufgabe {k + 1}" for k in range(len(chosen))], f"{where}: the exercises: {headings}"
    spoiled = [t for t in tasks if SOLUTION_WORDS.search(t) or t in ("F", "h")]
    assert not spoiled, f"{where}: a solution on the exercises' sheets: {spoiled}"
    for R, A, w in chosen:
        assert f"R({' | '.join(map(str, R))})".replace("-", MINUS) in text, f"{where}: R {R} not on the sheet"
    labels = [(t, p) for texts in sheets[:solution_sheet] for t, p in texts if LABEL.fullmatch(t)]
    if labels_as_text:
        assert len(labels) >= 7 * len(chosen), f"{where}: the figures' labels: {labels}"
        assert min(p for _, p in labels) >= 9, f"{where}: labels below 9 pt: {[l for l in labels if l[1] < 9]}"
    else:
        assert not labels, f"{where}: labels as text, which this engine draws as outlines: {labels}"
    # The lines of the solutions as printed, blanks left out (a long line wraps where it may).
    solutions = "".join(t for texts in sheets[solution_sheet:] for t, _ in texts).replace(" ", "")
    # Each exercise's solution, from its heading to the next: its R, the program's F and d.
    parts = re.split(r"Aufgabe(\d+)(?=R\()", solutions)
    worked = dict(zip(parts[1::2], parts[2::2]))
    assert list(worked) == [str(k + 1) for k in range(len(chosen))], f"{where}: the solutions: {solutions}"
    for k, exercise in enumerate(chosen):
        R, F, d, solution = exercise[0], native[exercise][0], native[exercise][1], worked[str(k + 1)]
        assert solution.startswith(f"R({'|'.join(map(str, R))})".replace("-", MINUS)), f"{where}: {k + 1}: {solution}"
        assert f"=({'|'.join(map(str, F))})".replace("-", MINUS) in solution, f"{where}: F of {exercise}: {solution}"
        assert re.search(f"=√[0-9]+={d}(?![0-9])", solution), f"{where}: d = {d} of {exercise}: {solution}"
    return len(sheets), min((p for _, p in labels), default=None)


# In print media: what is shown, and the labels' size on paper (CSS pixels of the figure at 100 %).
PRINT_MEDIA = """
const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
const tasks = [...document.querySelectorAll('.sheet-task')];
const solutions = document.querySelector('.sheet-solutions');
const labels = [...document.querySelectorAll('.sheet-figure text')].filter(shown);
return {
  terminal: shown(document.getElementById('terminal')), form: shown(document.getElementById('worksheet-form')),
  tasks: tasks.filter(shown).length,
  solutionsAfter: tasks.every((t) => t.getBoundingClientRect().bottom <= solutions.getBoundingClientRect().top),
  breakBefore: getComputedStyle(solutions).breakBefore + ' ' + getComputedStyle(solutions).pageBreakBefore,
  solutionInTasks: tasks.some((t) => /F = \\(|d = /.test(t.textContent)) ||
                   labels.some((l) => l.textContent === 'F' || l.textContent.startsWith('h, d')),
  smallest: Math.min(...labels.map((l) => parseFloat(getComputedStyle(l).fontSize) *
                                          l.closest('svg').getBoundingClientRect().width / l.closest('svg').viewBox.baseVal.width)),
};
"""


def check_print_media(engine, chosen, where, in_print):
    """The sheet as laid out; in print media (`in_print`) also that it comes alone. The labels'
    size on paper: the figure has its width in CSS pixels in both media, at 0.75 pt each."""
    media = engine.script(PRINT_MEDIA)
    if in_print:
        assert not media["terminal"] and not media["form"], f"{where}: on paper beside the sheet: {media}"
    assert media["tasks"] == len(chosen) and media["solutionsAfter"], f"{where}: {media}"
    assert "page" in media["breakBefore"] or "always" in media["breakBefore"], f"{where}: {media}"
    assert not media["solutionInTasks"], f"{where}: a solution among the exercises: {media}"
    assert media["smallest"] * 0.75 >= 9, f"{where}: labels of {media['smallest'] * 0.75:.1f} pt"
    return media


AXE = os.path.join(engines.ROOT, "node_modules", "axe-core", "axe.min.js")


def check_axe(engine):
    """axe-core finds no serious or critical violation in the open worksheet (its form and sheet)."""
    engine.script(open(AXE, encoding="utf-8").read())
    engine.driver.set_script_timeout(60)
    results = engine.driver.execute_async_script(
        "axe.run(document.getElementById('worksheet')).then(arguments[arguments.length - 1])")
    bad = [f"{v['id']} ({v['impact']}): {v['help']} at {[n['target'] for n in v['nodes']][:3]}"
           for v in results["violations"] if v["impact"] in ("serious", "critical")]
    assert not bad, f"the worksheet: axe-core finds {bad}"
    print(f"  chromium: axe-core finds no serious or critical violation in the worksheet; lesser: "
          f"{sorted(v['id'] for v in results['violations']) or 'none'}")


def print_media(engine, on):
    """Print media for the page, where the engine can be told so; else the sheet's rules of
    print are read in the page's screen media (False)."""
    if engine.name == "chromium":
        engine.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print" if on else ""})
        return True
    return False


def run(engine, url, native, reports):
    engine.open(url)
    until("the question", lambda: "(j/n)" in terminal(engine), WAIT)
    engine.keys(b"j\r-4 5\r")
    until("the first exercise", lambda: "Bitte Taste druecken" in terminal(engine), WAIT)
    before = terminal(engine)
    status = make_sheet(engine, 6, 42, first=True)
    assert f"Grenzen {MINUS}4 bis 5" in status, f"the bounds in use: {status!r}"
    first = sheet_exercises(engine)
    assert len(first) == 6 and all(e in native for e in first), f"sheet 42: {first}"
    assert len({(A, w) for _, A, w in first}) == 6, f"sheet 42: exercises on one line: {first}"
    pdf = printed(engine)
    if pdf is not None:
        sheets, smallest = check_pdf(pdf, first, native, 42, f"{engine.name}, sheet 42", engine.name != "firefox")
        labels = f"labels of {smallest:.1f} pt at least" if smallest else "labels drawn as outlines"
        print(f"  {engine.name}: printed to PDF on A4: {sheets} sheets, the exercises without their solutions, "
              f"the solutions after them, {labels}")
    if engine.name == "chromium":
        check_axe(engine)
    in_print = print_media(engine, True)
    media = check_print_media(engine, first, f"{engine.name}, {'print' if in_print else 'screen'} media", in_print)
    if in_print:
        print_media(engine, False)
    print(f"  {engine.name}: in {'print' if in_print else 'screen'} media the sheet laid out "
          f"{'alone ' if in_print else ''}with labels of {media['smallest'] * 0.75:.1f} pt on paper")
    make_sheet(engine, 6, 43)
    other = sheet_exercises(engine)
    assert set(other) != set(first), "sheet 43 is sheet 42"
    make_sheet(engine, 6, 42)
    assert sheet_exercises(engine) == first, "sheet 42 made again differs"
    for asked, made in [(1, 1), (12, 12), (40, 12), (0, 1)]:
        make_sheet(engine, asked, 7)
        got = sheet_exercises(engine)
        assert len(got) == made and len({(A, w) for _, A, w in got}) == made, f"{asked} asked: {got}"
    # The terminal's run never saw the second one: its text is as it was, and Enter goes on.
    engine.click("worksheet-close")
    assert terminal(engine) == before, "the terminal changed while the sheet was made"
    engine.keys(b"\r")
    until("the next exercise",
          lambda: terminal(engine).count("Bitte Taste druecken") == before.count("Bitte Taste druecken") + 1, WAIT)
    # Bounds without exercises: the sheet says why, in the page's words.
    engine.keys(b"\x03\r")
    until("the question again", lambda: terminal(engine).endswith("(j/n)?\n"), WAIT)
    engine.keys(b"j\r-2 3\r")
    until("the count 0", lambda: "Es gibt 0 Aufgaben" in terminal(engine), WAIT)
    engine.script("document.getElementById('worksheet').removeAttribute('data-sheet')")
    engine.click("worksheet-key")
    reason = until("the reason", lambda: "Keine Aufgabe" in (status := engine.script(
        "return document.getElementById('worksheet-status').textContent")) and status, WAIT)
    assert "nur 6 ganze Zahlen" in reason, f"-2..3: {reason!r}"
    assert not engine.script("return document.getElementById('worksheet').dataset.sheet"
                             " || document.querySelector('.sheet-task')"), "-2..3: a sheet was made"
    engine.click("worksheet-close")
    engine.script("return new Promise((done) => { const image = new Image(); "
                  f"image.onload = image.onerror = () => done(true); image.src = '{PROBE}'; }})")
    until("the report of the probe", lambda: any(PROBE in r.get("blocked-uri", "") for r in reports), 10)
    outside = [r for r in reports if PROBE not in r.get("blocked-uri", "")]
    assert not outside, f"{engine.name}: the page loaded from outside: {outside}"
    reports.clear()
    errors = [error for error in engine.errors() if PROBE not in error]
    assert not errors, f"{engine.name}: errors: {errors}"
    print(f"  {engine.name}: sheets 42, 43, 42 again, 1, 12 (and 40, 0 held to 12, 1) of the bounds -4..5 typed "
          "on the terminal; the terminal's run untouched; at -2..3 the reason; nothing loaded from elsewhere")


def main():
    page_file, program = sys.argv[1:3]
    names = sys.argv[3:] or engines.ENGINES
    native = native_exercises(program, -4, 5)
    folder = tempfile.mkdtemp()
    shutil.copy(page_file, os.path.join(folder, "lotfuss.html"))
    reports = []
    server = serve(folder, reports)
    try:
        for name in names:
            engine = engines.start(name)
            try:
                # Where the engine has no log, it opens the copy that records the page's errors.
                if "log" not in engine.facilities:
                    engines.watched_copy(os.path.join(folder, "lotfuss.html"))
                run(engine, f"http://127.0.0.1:{server.server_address[1]}/lotfuss.html", native, reports)
            finally:
                engine.quit()
    finally:
        server.shutdown()
        server.server_close()
    print(f"worksheet: all checks passed in {', '.join(names)}")


if __name__ == "__main__":
    main()
