#!/usr/bin/env python3
"""quit-time.py - how long Tolm takes to end after Ctrl+Q, on a real X server.

usage: bench/quit-time.py BUILD_DIR [--runs N] [--settle SECONDS] [--strace]

Starts Xvfb and openbox, fills a throw-away home (a tree of about 20,000
entries, a few large files, caches, three Trash entries; the welcome pages
already done), then for each run starts BUILD_DIR/src/tolm in it, waits until
its main window is mapped and focused and `--settle` seconds more (the start-up
reads end), and presses Ctrl+Q through the XTest extension. Two cases per run:

  idle       the window shows the Overview, nothing runs
  surveying  Ctrl+R, then Ctrl+Q 20 ms later, while the survey walks the home

The clock starts just before the Q key-press leaves for the X server and stops
when the parent's blocking waitpid() returns for the process (it has ended
and been reaped). With --strace the program runs under `strace -f
--seccomp-bpf -e trace=exit_group` and the time of its exit_group call is
reported as well (the wait() column then includes strace's own ending).
Prints every run and the median and the slowest of each case, in milliseconds.

Needs xvfb, openbox and xdotool (apt-get install xvfb openbox xdotool) and
libX11/libXtst; strace for --strace. Not a test: timings depend on the machine.
"""

import argparse
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path


def fill_home(home: Path) -> None:
    """A home like a user's: code, media, caches, a trash, and the onboarding done."""
    work = home / "work"
    for d in range(200):
        folder = work / f"project-{d:03}" / "src" / f"module-{d % 7}"
        folder.mkdir(parents=True)
        for f in range(100):
            (folder / f"file-{f:03}.txt").write_bytes(b"x" * ((d * 31 + f * 17) % 4000))
    for name, mib in (("Downloads/holiday-video.mp4", 60), ("Downloads/installer.iso", 40),
                      ("Documents/vm-disk.qcow2", 50), (".cache/thumbnails/large.db", 20)):
        path = home / name
        path.parent.mkdir(parents=True, exist_ok=True)
        with open(path, "wb") as out:
            os.posix_fallocate(out.fileno(), 0, mib << 20)
    modules = home / "code/site/node_modules/left-pad"
    modules.mkdir(parents=True)
    (modules / "index.js").write_bytes(os.urandom(2_000_000))
    (home / "code/tool/__pycache__").mkdir(parents=True)
    (home / "code/crate/target/debug").mkdir(parents=True)
    (home / "code/crate/Cargo.toml").touch()
    trash = home / ".local/share/Trash"
    (trash / "files").mkdir(parents=True)
    (trash / "info").mkdir(parents=True)
    for i in range(1, 4):
        (trash / "files" / f"old-{i}.log").write_bytes(b"y" * (i * 100_000))
        (trash / "info" / f"old-{i}.log.trashinfo").write_text(
            f"[Trash Info]\nPath={home}/old-{i}.log\nDeletionDate=2026-12-01T10:00:00\n")
    config = home / ".config/Tolm"
    config.mkdir(parents=True)
    (config / "Tolm.conf").write_text("[General]\ntolm.didOnboard=true\n")


class Keyboard:
    """Key presses through XTest on one display connection (no helper process
    between the clock and the event)."""

    def __init__(self, display: str):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)

    def code(self, name: str) -> int:
        return self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))

    def event(self, name: str, down: bool) -> None:
        self.xtst.XTestFakeKeyEvent(self.dpy, self.code(name), 1 if down else 0, 0)

    def ctrl(self, key: str) -> int:
        """Ctrl+key; returns the monotonic time (ns) at which the key-press was sent."""
        self.event("Control_L", True)
        self.x11.XSync(self.dpy, 0)
        self.event(key, True)
        sent = time.monotonic_ns()
        self.x11.XFlush(self.dpy)
        self.event(key, False)
        self.event("Control_L", False)
        self.x11.XFlush(self.dpy)
        return sent

    def close(self) -> None:
        self.x11.XCloseDisplay(self.dpy)


