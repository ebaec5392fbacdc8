"""A local web server for the page's tests: it serves a folder, sends with every page a policy
that allows the page only what it makes itself (blob: and data: URLs) without blocking anything,
and keeps the reports that the browser sends of whatever else the page loads."""
import base64
import functools
import http.server
import json
import threading

# What the served page may load: what it makes itself. Anything else the browser reports to the
# server, which keeps the reports.
POLICY = "default-src blob: data: 'unsafe-inline' 'unsafe-eval' 'wasm-unsafe-eval'; report-uri /policy-report"
PROBE = "/outside-probe.gif"  # loaded on purpose at the end, to see that reports arrive
GIF = base64.b64decode("R0lGODlhAQABAAAAACwAAAAAAQABAAACAkQBADs=")  # one blank pixel


def serve(folder, reports):
    """A local web server for `folder` that sends POLICY with every page and puts the reports it
    receives into `reports`; returns the server, already serving."""
    class Handler(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *_):
            pass

        def end_headers(self):
            self.send_header("Content-Security-Policy-Report-Only", POLICY)
            super().end_headers()

        def do_GET(self):
            if self.path != PROBE:
                return super().do_GET()
            self.send_response(200)
            self.send_header("Content-Type", "image/gif")
            self.send_header("Content-Length", str(len(GIF)))
            self.end_headers()
            self.wfile.write(GIF)

        def do_POST(self):
            body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
            reports.append(json.loads(body or b"{}").get("csp-report", {}))
            self.send_response(204)
            self.end_headers()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server
