#!/usr/bin/env python3
"""Serves a browser build of Halvex (build/web) the way a host must.

python3 tools/web_server.py DIR [--host ADDRESS] [--port N] [--version TEXT]

- Content types a browser insists on (application/wasm for the program, the manifest's own).
- gzip for the large text and binary files when the browser accepts it (the program and the
  packed content shrink to about half), with Vary, and ETag revalidation: every answer says
  no-cache, so a new build is seen at once while an unchanged file costs a 304.
- Access-Control-Expose-Headers: Date, so the server's Date stays readable wherever the page
  is embedded.
- The game's version request: a GET or POST of `version` answers "VERSION," (the version this
  build calls current, and no upgrade link), never from a cache: the daily reward reads its
  Date as the trusted time.
Only GET, HEAD and POST of `version` are answered; paths outside DIR are refused. It listens
on 127.0.0.1 unless told otherwise, and prints the address once it listens.
"""
import argparse
import gzip
import hashlib
import http.server
import os
import pathlib
import re
import socket
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".webm": "video/webm",
    ".ico": "image/x-icon",
}
NO_STORE = {"Cache-Control": "no-store"}
COMPRESSED = {".html", ".js", ".css", ".json", ".webmanifest", ".wasm", ".data", ".svg"}
COMMON_HEADERS = {
    "Access-Control-Expose-Headers": "Date",
    "X-Content-Type-Options": "nosniff",
    "Cache-Control": "no-cache",
}


def boot_version(root: pathlib.Path) -> str:
    """The version the game calls current, from the shipped start-up scene."""
    scene = root / "content" / "scenes" / "Boot.json"
    m = re.search(r'"currentVersion"\s*:\s*"([^"]*)"', scene.read_text()) if scene.is_file() else None
    return m.group(1) if m else "1.0"


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "halvex-web"
    protocol_version = "HTTP/1.1"
    root: pathlib.Path
    version: str
    gzipped: dict = {}  # (path, mtime, size) -> compressed bytes

    def log_message(self, fmt, *args):
        if os.environ.get("HALVEX_WEB_LOG"):
            super().log_message(fmt, *args)

    def answer(self, status, body=b"", content_type="text/plain; charset=utf-8", headers=None, head=False):
        self.send_response(status)
        for k, v in {**COMMON_HEADERS, **(headers or {})}.items():
            self.send_header(k, v)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not head:
            self.wfile.write(body)

    def path_name(self):
        return urllib.parse.unquote(urllib.parse.urlsplit(self.path).path).lstrip("/")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length > 1 << 16:
            return self.answer(413, b"too large\n")
        self.rfile.read(length)
        if self.path_name() == "version":
            return self.answer(200, (self.version + ",").encode(), headers=NO_STORE)
        self.answer(405, b"method not allowed\n", headers={"Allow": "GET, HEAD"})

    def do_HEAD(self):
        self.do_GET(head=True)

    def do_GET(self, head=False):
        name = self.path_name()
        if name == "version":
            return self.answer(200, (self.version + ",").encode(), headers=NO_STORE, head=head)
        path = (self.root / (name or "index.html")).resolve()
        if path.is_dir():
            path = path / "index.html"
        if self.root not in path.parents or not path.is_file():
            return self.answer(404, b"not found\n", head=head)
        stat = path.stat()
        etag = '"%x-%x"' % (stat.st_mtime_ns, stat.st_size)
        headers = {"ETag": etag, "Vary": "Accept-Encoding"}
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            for k, v in {**COMMON_HEADERS, **headers}.items():
                self.send_header(k, v)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = path.read_bytes()
        accepts = "gzip" in (self.headers.get("Accept-Encoding") or "")
        if accepts and path.suffix in COMPRESSED and len(body) > 1024:
            key = (str(path), stat.st_mtime_ns, stat.st_size)
            if key not in self.gzipped:
                packed = gzip.compress(body, compresslevel=6, mtime=0)
                self.gzipped[key] = packed if len(packed) < len(body) else None
            if self.gzipped[key] is not None:
                body = self.gzipped[key]
                headers["Content-Encoding"] = "gzip"
        self.answer(200, body, TYPES.get(path.suffix, "application/octet-stream"), headers, head)


def lan_address() -> str:
    """This machine's address on the local network: where a phone on it reaches the server."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.connect(("10.255.255.255", 1))  # no packet is sent: this only picks a route
            return s.getsockname()[0]
        except OSError:
            return "127.0.0.1"


def main() -> int:
    parser = argparse.ArgumentParser(description="Serve a browser build of Halvex.")
    parser.add_argument("dir", type=pathlib.Path)
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (0.0.0.0: the whole local network)")
    parser.add_argument("--port", type=int, default=8080, help="port (0: any free one)")
    parser.add_argument("--version", help="what the version request answers (default: the shipped start-up scene's)")
    args = parser.parse_args()
    if not (args.dir / "index.html").is_file():
        print(f"web_server: {args.dir} holds no index.html (build it with scripts/build Web)", file=sys.stderr)
        return 1
    Handler.root = args.dir.resolve()
    Handler.version = args.version or boot_version(pathlib.Path(__file__).resolve().parent.parent)
    server = http.server.ThreadingHTTPServer((args.host, args.port), Handler)
    server.daemon_threads = True
    port = server.server_address[1]
    shown = lan_address() if args.host == "0.0.0.0" else args.host
    print(f"Halvex is served at http://{shown}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