def wait_for_window(env: dict, timeout: float) -> str:
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Tolm$"],
                           env=env, capture_output=True, text=True, timeout=timeout, check=True)
    window = found.stdout.split()[0]
    subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, capture_output=True,
                   timeout=timeout, check=False)
    return window


def exit_group_ns(log: Path) -> int:
    """Monotonic-clock ns of the program's exit_group in an strace -ttt log: the
    last one (a helper process it ran while starting ends before it)."""
    calls = [line for line in log.read_text().splitlines() if "exit_group(" in line]
    if not calls:
        raise RuntimeError("no exit_group in " + str(log))
    stamp = float(calls[-1].split()[1])  # "PID SECONDS.MICROS exit_group(0) = ?"
    return int(stamp * 1e9) - (time.time_ns() - time.monotonic_ns())


def one_run(binary: Path, env: dict, keys: Keyboard, case: str, settle: float, use_strace: bool,
            scratch: Path) -> tuple:
    command = [str(binary)]
    log = scratch / "strace.log"
    if use_strace:
        command = ["strace", "-f", "--seccomp-bpf", "-ttt", "-e", "trace=exit_group", "-o", str(log)] + command
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for_window(env, 30)
        time.sleep(settle)
        if case == "surveying":
            keys.ctrl("r")
            time.sleep(0.02)
        # A blocking waitpid (Popen.wait with a timeout polls in steps of up
        # to 50 ms); a timer ends a program that does not quit.
        guard = threading.Timer(30, process.kill)
        guard.start()
        sent = keys.ctrl("q")
        process.wait()
        reaped = time.monotonic_ns()
        guard.cancel()
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    exited = exit_group_ns(log) if use_strace else None
    return ((reaped - sent) / 1e6, (exited - sent) / 1e6 if exited is not None else None, process.returncode)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build_dir", type=Path)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--settle", type=float, default=2.0)
    parser.add_argument("--strace", action="store_true")
    args = parser.parse_args()
    binary = (args.build_dir / "src/tolm").resolve()
    if not binary.exists():
        print(f"no program at {binary}", file=sys.stderr)
        return 2
    missing = [tool for tool in ["Xvfb", "openbox", "xdotool"] + (["strace"] if args.strace else [])
               if shutil.which(tool) is None]
    if missing:
        print("missing: " + " ".join(missing) + " (apt-get install xvfb openbox xdotool strace)", file=sys.stderr)
        return 2

    with tempfile.TemporaryDirectory(prefix="tolm-quit-") as scratch_name:
        scratch = Path(scratch_name)
        home = scratch / "home"
        fill_home(home)
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1000x24"],
                                pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        display = ":" + os.read(read_end, 16).decode().strip()
        os.close(read_end)
        env = dict(os.environ, DISPLAY=display, HOME=str(home), XDG_DATA_HOME=str(home / ".local/share"),
                   XDG_CONFIG_HOME=str(home / ".config"), XDG_CACHE_HOME=str(home / ".cache"))
        env.pop("QT_QPA_PLATFORM", None)
        wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        keys = None
        try:
            time.sleep(1.0)
            keys = Keyboard(display)
            results = {"idle": [], "surveying": []}
            columns = "wait() ms" + ("   exit_group ms" if args.strace else "")
            print(f"run  case        {columns}   exit code")
            for run in range(1, args.runs + 1):
                for case in results:
                    reaped, exited, code = one_run(binary, env, keys, case, args.settle, args.strace, scratch)
                    results[case].append((reaped, exited))
                    extra = f"   {exited:12.1f}" if exited is not None else ""
                    print(f"{run:3}  {case:10}  {reaped:9.1f}{extra}   {code}", flush=True)
            for case, rows in results.items():
                reaped = [r for r, _ in rows]
                line = f"{case:10}  median {statistics.median(reaped):.1f} ms, slowest {max(reaped):.1f} ms (wait())"
                if args.strace:
                    exited = [e for _, e in rows]
                    line += f"; exit_group median {statistics.median(exited):.1f} ms, slowest {max(exited):.1f} ms"
                print(line)
        finally:
            if keys is not None:
                keys.close()
            for process in (wm, xvfb):
                process.terminate()
                process.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
