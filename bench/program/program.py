#!/usr/bin/env python3
"""The real program, measured: a player's tour headless and in a window under
Xvfb, each run writing its own --metrics record. Every figure is printed as a
ratio against a floor measured in the same run on the same machine:

  a memcpy of one screen       frame figures (update, render, present)
  `marbek --help`              exec to the start screen shown
  a `cat` of the assets        (printed, for the load figures)
  the idle segment's wall time idle CPU (a ratio of one core)

and the tween engine's frame of 10,000 sprite tweens (which no tour plays),
from bench/tween's tween_bench, against a plain loop moving the same sprites.

Then the same tour against a loopback server answering with hostile kinds
(a list of 20,000 campaigns, a 200 MB answer, a gzip answer inflating to
1 GiB, a list dripping for 20 s, 20 pictures of 2048 px just under the
picture limit): peak memory against the run with ordinary answers, the
longest frame against the memcpy.

Usage: program_bench [--bin DIR] [--keep DIR] [--hostile] [--hostile-window] [--case TEXT]
  --hostile         only the hostile-server rows
  --hostile-window  the hostile-server rows in a window too (under Xvfb; slow)
  --case TEXT       only the hostile cases whose name holds TEXT (and the ordinary one)
Needs xvfb-run for the window rows.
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
    m = read_record(run, metrics, storage, f"the {'window' if window else 'headless'} tour")
    if m is None:
        return None
    m["spawnedMs"] = spawned - m["startEpochMs"]  # negative: before the record began
    if window:
        # xvfb-run starts an X server first: the program's own exec is its start.
        m["spawnedMs"] = m["execMs"]
    return m


def read_record(run, metrics, storage, what):
    """A run's metrics record, or None (said on stdout) when the run failed.
    The record may lie in the storage folder: it is read before the folder goes."""
    m = None
    if run.returncode == 0 and os.path.exists(metrics):
        with open(metrics) as f:
            m = json.load(f)
    shutil.rmtree(storage, ignore_errors=True)
    if m is None:
        print(f"  {what} failed ({run.returncode}): {run.stderr[-400:]}")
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


def worst_thread_cpu_frame(m):
    """The frame in which the runtime's thread spent the most CPU (None: an older record)."""
    fs = frames(m)[30:]
    if not fs or "threadCpu" not in fs[0]:
        return None
    return max(fs, key=lambda f: f["threadCpu"])


def worst_thread_cpu(m):
    """The most CPU the runtime's thread spent in one frame (None: an older record)."""
    f = worst_thread_cpu_frame(m)
    return f and f["threadCpu"]


# The steps of the start that the run marks, where the record shows them.
START_STEPS = ("window: video system started", "window open", "fonts ready", "game started",
               "sound device open", "sound device refused", "first frame", "start screen")


def start_steps(name, m):
    """Each step of the start in ms from exec, then the load chain's last file."""
    steps = [x for x in m["milestones"] if x["what"] in START_STEPS]
    libs = [x for x in m["milestones"] if x["what"].startswith(("library ", "data "))]
    if libs:
        steps.append({"what": "last library or data file loaded", "ms": libs[-1]["ms"]})
    steps.sort(key=lambda x: x["ms"])
    print(f"  {name}, the start's steps from exec (ms): " +
          ", ".join(f"{x['what']} {x['ms'] - m['spawnedMs']:.0f}" for x in steps))


def first_frame_shown(m):
    """ms from the record's zero to the end of the first frame that put pixels on the screen."""
    f = next((f for f in frames(m) if f["presentedPixels"] > 0), None)
    return f and f["start"] + f["update"] + f["render"] + f["present"]


def faults_after_start(m):
    """The frames after the one that first showed the start screen: their
    most minor page faults in one frame (and when), and their sum (None: an
    older record)."""
    mark = milestone(m, "start screen")
    fs = frames(m)
    if not mark or not fs or "minorFaults" not in fs[0]:
        return None
    after = fs[mark["frame"] + 1:]
    if not after:
        return None
    top = max(after, key=lambda f: f["minorFaults"])
    return {"worst": top["minorFaults"], "at": top["start"], "sum": sum(f["minorFaults"] for f in after)}


def count_row(label, value, note=""):
    if value is None:
        print(f"  {label:<52} not measured")
        return
    print(f"  {label:<52} {value:8d}" + (f"  ({note})" if note else ""))


def row(label, value, floor, unit="ms"):
    if value is None or not floor:
        print(f"  {label:<52} not measured")
        return
    print(f"  {label:<52} {value / floor:8.2f}  ({value:.4g} {unit} against {floor:.4g} {unit})")


