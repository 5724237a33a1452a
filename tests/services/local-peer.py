#!/usr/bin/python3
"""Another user's end of the client's local socket, for the tests.

local-peer.py serve REPLY PATH...
    Listens on each PATH (its folder made with mode 0700 where missing),
    prints "listening", then for each connection a line "got <bytes>" of
    what came before the caller closed or went quiet for a second, and
    answers REPLY (with a newline), until it is ended.
local-peer.py ask PATH REQUEST
    Connects to PATH and sends REQUEST (with a newline); prints "refused
    <error>" where it cannot connect, else "got <bytes> <end>" of all that
    came until the other side closed ("closed"), reset the connection
    ("reset") or five seconds passed ("timeout").

Run as that user from standard input (python3 - ...), it needs no access
to the test's files.
"""
import errno
import os
import selectors
import socket
import sys


def serve(reply, paths):
    selector = selectors.DefaultSelector()
    for path in paths:
        os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(path)
        listener.listen(50)
        selector.register(listener, selectors.EVENT_READ)
    print("listening", flush=True)
    while True:
        for key, _ in selector.select():
            connection, _ = key.fileobj.accept()
            connection.settimeout(1)
            got = b""
            try:
                while b"\n" not in got:
                    chunk = connection.recv(65536)
                    if not chunk:
                        break
                    got += chunk
            except (socket.timeout, OSError):
                pass
            print("got", repr(got), flush=True)
            try:
                connection.sendall(reply.encode() + b"\n")
            except OSError:
                pass
            connection.close()


def ask(path, request):
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        connection.connect(path)
    except OSError as error:
        print("refused", errno.errorcode.get(error.errno, error.errno), flush=True)
        return
    connection.settimeout(5)
    got = b""
    end = "closed"
    try:
        connection.sendall(request.encode() + b"\n")
        while True:
            chunk = connection.recv(65536)
            if not chunk:
                break
            got += chunk
    except socket.timeout:
        end = "timeout"
    except (ConnectionResetError, BrokenPipeError):
        end = "reset"
    print("got", repr(got), end, flush=True)


if __name__ == "__main__":
    if sys.argv[1] == "serve":
        serve(sys.argv[2], sys.argv[3:])
    else:
        ask(sys.argv[2], sys.argv[3])
