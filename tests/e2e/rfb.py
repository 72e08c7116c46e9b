#!/usr/bin/env python3
"""A minimal RFB (VNC) client that sends pointer and key events, for driving
a headless compositor through its VNC server on loopback.

Usage: rfb.py PORT ACTION...   ACTION: move,X,Y  click,X,Y  key,KEYSYM
Exit status 0 once every action was sent, 1 when the server refused."""
import socket
import struct
import sys
import time


def receive(connection, count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            raise ConnectionError("the server closed the connection")
        data += chunk
    return data


def main():
    connection = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=30)
    receive(connection, 12)
    connection.sendall(b"RFB 003.008\n")
    types = receive(connection, receive(connection, 1)[0])
    if 1 not in types:
        print("rfb.py: the server asks for authentication", file=sys.stderr)
        return 1
    connection.sendall(bytes([1]))
    if struct.unpack(">I", receive(connection, 4))[0] != 0:
        print("rfb.py: the server refused the connection", file=sys.stderr)
        return 1
    connection.sendall(bytes([1]))  # shared
    name_length = struct.unpack(">I", receive(connection, 24)[20:24])[0]
    receive(connection, name_length)

    def pointer(x, y, buttons):
        connection.sendall(struct.pack(">BBHH", 5, buttons, x, y))
        time.sleep(0.1)

    for action in sys.argv[2:]:
        kind, *values = action.split(",")
        if kind == "move":
            pointer(int(values[0]), int(values[1]), 0)
        elif kind == "click":
            x, y = int(values[0]), int(values[1])
            pointer(x, y, 0)
            pointer(x, y, 1)
            pointer(x, y, 0)
        elif kind == "key":
            keysym = int(values[0], 0)
            connection.sendall(struct.pack(">BBxxI", 4, 1, keysym))
            time.sleep(0.05)
            connection.sendall(struct.pack(">BBxxI", 4, 0, keysym))
        else:
            print(f"rfb.py: unknown action '{action}'", file=sys.stderr)
            return 1
        time.sleep(0.2)
    connection.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
