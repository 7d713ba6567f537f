#!/usr/bin/env python3
"""Local HTTPS server for the update check's tests (127.0.0.1 only).

Serves under https://localhost:<port>/<case>/update/checkupdate.txt the update texts
the tests need, with a certificate of a test CA; a second port serves the same with
a certificate nobody trusts, and a plain http port is the target of a redirect.
Writes the ports to <dir>/ports.txt and logs every request path to <dir>/requests.log.
"""
import http.server
import os
import ssl
import sys
import threading
import time

state_dir = sys.argv[1]
ports = {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, content_type="text/plain", headers=()):
        data = body.encode("utf-8") if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        with open(os.path.join(state_dir, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        case, _, rest = self.path.lstrip("/").partition("/")
        if rest != "update/checkupdate.txt":
            self.reply(404, "<html><body>Not here</body></html>", "text/html")
            return
        secure = ports["https"]
        if case == "newer":
            self.reply(200, "Nimbril 9.0 https://localhost:%d/download/nimbril-9.0?from-app=9.0.0\r\n" % secure)
        elif case == "noaddress":
            self.reply(200, "\ufeffNimbril 9.0 is out=9.0.0")
        elif case == "plainhttp":
            self.reply(200, "Get it at http://localhost:%d/download=9.0.0" % secure)
        elif case == "same":
            self.reply(200, "https://localhost:%d/download=0.1.0" % secure)
        elif case == "older":
            self.reply(200, "https://localhost:%d/download=0.0.9" % secure)
        elif case == "notfound":
            self.reply(404, "<html><head><meta charset=utf-8></head><body>Missing</body></html>", "text/html")
        elif case == "bare":
            self.reply(200, "1.2.5")
        elif case == "huge":
            self.reply(200, "https://localhost:%d/download=9.0.0" % secure + " " * (70 * 1024))
        elif case == "redirect":
            self.reply(302, "", headers=[("Location", "http://localhost:%d/newer/update/checkupdate.txt" % ports["http"])])
        elif case == "silent":
            time.sleep(600)
        else:
            self.reply(404, "<html><body>Unknown case</body></html>", "text/html")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def serve(name, certfile=None, keyfile=None):
    server = Server(("127.0.0.1", 0), Handler)
    if certfile:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certfile, keyfile)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    ports[name] = server.server_address[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()


serve("https", os.path.join(state_dir, "server.pem"), os.path.join(state_dir, "server.key"))
serve("untrusted", os.path.join(state_dir, "untrusted.pem"), os.path.join(state_dir, "untrusted.key"))
serve("http")
with open(os.path.join(state_dir, "ports.tmp"), "w") as out:
    out.write("%d %d %d\n" % (ports["https"], ports["untrusted"], ports["http"]))
os.replace(os.path.join(state_dir, "ports.tmp"), os.path.join(state_dir, "ports.txt"))
while True:
    time.sleep(3600)
