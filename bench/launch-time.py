#!/usr/bin/env python3
"""launch-time.py - how long Tolm takes from process start to its mapped main
window, against an empty Qt Widgets window of the same size, on a real X server.

usage: bench/launch-time.py BUILD_DIR [--runs N] [--no-bus] [--also PROGRAM]

Starts Xvfb, a session D-Bus daemon (as a desktop has; --no-bus leaves it out)
and openbox. Each run starts, one after the other, BUILD_DIR/src/tolm in a
fresh empty home (new HOME and XDG folders: the welcome pages not yet seen)
and BUILD_DIR/bench/launch-bare, and times each from just before the process
is spawned until the X server reports the first mapping of a managed
top-level window (a MapNotify on the root window that is not
override-redirect: the window manager's frame, mapped once the client asked
for its window to be shown). The program is then ended and its exit waited
for, before the next start. Prints every run and the median and the slowest
of each program in milliseconds, the ratio of the medians, and the median of
each run's own ratio to the bare window (steadier on a busy machine). --also
times one more program in the same runs (another build of tolm, say), the
same way.

Needs xvfb and openbox (apt-get install xvfb openbox), libX11, and
dbus-daemon unless --no-bus. Not a test: timings depend on the machine.
"""

import argparse
import ctypes
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class MapWatch:
    """Map notifications of the root window's children on one display connection."""

    def __init__(self, display: str):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.x11.XPending.argtypes = [ctypes.c_void_p]
        self.x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)
        self.x11.XSelectInput(self.dpy, self.x11.XDefaultRootWindow(self.dpy), SUBSTRUCTURE_NOTIFY_MASK)
        self.x11.XSync(self.dpy, 0)
        self.fd = self.x11.XConnectionNumber(self.dpy)

    def drain(self) -> None:
        self.x11.XSync(self.dpy, 0)
        event = XEvent()
        while self.x11.XPending(self.dpy):
            self.x11.XNextEvent(self.dpy, ctypes.byref(event))

    def wait_for_map(self, timeout: float) -> int:
        """Monotonic ns at which the first managed top-level window was mapped."""
        deadline = time.monotonic() + timeout
        event = XEvent()
        while True:
            while self.x11.XPending(self.dpy):
                self.x11.XNextEvent(self.dpy, ctypes.byref(event))
                if event.type == MAP_NOTIFY:
                    mapped = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XMapEvent)).contents
                    if not mapped.override_redirect:
                        return time.monotonic_ns()
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no window was mapped")
            select.select([self.fd], [], [], left)

    def close(self) -> None:
        self.x11.XCloseDisplay(self.dpy)


def fresh_home(scratch: Path, run: int) -> dict:
    home = scratch / f"home-{run}"
    for sub in (".local/share", ".config", ".cache", ".local/state"):
        (home / sub).mkdir(parents=True)
    return dict(HOME=str(home), XDG_DATA_HOME=str(home / ".local/share"), XDG_CONFIG_HOME=str(home / ".config"),
                XDG_CACHE_HOME=str(home / ".cache"), XDG_STATE_HOME=str(home / ".local/state"))


def one_start(command: list, env: dict, watch: MapWatch) -> float:
    watch.drain()
    started = time.monotonic_ns()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        mapped = watch.wait_for_map(30)
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    time.sleep(0.3)  # the frame's unmapping and the program's ending settle
    return (mapped - started) / 1e6


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build_dir", type=Path)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--no-bus", action="store_true")
    parser.add_argument("--also", type=Path, help="one more program to time in the same runs")
    args = parser.parse_args()
    programs = {"tolm": (args.build_dir / "src/tolm").resolve(),
                "bare Qt window": (args.build_dir / "bench/launch-bare").resolve()}
    if args.also:
        # Another build of tolm is named by its path, not to take the place
        # of the build under test.
        label = args.also.name if args.also.name not in programs else str(args.also)
        programs[label] = args.also.resolve()
    for path in programs.values():
        if not path.exists():
            print(f"no program at {path}", file=sys.stderr)
            return 2
    missing = [tool for tool in ["Xvfb", "openbox"] + ([] if args.no_bus else ["dbus-daemon"])
               if shutil.which(tool) is None]
    if missing:
        print("missing: " + " ".join(missing) + " (apt-get install xvfb openbox dbus)", file=sys.stderr)
        return 2

    with tempfile.TemporaryDirectory(prefix="tolm-launch-") as scratch_name:
        scratch = Path(scratch_name)
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1000x24"],
                                pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        display = ":" + os.read(read_end, 16).decode().strip()
        os.close(read_end)
        env = dict(os.environ, DISPLAY=display, **fresh_home(scratch, 0))
        for name in ("QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"):
            env.pop(name, None)
        helpers = [xvfb]
        if not args.no_bus:
            read_end, write_end = os.pipe()
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                                   pass_fds=[write_end], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
            os.close(write_end)
            env["DBUS_SESSION_BUS_ADDRESS"] = os.read(read_end, 4096).decode().strip()
            os.close(read_end)
            helpers.insert(0, bus)
        wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        helpers.insert(0, wm)
        watch = None
        try:
            time.sleep(1.0)
            watch = MapWatch(display)
            times = {name: [] for name in programs}
            print(f"load average {os.getloadavg()[0]:.2f}; run  " + "  ".join(f"{n[:14]:>14}" for n in programs) + "  (ms)")
            for run in range(1, args.runs + 1):
                row = []
                for name, path in programs.items():
                    ms = one_start([str(path)], dict(env, **fresh_home(scratch, run * 10 + len(row))), watch)
                    times[name].append(ms)
                    row.append(ms)
                print(f"{run:27}  " + "  ".join(f"{ms:14.1f}" for ms in row), flush=True)
            medians = {name: statistics.median(values) for name, values in times.items()}
            for name, values in times.items():
                print(f"{name:15} median {medians[name]:.1f} ms, fastest {min(values):.1f}, slowest {max(values):.1f}")
            print(f"tolm / bare: {medians['tolm'] / medians['bare Qt window']:.2f}x; "
                  f"load average {os.getloadavg()[0]:.2f}")
            # Each run starts every program back to back, so a slow moment of
            # the machine slows all of them: the median of each run's own
            # ratio is steadier than the ratio of the medians.
            bare = times["bare Qt window"]
            for name, values in times.items():
                if name == "bare Qt window":
                    continue
                paired = statistics.median(t / b for t, b in zip(values, bare))
                print(f"{name} / bare, median of the runs' own ratios: {paired:.2f}x")
        finally:
            if watch is not None:
                watch.close()
            for process in helpers:
                process.terminate()
                process.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
