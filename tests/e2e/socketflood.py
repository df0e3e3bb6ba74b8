#!/usr/bin/env python3
"""Connects to a Unix socket and closes again, as fast as it can, for SECONDS seconds,
never waiting: a connection the listener's queue has no room for is dropped. Prints how
many connections were made.

usage: socketflood.py SOCKET SECONDS
"""
import socket
import sys
import time

path, seconds = sys.argv[1], float(sys.argv[2])
end = time.monotonic() + seconds
made = 0
while time.monotonic() < end:
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.setblocking(False)
    try:
        s.connect(path)
        made += 1
    except (BlockingIOError, ConnectionRefusedError, FileNotFoundError):
        pass
    s.close()
print(made)