def tween_rows():
    """The tween engine's frame of 10,000 sprite tweens, from bench/tween's own
    program (the tour never runs that many), against a plain loop that moves
    the same sprites, measured in the same run."""
    bench = os.path.join(HERE, "tween_bench")
    sprite = plain = None
    if os.access(bench, os.X_OK):
        with tempfile.TemporaryDirectory() as d:
            out = os.path.join(d, "tween.json")
            subprocess.run([bench, "--benchmark_filter=SpriteTweens|PlainEases", f"--benchmark_out={out}",
                            "--benchmark_out_format=json"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                with open(out) as f:
                    runs = json.load(f)["benchmarks"]
            except (OSError, ValueError, KeyError):
                runs = []
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
            for r in runs:
                ms = r["real_time"] * scale.get(r.get("time_unit", "ns"), 1e-6)
                if "SpriteTweens" in r["name"]: sprite = ms
                elif "PlainEases" in r["name"]: plain = ms
    row("10,000 sprite tweens, one frame / plain loop", sprite, plain)
    row("10,000 sprite tweens, one frame / 0.25 ms goal", sprite, 0.25)


# ---------------------------------------------------------------- a hostile server
#
# The same player's tour against a loopback server of the maker's lists and
# pictures, once with ordinary answers and once for each hostile kind. Peak
# memory is printed against the ordinary run's, the longest frame against a
# memcpy of one screen; the server counts the most connections the client
# held open at once (the client reuses an idle connection before it opens
# one, so that is the most transfers it ran at once).
#
# A connection counts from its accept until the client closes it, as the
# kernel sees it when the next one arrives, not until its handler ends. A
# client that refuses a picture at its header hangs up in the middle of the
# answer; the handler, blocked in writing it, notices only at its next
# write, and meanwhile the client's next request may already be in. Counting
# handlers read 7 against 6 that way, and up to 10 with a slower writer,
# while the client never held more than six.

import gzip, http.server, random, select, socketserver, struct, threading, zlib

HOSTILE_TOUR = os.path.join(HERE, "program-hostile.tour")
PICTURE_LIMIT = 4 << 20  # the program's limit on a picture's answer
LIST_LIMIT = 1 << 20     # and on a list's


def png(width, height, noisy_rows, seed):
    """An RGBA PNG whose first noisy_rows rows are noise (they do not compress) and the rest flat."""
    rnd = random.Random(seed)
    row = width * 4
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        if y < noisy_rows:
            raw += rnd.randbytes(row)
        else:
            raw += b"\x40\x80\xc0\xff" * width
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 1)) + chunk(b"IEND", b""))


def large_png(seed):
    """2048 x 2048 pixels in just under the picture limit."""
    rows = (PICTURE_LIMIT - (64 << 10)) // (2048 * 4)
    while True:
        data = png(2048, 2048, rows, seed)
        if len(data) < PICTURE_LIMIT:
            return data
        rows -= 4


def ad_config():
    def record(platform):
        return (f"  <config>\n    <platform>{platform}</platform>\n    <reviewMode>0</reviewMode>\n"
                "    <alternate>google</alternate>\n    <mainAd>google</mainAd>\n    <startAd>google</startAd>\n"
                "    <sceneAd>google</sceneAd>\n    <pushAd>1</pushAd>\n    <autoAd>0</autoAd>\n"
                "    <adCenter_cn>google</adCenter_cn>\n    <complement_cn>google</complement_cn>\n"
                "    <adCenter_other>google</adCenter_other>\n    <complement_other>google</complement_other>\n"
                "    <adCenter_freq>2</adCenter_freq>\n    <google_banner_key>bench-banner</google_banner_key>\n"
                "    <google_interstitial_key>bench-interstitial</google_interstitial_key>\n  </config>\n")
    return ('<?xml version="1.0" encoding="utf-8"?>\n<adconfig>\n' + record("ios") + record("android") +
            "</adconfig>\n").encode()


def campaign_list(base, count, picture):
    out = ['<?xml version="1.0" encoding="utf-8"?>\n<campaigns>\n']
    for i in range(count):
        full = 1 if i == 4 else 0
        out.append(f"  <campaign>\n    <id>{i}</id>\n    <name>c{i}</name>\n    <title>campaign {i}</title>\n"
                   f"    <imageUrl>{base}/mob/img/{picture(i)}</imageUrl>\n"
                   f"    <touchUrl>http://example.invalid/game{i}</touchUrl>\n"
                   f"    <width>600</width>\n    <height>{1136 if full else 120}</height>\n"
                   f"    <fullView>{full}</fullView>\n  </campaign>\n")
    out.append("</campaigns>\n")
    return "".join(out).encode()


