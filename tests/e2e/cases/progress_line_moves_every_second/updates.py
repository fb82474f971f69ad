"""Runs a command with standard error on a pseudo-terminal of a given width
(standard input /dev/null, standard output into a file) and checks the
progress line it draws there: when its updates come, how wide they are, and
what they say. Prints one line per check that holds, and the updates'
times when one does not.

usage: updates.py COLUMNS STDOUT_FILE -- COMMAND...
"""
import fcntl
import os
import re
import select
import struct
import subprocess
import sys
import termios
import time

# What a user is promised: the line within a second of the start, and a new
# one at least every second; half a second more is left for a loaded machine.
LIMIT = 1.5

args = sys.argv[1:]
ends = args.index("--")
columns, stdout_file = int(args[0]), args[1]
command = args[ends + 1:]

master, slave = os.openpty()
fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
with open(stdout_file, "wb") as out, open(os.devnull, "rb") as null:
    start = time.monotonic()
    process = subprocess.Popen(command, stdin=null, stdout=out, stderr=slave)
os.close(slave)

shown = []  # (time, bytes) of each piece the terminal got
while True:
    ready, _, _ = select.select([master], [], [], 0.05)
    if not ready:
        continue
    try:
        data = os.read(master, 65536)
    except OSError:  # every copy of the terminal's other end is closed
        data = b""
    if not data:
        break
    shown.append((time.monotonic() - start, data))
status = process.wait()
print("status %d" % status)

text = b"".join(d for _, d in shown)
# Each update is "\r", the line, "\033[K"; the last one erases it: "\r\033[K".
updates = []
for t, data in shown:
    for piece in data.split(b"\r")[1:]:
        updates.append((t, piece))
lines = [(t, p[:-3].decode("utf-8", "replace")) for t, p in updates if p.endswith(b"\033[K")]
drawn = [(t, l) for t, l in lines if l]


def timeline():
    return "\n".join("  %6.2f s  %s" % (t, l or "(erased)") for t, l in lines)


if not drawn:
    print("no update was drawn:\n" + timeline())
    sys.exit(0)
if drawn[0][0] < LIMIT:
    print("the first update came within %.1f s" % LIMIT)
else:
    print("the first update came at %.2f s:\n%s" % (drawn[0][0], timeline()))
gaps = [(b[0] - a[0], a[1], b[1]) for a, b in zip(lines, lines[1:])]
longest = max(gaps, default=(0, "", ""))
if longest[0] <= LIMIT:
    print("no update came more than %.1f s after the one before" % LIMIT)
else:
    print("%.2f s passed between two updates:\n%s" % (longest[0], timeline()))
too_wide = [l for _, l in drawn if len(l) > columns - 1]
if not too_wide and b"\n" not in text:
    print("every update fits in %d columns, on one line" % (columns - 1))
else:
    print("updates too wide for %d columns: %r" % (columns, too_wide[:3]))
result = [l for _, l in drawn if l.startswith("natjoin: writing the result: ")]
if result and all(re.search(r": [0-9.]+ M of [0-9.]+ M rows \([0-9]+%\)", l) for l in result):
    print("the result's updates show its total")
else:
    print("the result's updates show no total:\n" + timeline())
if lines and lines[-1][1] == "" and text.endswith(b"\r\033[K"):
    print("the line is erased at the end")
else:
    print("the line is not erased at the end:\n" + timeline())
