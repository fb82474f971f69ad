"""Runs a command with its standard descriptors on pseudo-terminals, files or
/dev/null, and prints what each terminal showed (CR LF as written by the
terminal turned back into LF) and the exit status.

usage: terminal.py STDIN STDOUT STDERR [--key] [--screen] [--raw NAME] -- COMMAND...
  each of STDIN, STDOUT, STDERR: tty (the first terminal), tty2 (a second
  one), null, or file:NAME (written; not for STDIN); STDIN may also be -,
  this script's own standard input (a pipe into it)
  --key: type "x" and Enter on the first terminal before the command starts
  (its echo is off: the keys show nothing, and they wait in the terminal
  until they are read)
  --screen: print the lines each terminal shows at the end instead of its
  bytes: a CR takes the cursor back to the start of its line, ESC [ K
  erases the line from the cursor on, other bytes overwrite what is there
  --raw NAME: also write the bytes the first terminal got into NAME
"""
import os
import select
import subprocess
import sys
import termios
import time

args = sys.argv[1:]
ends = args.index("--")
streams, command = args[:ends], args[ends + 1:]
key = "--key" in streams
screen = "--screen" in streams
raw = None
if "--raw" in streams:
    at = streams.index("--raw")
    raw = streams[at + 1]
    del streams[at:at + 2]
streams = [s for s in streams if s not in ("--key", "--screen")]

terminals = {}
for name in ("tty", "tty2"):
    master, slave = os.openpty()
    attrs = termios.tcgetattr(slave)
    attrs[3] &= ~termios.ECHO
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    terminals[name] = (master, slave)

def open_for(s):
    if s in terminals:
        return terminals[s][1]
    if s == "null":
        return os.open("/dev/null", os.O_RDWR)
    if s == "-":
        return os.dup(0)
    return os.open(s[len("file:"):], os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)

fds = [open_for(streams[0]), open_for(streams[1]), open_for(streams[2])]
process = subprocess.Popen(command, stdin=fds[0], stdout=fds[1], stderr=fds[2])
for fd in set(fds):
    os.close(fd)
for name in terminals:
    master, slave = terminals[name]
    if slave not in fds:
        os.close(slave)

shown = {name: b"" for name in terminals}
open_masters = {terminals[name][0]: name for name in terminals}
if key:
    os.write(terminals["tty"][0], b"x\n")
deadline = time.time() + 120
while open_masters and time.time() < deadline:
    ready, _, _ = select.select(list(open_masters), [], [], 0.1)
    for master in ready:
        try:
            data = os.read(master, 4096)
        except OSError:  # every copy of the terminal's other end is closed
            data = b""
        if not data:
            del open_masters[master]
            continue
        shown[open_masters[master]] += data
if open_masters:  # still running after two minutes: stuck
    process.kill()
status = process.wait()

def on_screen(text):
    lines = []
    for line in text.split("\n"):
        cells, at, i = [], 0, 0
        while i < len(line):
            if line[i] == "\r":
                at = 0
            elif line.startswith("\033[K", i):
                del cells[at:]
                i += 2
            else:
                cells[at:at + 1] = [line[i]]
                at += 1
            i += 1
        lines.append("".join(cells))
    return "\n".join(lines)

if raw is not None:
    with open(raw, "wb") as f:
        f.write(shown["tty"])
for name in ("tty", "tty2"):
    if name in streams:
        text = shown[name].replace(b"\r\n", b"\n").decode("utf-8", "replace")
        if screen:
            text = on_screen(text)
        print("[%s]" % name)
        print(text, end="" if text.endswith("\n") or not text else "|(no line end)\n")
print("[status %d]" % status)
