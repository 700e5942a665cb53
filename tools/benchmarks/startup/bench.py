#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The start-up benchmark: the program against a floor program, interleaved.

    python3 tools/benchmarks/startup/bench.py BUILD_DIR [RUNS]

Under Xvfb (1024 x 768, matchbox) each of RUNS rounds starts the floor and
the program once each, in turn, and reads what each wrote at its first
painted pixels (time since exec, process CPU time) and when idle (peak
resident memory). Then, offscreen under callgrind, one run each counts the
instructions until idle (the program with its welcome box up), on an
offscreen screen of the same 1024 x 768. Prints
medians and the program's ratio to the floor, all from this one run."""
import os
import statistics
import subprocess
import sys
import tempfile
import time
import re

build = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
program_dir = os.path.join(build, "program")
program = os.path.join(program_dir, "myslebor")
floor = os.path.join(build, "tools", "startup-floor")
floor_args = [os.path.join(program_dir, "fon1024.jpg"), os.path.join(program_dir, "db", "db1.sqlite")]
tmp = tempfile.mkdtemp()
runtime = os.path.join(tmp, "runtime")
os.mkdir(runtime, 0o700)
base_env = dict(os.environ, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8")
base_env.pop("QT_QPA_PLATFORM", None)


def probe(cmd, env, nobox):
    out = os.path.join(tmp, "probe")
    if os.path.exists(out):
        os.remove(out)
    env = dict(env, MYSLEBOR_STARTUP_PROBE=out)
    if nobox:
        env["MYSLEBOR_STARTUP_PROBE_NOBOX"] = "1"
    start = time.monotonic_ns()
    proc = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
    if not os.path.exists(out):
        sys.exit(f"{cmd[0]} wrote no measurements (exit {proc.returncode}): {proc.stderr.decode()[-500:]}")
    values = dict(line.split() for line in open(out))
    return {"pixels_ms": (int(values["pixels_ns"]) - start) / 1e6,
            "cpu_ms": int(values["cpu_us"]) / 1e3,
            "rss_mib": int(values["rss_kb"]) / 1024}


display = ":87"
xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(1.0)
x_env = dict(base_env, DISPLAY=display, QT_QPA_PLATFORM="xcb")
wm = subprocess.Popen(["matchbox-window-manager", "-use_titlebar", "no"], env=x_env,
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(0.5)
results = {"floor": [], "myslebor": []}
try:
    probe([floor] + floor_args, x_env, True)  # warm the file cache once
    probe([program], x_env, False)
    for _ in range(runs):
        results["floor"].append(probe([floor] + floor_args, x_env, True))
        results["myslebor"].append(probe([program], x_env, False))
finally:
    wm.terminate()
    xvfb.terminate()


# the offscreen screen the same 1024 x 768 as Xvfb's (its own default is 800 x 600,
# where the program scales its 1024 x 768 picture and the floor shows it cropped)
screen_config = os.path.join(tmp, "screen.json")
with open(screen_config, "w") as f:
    f.write('{"screens":[{"name":"S1","x":0,"y":0,"width":1024,"height":768,'
            '"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}')


def instructions(cmd, nobox):
    env = dict(base_env, QT_QPA_PLATFORM=f"offscreen:configfile={screen_config}",
               MYSLEBOR_STARTUP_PROBE=os.path.join(tmp, "cg"))
    if nobox:
        env["MYSLEBOR_STARTUP_PROBE_NOBOX"] = "1"
    proc = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + cmd, env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
    m = re.search(rb"Collected : (\d+)", proc.stderr)
    return int(m.group(1)) / 1e6 if m else float("nan")


ir_floor = instructions([floor] + floor_args, True)
ir_program = instructions([program], False)

print(f"{runs} interleaved runs under Xvfb 1024 x 768 (matchbox), medians; instructions offscreen under callgrind")
print()
print("| | floor + SQLite | myslebor | ratio |")
print("|---|---|---|---|")
for key, label, unit in (("pixels_ms", "exec to first pixels of the window", "ms"),
                         ("cpu_ms", "CPU time of the process until the window is painted", "ms"),
                         ("rss_mib", "peak resident memory", "MiB")):
    f = statistics.median(r[key] for r in results["floor"])
    p = statistics.median(r[key] for r in results["myslebor"])
    print(f"| {label} | {f:.1f} {unit} | {p:.1f} {unit} | {p / f:.2f} x |")
print(f"| instructions until idle (callgrind, offscreen) | {ir_floor:.1f} M | {ir_program:.1f} M | {ir_program / ir_floor:.2f} x |")
