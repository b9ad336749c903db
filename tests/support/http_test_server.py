#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the download tests.

Prints its port on the first line, then serves until it is killed:
  /bytes/N      N bytes (byte i is i % 251)
  /slow/N       the same in ten pieces a fifth of a second apart
  /stall        announces 1000 bytes, sends 10 and then nothing
  /log          the paths asked for so far, one a line
  anything else 404, or with --dir DIR the file of that path below DIR
"""
import argparse
import http.server
import os
import sys
import threading
import time

requests = []
lock = threading.Lock()
served_dir = None


def pattern(n):
    return bytes(i % 251 for i in range(n))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, body, pieces=1, pause=0.0, announced=None):
        self.send_response(200)
        self.send_header("Content-Length", str(announced if announced is not None else len(body)))
        self.end_headers()
        step = max(1, len(body) // pieces)
        for at in range(0, len(body), step):
            self.wfile.write(body[at:at + step])
            self.wfile.flush()
            if pause:
                time.sleep(pause)

    def do_GET(self):
        with lock:
            requests.append(self.path)
        parts = self.path.strip("/").split("/")
        try:
            if parts[0] == "bytes" and len(parts) == 2:
                return self.send_body(pattern(int(parts[1])))
            if parts[0] == "slow" and len(parts) == 2:
                return self.send_body(pattern(int(parts[1])), pieces=10, pause=0.2)
            if parts[0] == "stall":
                self.send_body(pattern(10), announced=1000)
                time.sleep(60)
                return None
            if parts[0] == "log":
                with lock:
                    text = "".join(p + "\n" for p in requests[:-1])
                return self.send_body(text.encode())
            if served_dir:
                path = os.path.realpath(os.path.join(served_dir, *parts))
                if path.startswith(served_dir + os.sep) and os.path.isfile(path):
                    with open(path, "rb") as f:
                        return self.send_body(f.read())
        except (BrokenPipeError, ConnectionResetError):
            return None
        self.send_error(404)
        return None


def main():
    global served_dir
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", help="serve the files below this directory")
    served_dir = parser.parse_args().dir
    if served_dir:
        served_dir = os.path.realpath(served_dir)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    # Clients that hang up early are part of the tests.
    server.handle_error = lambda request, address: None
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
