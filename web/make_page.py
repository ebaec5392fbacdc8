"""Makes the web page: web/page.html with every @name@ replaced by that file, so that the page
holds everything it needs (the terminal's code and styles, the program and its worker, and the
licences of what it carries) and loads nothing from anywhere. Checks that the program asks for at most 64 MB of memory.

    make_page.py SOURCE_DIR PROGRAM_JS PROGRAM_WASM OUTPUT
"""
import base64
import pathlib
import re
import sys

MOST_MEMORY = 64 << 20


def leb128(data, at):
    """The unsigned LEB128 number at `at`, and where the next field starts."""
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def initial_memory(wasm):
    """The bytes of memory the WebAssembly module asks for at its start (its memory section)."""
    assert wasm[:4] == b"\0asm", "not a WebAssembly module"
    at = 8
    while at < len(wasm):
        section, at = wasm[at], at + 1
        size, at = leb128(wasm, at)
        if section == 5:  # the memory section: a count, then flags and the least number of pages
            _, field = leb128(wasm, at)
            pages, _ = leb128(wasm, field + 1)
            return pages * 65536
        at += size
    raise SystemExit("the program defines no memory")


def inlined(name, text):
    """`text` as the content of a script or style element: the HTML parser would end the element
    at "</script" or "</style", and "<!--" changes how it reads a script. None of the files has
    them; should one ever, the build stops rather than make a broken page."""
    for bad in ("</script", "</style", "<!--"):
        if bad in text.lower():
            raise SystemExit(f"{name} holds {bad!r}, which cannot stand inside the page")
    # Source maps are left out: the page carries none.
    return re.sub(r"^//# sourceMappingURL=.*$", "", text, flags=re.M).strip()


def main():
    source, program_js, program_wasm, output = sys.argv[1:]
    source = pathlib.Path(source)
    wasm = pathlib.Path(program_wasm).read_bytes()
    memory = initial_memory(wasm)
    if memory > MOST_MEMORY:
        raise SystemExit(f"the program asks for {memory >> 20} MB of memory, more than {MOST_MEMORY >> 20} MB")
    xterm = source / "node_modules/@xterm"
    parts = {
        "xterm.css": xterm / "xterm/css/xterm.css",
        "xterm.js": xterm / "xterm/lib/xterm.js",
        "addon-fit.js": xterm / "addon-fit/lib/addon-fit.js",
        "page.css": source / "web/page.css",
        "lotfuss.js": pathlib.Path(program_js),
        "worker.js": source / "web/worker.js",
        "line_editor.js": source / "web/line_editor.js",
        "page.js": source / "web/page.js",
        "lotfuss-licence": source / "LICENSE",
        "xterm-licence": xterm / "xterm/LICENSE",
        "addon-fit-licence": xterm / "addon-fit/LICENSE",
    }
    texts = {name: inlined(name, path.read_text(encoding="utf-8")) for name, path in parts.items()}
    texts["lotfuss.wasm"] = base64.b64encode(wasm).decode("ascii")
    page = (source / "web/page.html").read_text(encoding="utf-8")
    # One pass, so that nothing filled in is itself searched for names.
    page = re.sub(r"^@([a-z_.-]+)@$", lambda match: texts[match.group(1)], page, flags=re.M)
    pathlib.Path(output).write_text(page, encoding="utf-8")
    print(f"{output}: {len(page.encode())} bytes; the program asks for {memory >> 20} MB of memory")


if __name__ == "__main__":
    main()
