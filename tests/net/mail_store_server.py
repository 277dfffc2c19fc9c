"""The SMTP server of the mail tests: Debian's aiosmtpd on 127.0.0.1, each received message stored whole.

usage: mail_store_server.py PORT FOLDER [CERT KEY]
Each message goes to FOLDER/N.eml (N from 1) with the envelope in FOLDER/N.env: the sender on the first
line, one recipient a line after it. The .eml file appears last, written beside its place and moved there.
A client may log in (without TLS, loopback only) as "kolvex" with the password "secret"; the mechanism and
name of a message sent after a login go to FOLDER/N.auth. With CERT and KEY the server offers STARTTLS and takes
a login only over TLS; FOLDER/N.tls then tells whether the message came over TLS ("yes" or "no").
"""
import asyncio
import os
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class StoreHandler:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        stem = os.path.join(self.folder, str(self.count))
        if session.authenticated:
            with open(stem + ".auth", "w") as auth:
                auth.write(session.auth_data.login.decode() + "\n")
        if server.tls_context:
            with open(stem + ".tls", "w") as tls:
                tls.write("yes\n" if session.ssl is not None else "no\n")
        with open(stem + ".env", "w") as env:
            env.write("\n".join([envelope.mail_from] + list(envelope.rcpt_tos)) + "\n")
        with open(stem + ".part", "wb") as message:
            message.write(envelope.original_content)
        os.replace(stem + ".part", stem + ".eml")
        return "250 Message accepted for delivery"


def authenticate(server, session, envelope, mechanism, auth_data):
    known = isinstance(auth_data, LoginPassword) and auth_data.login == b"kolvex" and auth_data.password == b"secret"
    return AuthResult(success=known, handled=False, auth_data=auth_data)


def main():
    port, folder = int(sys.argv[1]), sys.argv[2]
    tls = {"auth_require_tls": False}
    if len(sys.argv) > 4:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
        tls = {"tls_context": context, "auth_require_tls": True}
    controller = Controller(StoreHandler(folder), hostname="127.0.0.1", port=port, authenticator=authenticate, **tls)
    controller.start()
    try:
        asyncio.get_event_loop().run_until_complete(asyncio.Event().wait())
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
