"""The HTTP server of the HTTP command tests on 127.0.0.1.

usage: form_server.py PORT FOLDER
GET /NAME answers the file NAME of FOLDER, 404 for a missing one; GET /private/NAME wants basic
authentication as kolvex:secret (401 otherwise); POST echoes its content type line and body; GET /moved
redirects to /greeting.txt.
"""
import base64
import http.server
import os
import sys

FOLDER = ""
CREDENTIALS = "Basic " + base64.b64encode(b"kolvex:secret").decode()


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, code, body, content_type="text/plain"):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.lstrip("/")
        if path == "moved":
            self.send_response(302)
            self.send_header("Location", "/greeting.txt")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path.startswith("private/"):
            if self.headers.get("Authorization") != CREDENTIALS:
                return self.answer(401, b"who are you")
            path = path[len("private/"):]
        file = os.path.join(FOLDER, os.path.basename(path))
        if not path or not os.path.isfile(file):
            return self.answer(404, b"no such page")
        with open(file, "rb") as served:
            self.answer(200, served.read())

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.answer(200, b"Content-Type: " + self.headers.get("Content-Type", "").encode() + b"\r\n" + body)

    def log_message(self, *args):
        pass


def main():
    global FOLDER
    port, FOLDER = int(sys.argv[1]), sys.argv[2]
    # A thread per connection: the tests of two desktops ask it at the same time.
    http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler).serve_forever()


if __name__ == "__main__":
    main()
