#!/usr/bin/env python3
"""Serves the built web game (build/web/juiceyard) with gzip, on 127.0.0.1 unless told otherwise.

The service worker (sw.js) is served from the folder's root, so its scope is the whole page;
browsers allow one over plain http on 127.0.0.1 only. Only the page's own files are served: no folder listings, nothing outside the folder, GET and
HEAD only. --lan binds every address so a phone on the same network can open the page; that
exposes the game (nothing else) to that network while it runs.
"""
import argparse
import gzip
import hashlib
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}


class Files:
    """The page's files, read and compressed once."""

    def __init__(self, folder):
        self.entries = {}
        for name in sorted(os.listdir(folder)):
            extension = os.path.splitext(name)[1]
            path = os.path.join(folder, name)
            if extension not in TYPES or not os.path.isfile(path):
                continue
            with open(path, "rb") as handle:
                raw = handle.read()
            tag = '"%s"' % hashlib.sha256(raw).hexdigest()[:32]
            self.entries["/" + name] = (TYPES[extension], raw, gzip.compress(raw, 9, mtime=0), tag)
        if "/juiceyard.html" not in self.entries:
            raise SystemExit("serve: no juiceyard.html in %s (run scripts/web first)" % folder)
        self.entries["/"] = self.entries["/juiceyard.html"]

    def compressed_size(self):
        return sum(len(entry[2]) for path, entry in self.entries.items() if path != "/")


def make_handler(files):
    class Handler(http.server.BaseHTTPRequestHandler):
        server_version = "juiceyard"
        sys_version = ""

        def do_GET(self):
            self.respond(with_body=True)

        def do_HEAD(self):
            self.respond(with_body=False)

        def respond(self, with_body):
            path = self.path.split("?", 1)[0]
            entry = files.entries.get(path)
            if entry is None:
                self.send_error(404)
                return
            kind, raw, packed, tag = entry
            gzip_ok = "gzip" in self.headers.get("Accept-Encoding", "")
            if gzip_ok:
                tag = tag[:-1] + '-gzip"'
            # Every start asks again (no-cache); an unchanged file costs a 304 and no body.
            if tag in [value.strip() for value in self.headers.get("If-None-Match", "").split(",")]:
                self.send_response(304)
                self.send_header("ETag", tag)
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                return
            body = packed if gzip_ok else raw
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            if gzip_ok:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Cache-Control", "no-cache")
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("X-Content-Type-Options", "nosniff")
            self.end_headers()
            if with_body:
                self.wfile.write(body)

        def log_message(self, format, *args):
            if os.environ.get("JY_SERVE_QUIET") != "1":
                sys.stderr.write("serve: %s\n" % (format % args))

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build", "web", "juiceyard"))
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--lan", action="store_true", help="also serve to other devices on this network")
    parser.add_argument("--port-file", help="write the port here once listening (for tests)")
    options = parser.parse_args()
    files = Files(options.folder)
    host = "0.0.0.0" if options.lan else "127.0.0.1"
    server = http.server.ThreadingHTTPServer((host, options.port), make_handler(files))
    port = server.server_address[1]
    print("serve: %d KB to download (gzip); http://127.0.0.1:%d/" % (files.compressed_size() // 1024, port), flush=True)
    if options.lan:
        print("serve: on this network: http://<this machine's address, see hostname -I>:%d/ "
              "(anyone on it can open the game while this runs)" % port, flush=True)
    if options.port_file:
        with open(options.port_file, "w") as handle:
            handle.write(str(port))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
