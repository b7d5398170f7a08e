"""A mail server on loopback for the tests of the mail drivers.

    SmtpServer.py FOLDER LOGIN PASSWORD [CERTIFICATE KEY [implicit]]

It prints its port and serves until it is ended. With a certificate it offers STARTTLS, or with "implicit"
speaks TLS from the start. It takes the one
login, refuses every recipient whose address begins with "refused", never answers for one that begins with
"stall", and writes each message it receives into
FOLDER as N.eml (as received) and N.txt: "FROM address", "TO address" lines, "SUBJECT text", an empty line and
the body, decoded, in UTF-8.
"""

import asyncio
import email
import warnings
import email.policy
import itertools
import logging
import os
import signal
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

warnings.simplefilter("ignore")
# The tests judge by what arrives; the server's own log of refusals would only hide their output.
logging.getLogger("mail.log").setLevel(logging.CRITICAL)
folder, login, password = sys.argv[1:4]
numbers = itertools.count(1)


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, options):
        if address.startswith("refused"):
            return "550 5.1.1 No such mailbox"
        if address.startswith("stall"):
            await asyncio.sleep(3600)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        number = next(numbers)
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        lines = ["FROM " + envelope.mail_from]
        lines += ["TO " + address for address in envelope.rcpt_tos]
        lines += ["SUBJECT " + str(message["Subject"] or ""), ""]
        body = message.get_content() if not message.is_multipart() else ""
        with open(os.path.join(folder, f"{number}.eml"), "wb") as raw:
            raw.write(envelope.content)
        with open(os.path.join(folder, f"{number}.txt"), "w", encoding="utf-8", newline="") as text:
            text.write("\n".join(lines) + "\n" + body)
        return "250 Message accepted"


def authenticate(server, session, envelope, mechanism, data):
    given = (data.login.decode(), data.password.decode()) if hasattr(data, "login") else None
    return AuthResult(success=given == (login, password), handled=False)


tls = None
if len(sys.argv) > 5:
    tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    tls.load_cert_chain(sys.argv[4], sys.argv[5])

with socket.socket() as probe:
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]

# Blocked before the server's thread starts, so that it is this thread that takes them.
signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM, signal.SIGINT})
implicit = len(sys.argv) > 6 and sys.argv[6] == "implicit"
controller = Controller(Handler(), hostname="127.0.0.1", port=port, authenticator=authenticate,
                        auth_require_tls=False, **({"ssl_context": tls} if implicit else {"tls_context": tls}))
controller.start()
print(port, flush=True)
signal.sigwait({signal.SIGTERM, signal.SIGINT})
controller.stop()
