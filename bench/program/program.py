#!/usr/bin/env python3
"""The real program, measured: a player's tour headless and in a window under
Xvfb, each run writing its own --metrics record. Every figure is printed as a
ratio against a floor measured in the same run on the same machine:

  a memcpy of one screen       frame figures (update, render, present)
  `marbek --help`              exec to the start screen shown
  a `cat` of the assets        (printed, for the load figures)
  the idle segment's wall time idle CPU (a ratio of one core)

Usage: program_bench [--bin DIR] [--keep DIR]. Needs xvfb-run for the window rows.
"""
import json, os, shutil, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.realpath(__file__))
SCRIPT = os.path.join(HERE, "program.tour")
IDLE_LINE = 7  # the tour's wait on the main screen, left alone
W, H = 640, 1136
ARGS = ["--device", "desktop", "--screen", f"{W}x{H}", "--zoom", "1", "--no-browser", "--remote", "http://127.0.0.1:1"]
XVFB = ["xvfb-run", "-a", "-s", "-screen 0 800x1200x24"]


def best(f, n):
    return min(f() for _ in range(n))


def timed(cmd):
    t = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return (time.perf_counter() - t) * 1e3


def memcpy_ms():
    src = bytearray(W * H * 4)
    def once():
        t = time.perf_counter()
        for _ in range(20):
            bytes(src)
        return (time.perf_counter() - t) * 1e3 / 20
    return best(once, 5)


def tour(marbek, window, keep):
    storage = tempfile.mkdtemp(prefix="marbek-bench-")
    metrics = os.path.join(keep or storage, ("window" if window else "headless") + "-metrics.json")
    cmd = [marbek, "--script", SCRIPT, "--storage", storage, "--metrics", metrics] + ARGS
    if window:
        cmd = XVFB + cmd
    else:
        cmd.append("--headless")
    spawned = time.time() * 1e3
    run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=False)
    # The metrics may lie in the storage folder: read them before it goes.
    m = None
    if run.returncode == 0 and os.path.exists(metrics):
        with open(metrics) as f:
            m = json.load(f)
    shutil.rmtree(storage, ignore_errors=True)
    if m is None:
        print(f"  the {'window' if window else 'headless'} tour failed ({run.returncode}): {run.stderr[-400:]}")
        return None
    m["spawnedMs"] = spawned - m["startEpochMs"]  # negative: before the record began
    return m


def frames(m):
    return [dict(zip(m["frameFields"], f)) for f in m["frames"]]


def milestone(m, what):
    return next((x for x in m["milestones"] if x["what"] == what), None)


def start_screen_shown(m):
    """ms from the record's zero to the end of the first frame after the start screen was made."""
    mark = milestone(m, "start screen")
    if not mark:
        return None
    fs = frames(m)
    i = mark["frame"]
    if i >= len(fs):
        return None
    f = fs[i]
    return f["start"] + f["update"] + f["render"] + f["present"]


def idle(m):
    a = milestone(m, f"script line {IDLE_LINE}")
    b = milestone(m, f"script line {IDLE_LINE + 1}")
    if not a or not b:
        return None
    fs = [f for f in frames(m) if a["ms"] <= f["start"] < b["ms"]]
    if len(fs) < 2:
        return None
    wall = fs[-1]["start"] - fs[0]["start"]
    return {
        "cpu": (fs[-1]["cpu"] - fs[0]["cpu"]) / wall if wall > 0 else 0,
        "ur": sum(f["update"] + f["render"] for f in fs) / len(fs),
        "present": sum(f["present"] for f in fs) / len(fs),
        "presented": sum(1 for f in fs if f["presentedPixels"] > 0) / len(fs),
        "pixels": sum(f["presentedPixels"] for f in fs) / len(fs),
    }


def worst(m):
    fs = frames(m)[30:]  # past the first frames of start-up
    return max((f["update"] + f["render"] + f["present"] for f in fs), default=0)


def row(label, value, floor, unit="ms"):
    if value is None or not floor:
        print(f"  {label:<52} not measured")
        return
    print(f"  {label:<52} {value / floor:8.2f}  ({value:.4g} {unit} against {floor:.4g} {unit})")


def main():
    bindir = os.path.join(HERE, "..", "bin")
    keep = None
    args = sys.argv[1:]
    while args:
        a = args.pop(0)
        if a == "--bin" and args: bindir = args.pop(0)
        elif a == "--keep" and args: keep = args.pop(0)
        else:
            print(__doc__)
            return 2
    marbek = os.path.join(bindir, "marbek")
    if not os.access(marbek, os.X_OK):
        print(f"program: no marbek at {marbek}")
        return 1
    print("program: the real marbek, a player's tour headless and in a window (ratios against floors of this run)")
    copy = memcpy_ms()
    helptime = best(lambda: timed([marbek, "--help"]), 5)
    assets = [os.path.join(bindir, n) for n in sorted(os.listdir(bindir)) if n.endswith((".swf", ".zip"))]
    cat = best(lambda: timed(["cat"] + assets), 3) if assets else None
    print(f"  floors: memcpy of a screen {copy:.4g} ms, marbek --help {helptime:.4g} ms, cat of the assets {cat or 0:.4g} ms")

    headless = tour(marbek, False, keep)
    window = tour(marbek, True, keep) if shutil.which("xvfb-run") else None
    if window is None and not shutil.which("xvfb-run"):
        print("  (xvfb-run is not installed: no window rows)")

    wi = idle(window) if window else None
    row("window, idle main screen, CPU (of one core)", wi and wi["cpu"] * 100, 100, "%")
    row("window, idle main screen, frames presented (share)", wi and wi["presented"] * 100, 100, "%")
    row("window, idle main screen, pixels sent a frame / screen", wi and wi["pixels"], W * H, "px")
    row("window, main screen update + render / memcpy", wi and wi["ur"], copy)
    row("window, main screen present / memcpy", wi and wi["present"], copy)
    hi = idle(headless) if headless else None
    row("headless, main screen update / memcpy", hi and hi["ur"], copy)
    row("headless, worst frame of the tour / memcpy", headless and worst(headless), copy)
    row("window, worst frame of the tour / memcpy", window and worst(window), copy)
    for name, m in (("headless", headless), ("window", window)):
        if not m:
            continue
        shown = start_screen_shown(m)
        row(f"{name}, exec to start screen shown / marbek --help", shown is not None and shown - m["spawnedMs"] or None, helptime)
        row(f"{name}, exec to start screen shown, less --help (ms)", shown is not None and shown - m["spawnedMs"] - helptime or None, 1)
        libs = [x for x in m["milestones"] if x["what"].startswith(("library ", "data "))]
        if libs:
            row(f"{name}, exec to last library or data file loaded / cat", libs[-1]["ms"] - m["spawnedMs"], cat)
        row(f"{name}, peak memory (MiB) / 64 MiB", m["peakRssKiB"] / 1024, 64, "MiB")
        wall = m["endMs"]
        row(f"{name}, main thread CPU / wall time", m["mainThreadCpuMs"], wall)
    print("  10,000 sprite tweens, one frame: see bench/tween (tween_bench); not a figure of the program's tour")
    return 0


if __name__ == "__main__":
    sys.exit(main())