def campaigns_under(base, limit, picture):
    """As many campaigns as fit just under limit bytes."""
    count = limit // len(campaign_list(base, 1, picture))
    while len(body := campaign_list(base, count, picture)) >= limit:
        count -= (len(body) - limit) // 400 + 1
    return body


MOREGAME = (b'<?xml version="1.0" encoding="utf-8"?>\n<moregames>\n  <moregame>\n'
            b"    <android>http://example.invalid/more/android</android>\n"
            b"    <ios>http://example.invalid/more/ios</ios>\n    <pc>http://example.invalid/more/pc</pc>\n"
            b"  </moregame>\n</moregames>\n")


class Answer:
    """How one path is answered: bytes, an endless stream, a gzip bomb or a drip."""
    def __init__(self, body=b"", kind="bytes", size=0, seconds=0.0, ctype="text/xml; charset=utf-8"):
        self.body, self.kind, self.size, self.seconds, self.ctype = body, kind, size, seconds, ctype


GZIP_BOMB = None


def gzip_bomb():
    """A gzip stream that inflates to 1 GiB of one repeated list line (about 1 MiB on the wire)."""
    global GZIP_BOMB
    if GZIP_BOMB is None:
        line = b"  <campaign><id>1</id><name>x</name></campaign>\n" * 1024
        z = zlib.compressobj(9, zlib.DEFLATED, 31)
        parts = [z.compress(b'<?xml version="1.0" encoding="utf-8"?>\n<campaigns>\n')]
        for _ in range((1 << 30) // len(line)):
            parts.append(z.compress(line))
        parts.append(z.flush())
        GZIP_BOMB = b"".join(parts)
    return GZIP_BOMB


def peer_gone(sock):
    """Whether the client has closed its end of the connection (a reset or its close)."""
    p = select.poll()
    p.register(sock, select.POLLRDHUP | select.POLLHUP | select.POLLERR)
    return bool(p.poll(0))


class HostileServer:
    def __init__(self, case):
        self.case = case
        self.lock = threading.Lock()
        self.connections = set()  # accepted, their handlers not yet done
        self.most = 0
        self.requests = 0
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"
            def log_message(self, *a):
                pass
            def setup(self):
                super().setup()
                with server.lock:
                    server.connections.add(self.connection)
                    held = sum(1 for c in server.connections if not peer_gone(c))
                    server.most = max(server.most, held)
            def finish(self):
                try:
                    super().finish()
                finally:
                    with server.lock:
                        server.connections.discard(self.connection)
            def do_GET(self):
                with server.lock:
                    server.requests += 1
                try:
                    server.answer(self)
                except (BrokenPipeError, ConnectionResetError):
                    pass

        class Server(socketserver.ThreadingTCPServer):
            daemon_threads = True
            def handle_error(self, request, client_address):
                pass  # the program hung up on an answer it refused: what it should do

        self.httpd = Server(("127.0.0.1", 0), Handler)
        self.base = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        self.answers = case["answers"](self.base)
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()

    def answer(self, h):
        path = h.path.split("?")[0]
        name = next((k for k in self.answers if path.endswith(k)), None)
        a = self.answers.get(name) if name else None
        if a is None:
            a = Answer(b"<ok/>") if path.endswith(".xml") else None
        if a is None:
            h.send_response(404)
            h.send_header("Content-Length", "0")
            h.end_headers()
            return
        h.send_response(200)
        h.send_header("Content-Type", a.ctype)
        if a.kind == "bytes":
            h.send_header("Content-Length", str(len(a.body)))
            h.end_headers()
            h.wfile.write(a.body)
        elif a.kind == "endless":  # no length declared: only the stream's count can stop it
            h.send_header("Connection", "close")
            h.end_headers()
            block = (b"<campaign><id>1</id></campaign>\n" * 2048)
            sent = 0
            while sent < a.size:
                h.wfile.write(block)
                sent += len(block)
        elif a.kind == "gzip":
            body = gzip_bomb()
            h.send_header("Content-Encoding", "gzip")
            h.send_header("Content-Length", str(len(body)))
            h.end_headers()
            h.wfile.write(body)
        elif a.kind == "drip":  # the whole list, a little at a time, over a.seconds
            h.send_header("Content-Length", str(len(a.body)))
            h.end_headers()
            steps = max(1, int(a.seconds * 20))
            piece = max(1, len(a.body) // steps + 1)
            for i in range(0, len(a.body), piece):
                h.wfile.write(a.body[i:i + piece])
                h.wfile.flush()
                time.sleep(a.seconds / steps)


def small_picture(i):
    return f"small{i}.png"


SMALL_PNG = {}


def normal_answers(base, count=5):
    out = {"NewAdConfig.xml": Answer(ad_config()),
           "campaign.xml": Answer(campaign_list(base, count, small_picture)),
           "moregame.xml": Answer(MOREGAME)}
    for i in range(max(count, 20)):
        if i not in SMALL_PNG:
            SMALL_PNG[i] = png(600, 1136 if i == 4 else 120, 0, i)
        out[f"/img/{small_picture(i)}"] = Answer(SMALL_PNG[i], ctype="image/png")
    return out


LARGE_PNG = {}


def large_pictures(base):
    out = normal_answers(base)
    out["campaign.xml"] = Answer(campaign_list(base, 20, lambda i: f"large{i}.png"))
    for i in range(20):
        if i not in LARGE_PNG:
            LARGE_PNG[i] = large_png(100 + i)
        out[f"/img/large{i}.png"] = Answer(LARGE_PNG[i], ctype="image/png")
    return out


def with_lists(answer):
    def answers(base):
        out = normal_answers(base)
        out["campaign.xml"] = answer(base)
        out["moregame.xml"] = answer(base)
        return out
    return answers


HOSTILE_CASES = [
    {"name": "ordinary answers", "answers": normal_answers},
    {"name": "20,000 campaigns", "answers": with_lists(lambda b: Answer(campaign_list(b, 20000, small_picture)))},
    {"name": "campaigns just under 1 MiB", "answers": with_lists(lambda b: Answer(campaigns_under(b, LIST_LIMIT - 1024, small_picture)))},
    {"name": "a 200 MB answer", "answers": with_lists(lambda b: Answer(kind="endless", size=200_000_000))},
    {"name": "gzip inflating to 1 GiB", "answers": with_lists(lambda b: Answer(kind="gzip"))},
    {"name": "a list dripping for 20 s", "answers": with_lists(lambda b: Answer(campaign_list(b, 20, small_picture), kind="drip", seconds=20))},
    {"name": "20 pictures of 2048 px under 4 MiB", "answers": large_pictures},
]


def hostile_tour(marbek, case, window, keep):
    server = HostileServer(case)
    storage = tempfile.mkdtemp(prefix="marbek-hostile-")
    tag = case["name"].replace(" ", "-").replace(",", "")
    metrics = os.path.join(keep or storage, ("window-" if window else "headless-") + tag + "-metrics.json")
    cmd = [marbek, "--script", HOSTILE_TOUR, "--storage", storage, "--metrics", metrics,
           "--device", "desktop", "--screen", f"{W}x{H}", "--zoom", "1", "--no-browser", "--remote", server.base]
    cmd = XVFB + cmd if window else cmd + ["--headless"]
    try:
        run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=False, timeout=600)
    finally:
        server.close()
    if keep:
        with open(metrics.replace("-metrics.json", "-stderr.txt"), "w") as f:
            f.write(run.stderr)
    m = read_record(run, metrics, storage, f"{case['name']}: the tour")
    if m is None:
        return None
    m["serverMostOpen"] = server.most
    m["serverRequests"] = server.requests
    m["stderrLines"] = len(run.stderr.splitlines())
    return m


def longest_update(m):
    """The longest update past start-up: where the network's answers reach the game (drawing aside)."""
    return max((f["update"] for f in frames(m)[30:]), default=0)


def longest_gap(m):
    """The longest time between two frames' starts past start-up (a window run's frames wait on nothing else)."""
    fs = frames(m)[30:]
    return max((b["start"] - a["start"] for a, b in zip(fs, fs[1:])), default=0)


def hostile(marbek, copy, keep, window, only=None):
    where = "window" if window else "headless"
    print(f"  hostile server, {where}: the tour against each kind of answer")
    cases = [c for i, c in enumerate(HOSTILE_CASES) if i == 0 or not only or only in c["name"]]
    runs = [(case, hostile_tour(marbek, case, window, keep)) for case in cases]
    ordinary = runs[0][1]
    floor = ordinary and ordinary["peakRssKiB"] / 1024
    for case, m in runs:
        if not m:
            continue
        peak = m["peakRssKiB"] / 1024
        row(f"{where}, {case['name']}: peak memory / ordinary", peak, floor, "MiB")
        row(f"{where}, {case['name']}: peak memory over ordinary (MiB) / 64", peak - floor if floor else None, 64, "MiB")
        row(f"{where}, {case['name']}: longest frame / memcpy", worst(m), copy)
        row(f"{where}, {case['name']}: longest update (answers land there) / memcpy", longest_update(m), copy)
        if window:
            row(f"{where}, {case['name']}: longest gap between frames / 50 ms", longest_gap(m), 50)
        row(f"{where}, {case['name']}: most connections the client held open / 6", m["serverMostOpen"], 6, "")


def main():
    bindir = os.path.join(HERE, "..", "bin")
    keep = None
    only_hostile = hostile_window = False
    only_case = None
    args = sys.argv[1:]
    while args:
        a = args.pop(0)
        if a == "--bin" and args: bindir = args.pop(0)
        elif a == "--keep" and args: keep = args.pop(0)
        elif a == "--hostile": only_hostile = True
        elif a == "--hostile-window": hostile_window = True
        elif a == "--case" and args: only_case = args.pop(0)
        else:
            print(__doc__)
            return 2
    if keep:
        os.makedirs(keep, exist_ok=True)
    marbek = os.path.join(bindir, "marbek")
    if not os.access(marbek, os.X_OK):
        print(f"program: no marbek at {marbek}")
        return 1
    print("program: the real marbek, a player's tour headless and in a window (ratios against floors of this run)")
    copy = memcpy_ms()
    if only_hostile:
        print(f"  floors: memcpy of a screen {copy:.4g} ms")
        return hostile_rows(marbek, copy, keep, hostile_window, only_case)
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
    row("window, worst frame's main-thread CPU / memcpy", window and worst_thread_cpu(window), copy)
    wf = window and worst_thread_cpu_frame(window)
    if wf and "minorFaults" in wf:
        # Faults in a long frame point at fresh memory touched (minor) or read
        # from disk (major); a preempted one may have been charged time it
        # spent waiting to go on again.
        print(f"  {'window, worst frame: faults minor/major, preempted':<52} {wf['minorFaults']:8d} / {wf['majorFaults']}"
              f" / {wf.get('preempted', 0)}  (at {wf['start'] / 1e3:.1f} s; update {wf['update']:.3g}, render {wf['render']:.3g},"
              f" present {wf['present']:.3g} ms; {wf['presentedPixels']} px sent)")
    if window:
        # A frame that stopped waiting for the decode workers decodes the rest itself.
        gave_up = sum(1 for x in window["milestones"] if x["what"] == "frame drawn without waiting longer for decodes")
        print(f"  {'window, frames that stopped waiting for decodes':<52} {gave_up:8d}")
    for name, m in (("headless", headless), ("window", window)):
        if not m:
            continue
        shown = start_screen_shown(m)
        row(f"{name}, exec to start screen shown / marbek --help", shown is not None and shown - m["spawnedMs"] or None, helptime)
        row(f"{name}, exec to start screen shown, less --help (ms)", shown is not None and shown - m["spawnedMs"] - helptime or None, 1)
        if name == "window":
            logo = first_frame_shown(m)
            row("window, exec to first frame shown (the logo) / --help", logo and logo - m["spawnedMs"], helptime)
        libs = [x for x in m["milestones"] if x["what"].startswith(("library ", "data "))]
        start_steps(name, m)
        if libs:
            row(f"{name}, exec to last library or data file loaded / cat", libs[-1]["ms"] - m["spawnedMs"], cat)
        # Fresh pages cost the kernel a fault each: until the start screen
        # (the whole process's, from exec), and on every frame after it.
        mark = milestone(m, "start screen")
        count_row(f"{name}, minor faults until the start screen", mark and mark.get("minorFaults"))
        fa = faults_after_start(m)
        count_row(f"{name}, minor faults, worst frame after the start", fa and fa["worst"],
                  fa and f"at {fa['at'] / 1e3:.1f} s")
        count_row(f"{name}, minor faults, all frames after the start", fa and fa["sum"])
        row(f"{name}, peak memory (MiB) / 64 MiB", m["peakRssKiB"] / 1024, 64, "MiB")
        wall = m["endMs"]
        row(f"{name}, main thread CPU / wall time", m["mainThreadCpuMs"], wall)
    tween_rows()
    return hostile_rows(marbek, copy, keep, hostile_window, only_case)


def hostile_rows(marbek, copy, keep, window, only=None):
    hostile(marbek, copy, keep, False, only)
    if window and shutil.which("xvfb-run"):
        hostile(marbek, copy, keep, True, only)
    return 0


if __name__ == "__main__":
    sys.exit(main())
