"""A loopback FTP server for the updater's tests.

Usage: ftp_server.py ROOT USER PASSWORD [options]
Serves ROOT on 127.0.0.1 at a free port for one account, prints the port
on its first line, and runs until it is killed.

Options make it a hostile or a poor server, one file at a time:
  --stall NAME     answers 150 to RETR NAME and then sends nothing
  --cut NAME       sends half of NAME and then drops both connections
  --swap NAME FILE sends NAME the first time, the bytes of FILE after that
  --short NAME     sends half of NAME and ends the transfer as if whole
  --flood NAME BYTES
                   answers RETR NAME with BYTES of long "550-" reply lines
                   before the closing "550" line
  --esc            replies to a missing file with terminal escape sequences
  --slow BYTES     sends every file at BYTES per second
  --mute           takes connections and never says a word (no FTP at all)
"""
import argparse
import logging
import os
import socket
import tempfile

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

ESCAPES = "\x1b[2J\x1b[31mred\x1b]0;owned title\x07\x1b[0m\r\x08\x7f \u202eesrever"


class HostileHandler(FTPHandler):
    options = None
    retrieved = {}

    def ftp_RETR(self, file):
        name = os.path.basename(file)
        o = self.options
        if o.esc and not os.path.isfile(file):
            self.respond("550 %s no such file." % ESCAPES)
            return
        count = self.retrieved.get(name, 0)
        self.retrieved[name] = count + 1
        if name == o.stall:
            self.respond("150 File status okay. About to open data connection.")
            return
        if name == o.cut:
            with open(file, "rb") as f:
                data = f.read()
            self.respond("150 File status okay. About to open data connection.")
            self._cut_data = data[: len(data) // 2]
            if self.data_channel is not None:  # the client connected first
                self._send_cut()
            return
        if name == o.short:
            with open(file, "rb") as f:
                data = f.read()
            half = tempfile.NamedTemporaryFile(prefix=".short-", dir=os.path.dirname(file), delete=False)
            half.write(data[: len(data) // 2])
            half.close()
            return FTPHandler.ftp_RETR(self, half.name)
        if o.flood and name == o.flood[0]:
            line = "550-" + "flood " * 170 + "\r\n"
            self.push(line * (int(o.flood[1]) // len(line) + 1))
            self.respond("550 No such file.")
            return
        if o.swap and name == o.swap[0] and count > 0:
            return FTPHandler.ftp_RETR(self, os.path.join(os.path.dirname(file), o.swap[1]))
        return FTPHandler.ftp_RETR(self, file)

    def _on_dtp_connection(self):
        if getattr(self, "_cut_data", None) is None:
            return FTPHandler._on_dtp_connection(self)
        self._send_cut()

    def _send_cut(self):
        data, self._cut_data = self._cut_data, None
        self.data_channel.push(data)
        # Gone mid-way: both connections dropped once the half is out, and
        # no reply says how the transfer ended.
        self.ioloop.call_later(0.3, self._drop)

    def _drop(self):
        if self.data_channel is not None:
            self.data_channel.close()
        self.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("--stall")
    parser.add_argument("--cut")
    parser.add_argument("--swap", nargs=2)
    parser.add_argument("--short")
    parser.add_argument("--flood", nargs=2)
    parser.add_argument("--esc", action="store_true")
    parser.add_argument("--slow", type=int)
    parser.add_argument("--mute", action="store_true")
    o = parser.parse_args()
    if o.mute:
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(8)
        print(listener.getsockname()[1], flush=True)
        held = []
        while True:
            held.append(listener.accept()[0])
    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    authorizer.add_user(o.user, o.password, o.root, perm="elr")
    handler = HostileHandler
    handler.options = o
    handler.authorizer = authorizer
    handler.passive_ports = None
    handler.auth_failed_timeout = 0  # a wrong password answers at once
    if o.esc:
        handler.banner = "welcome " + ESCAPES
    if o.slow:
        # Small pieces, so that the limit holds for small files too.
        ThrottledDTPHandler.write_limit = o.slow
        ThrottledDTPHandler.ac_out_buffer_size = max(1, o.slow // 10)
        handler.dtp_handler = ThrottledDTPHandler
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
