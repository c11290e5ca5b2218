#!/usr/bin/python3
"""Receivers on the loopback for the notification tests.

  notify_receiver.py smtp --dir DIR [--cert C --key K --user U --password P]
      a real SMTP server (aiosmtpd); with a certificate it offers STARTTLS and requires it and a
      login (AUTH LOGIN/PLAIN) before mail is accepted.
  notify_receiver.py http --dir DIR [--status N]
      an HTTP server that answers every POST with status N (default 204).

Each accepted message is written to DIR as one JSON file (0001.json, ...), whole or not at all.
The port is printed on the first line of standard output once the server listens; it runs until
it is terminated.
"""
import argparse
import json
import os
import socket
import ssl
import sys
import threading
from email import message_from_bytes, policy
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ap = argparse.ArgumentParser()
ap.add_argument("mode", choices=["smtp", "http"])
ap.add_argument("--dir", required=True)
ap.add_argument("--cert")
ap.add_argument("--key")
ap.add_argument("--user")
ap.add_argument("--password")
ap.add_argument("--status", type=int, default=204)
args = ap.parse_args()

lock = threading.Lock()
count = 0


def record(obj):
    global count
    with lock:
        count += 1
        path = os.path.join(args.dir, "%04d.json" % count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(obj, f, ensure_ascii=False)
        os.replace(path + ".tmp", path)


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def run_smtp():
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult, LoginPassword

    class Recorder:
        async def handle_DATA(self, server, session, envelope):
            raw = envelope.original_content or envelope.content
            m = message_from_bytes(raw, policy=policy.default)
            record({
                "from": envelope.mail_from,
                "to": envelope.rcpt_tos,
                "subject": str(m["subject"]),
                "body": m.get_content(),
                "headers": {k: str(v) for k, v in m.items()},
                "tls": session.ssl is not None,
                "authenticated": bool(session.authenticated),
            })
            return "250 OK"

    kw = {}
    if args.cert:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(args.cert, args.key)

        def auth(server, session, envelope, mechanism, data):
            ok = (isinstance(data, LoginPassword) and data.login.decode() == args.user
                  and data.password.decode() == args.password)
            return AuthResult(success=ok, handled=False)

        kw = dict(tls_context=ctx, require_starttls=True, auth_required=True,
                  auth_require_tls=True, authenticator=auth)
    port = free_port()
    c = Controller(Recorder(), hostname="127.0.0.1", port=port, **kw)
    c.start()
    print(port, flush=True)
    threading.Event().wait()


def run_http():
    class Handler(BaseHTTPRequestHandler):
        def do_POST(self):
            n = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(n).decode("utf-8")
            record({"path": self.path, "headers": {k: v for k, v in self.headers.items()}, "body": body})
            self.send_response(args.status)
            self.send_header("Content-Length", "0")
            self.end_headers()

        def log_message(self, *a):
            pass

    srv = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(srv.server_address[1], flush=True)
    srv.serve_forever()


if args.mode == "smtp":
    run_smtp()
else:
    run_http()
