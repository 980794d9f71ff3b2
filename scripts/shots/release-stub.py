#!/usr/bin/env python3
"""A loopback stand-in that only knows "/app/latest" and answers with a
minimum version above the console's, so that the console shows its
update-required screen. Every other path gets 503.

Usage: release-stub.py PORT LATEST [DOWNLOAD_URL [NOTES]]
Prints "release-stub: listening on http://127.0.0.1:N/api/v1" once ready.
"""
import json
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

port = int(sys.argv[1])
latest = sys.argv[2]
download = sys.argv[3] if len(sys.argv) > 3 else ""
notes = sys.argv[4] if len(sys.argv) > 4 else ""


class Handler(BaseHTTPRequestHandler):
    def answer(self, status, envelope):
        body = json.dumps(envelope).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path.split("?")[0].endswith("/app/latest"):
            self.answer(200, {"success": True, "data": {
                "latest_version": latest, "min_version": latest,
                "download_url": download, "notes": notes}})
        else:
            self.answer(503, {"success": False, "error": "Not served here."})

    do_POST = do_GET

    def log_message(self, *args):
        pass


server = ThreadingHTTPServer(("127.0.0.1", port), Handler)
print(f"release-stub: listening on http://127.0.0.1:{server.server_port}/api/v1", flush=True)
server.serve_forever()
