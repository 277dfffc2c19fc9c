# A writable FTP server for the FTP command tests (Debian's pyftpdlib), serving FOLDER on 127.0.0.1:PORT in
# passive and active mode, with two accounts of one password: USER at full speed and "slow", whose
# transfers move 2 MB a second (for what must happen while a transfer runs).
#   ftp_server.py PORT FOLDER USER PASSWORD
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

SLOW_USER = "slow"


class SlowDataChannel(ThrottledDTPHandler):
    read_limit = 2 * 1024 * 1024
    write_limit = 2 * 1024 * 1024


class Handler(FTPHandler):
    def on_login(self, username):
        if username == SLOW_USER:
            self.dtp_handler = SlowDataChannel


def main():
    port, folder, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    authorizer = DummyAuthorizer()
    for name in (user, SLOW_USER):
        authorizer.add_user(name, password, folder, perm="elradfmwMT")
    Handler.authorizer = authorizer
    Handler.banner = "Kolvex test server ready."
    server = FTPServer(("127.0.0.1", port), Handler)
    server.serve_forever()


main()
