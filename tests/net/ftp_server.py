# A writable FTP server for the FTP command tests (Debian's pyftpdlib), serving FOLDER on 127.0.0.1:PORT in
# passive and active mode, with two accounts of one password: USER at full speed and "slow", whose
# transfers move 2 MB a second (for what must happen while a transfer runs). With SILENT_PORT_FILE it also
# listens on a second free port, whose number goes to that file, and never says a word to what connects there
# (for the time-outs of a client). With CERT and KEY it offers TLS (AUTH TLS, at most TLS 1.2: Wine's Schannel
# drops a TLS 1.3 control connection of this server) and takes a login only over it.
#   ftp_server.py PORT FOLDER USER PASSWORD [SILENT_PORT_FILE [CERT KEY]]
import socket
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

SLOW_USER = "slow"


class SlowDataChannel(ThrottledDTPHandler):
    read_limit = 2 * 1024 * 1024
    write_limit = 2 * 1024 * 1024


class Handler(FTPHandler):
    def on_login(self, username):
        if username == SLOW_USER:
            self.dtp_handler = SlowDataChannel


class TlsHandler(TLS_FTPHandler):
    tls_control_required = True


def tls_handler(cert, key):
    from OpenSSL import SSL

    TlsHandler.certfile = cert
    TlsHandler.keyfile = key
    TlsHandler.ssl_protocol = SSL.TLSv1_2_METHOD
    return TlsHandler


def listen_silently(port_file):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    held = []

    def accept():
        while True:
            held.append(listener.accept()[0])

    threading.Thread(target=accept, daemon=True).start()
    with open(port_file, "w") as file:
        file.write(str(listener.getsockname()[1]))


def main():
    port, folder, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    authorizer = DummyAuthorizer()
    for name in (user, SLOW_USER):
        authorizer.add_user(name, password, folder, perm="elradfmwMT")
    if len(sys.argv) > 5:
        listen_silently(sys.argv[5])
    handler = tls_handler(sys.argv[6], sys.argv[7]) if len(sys.argv) > 7 else Handler
    handler.authorizer = authorizer
    handler.banner = "Kolvex test server ready."
    server = FTPServer(("127.0.0.1", port), handler)
    server.serve_forever()


main()
