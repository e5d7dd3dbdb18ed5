#!/usr/bin/python3
"""The doors a skin author and a saving user use, tried as an attacker would.

    hostile_doors.py PROGRAM BUILD_DIR [--only CASE ...] [--report]

Each case makes its input in a fresh folder, runs the real program (under
Xvfb and openbox) or the skin tool (BUILD_DIR/charolist-skin) on it, and
prints one line of figures. The program must show its main window within
3 s, stay under 400 MiB, keep one window open (no box stacked on another),
answer, and end within 5 s of a close request; the tool must end within 5 s
and under 500 MiB; neither may write through a link or onto anything but a
regular file; a path names that skin and no other; a skin the skin check
finds an error in is refused with a box at start-up. With --report the
figures are printed and nothing fails (for measuring an older build, whose
cases may hang: every wait is bounded, and a case that outlasts its bound
prints ">N s").
"""

import argparse
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time

MAIN_MS, CLOSE_MS, ANSWER_MS = 3000, 5000, 500
PROGRAM_KIB, TOOL_KIB, TOOL_S = 400 * 1024, 500 * 1024, 5.0
RED, GREEN = "255", "65280"  # the log's colour, as BGR values of the skin


class Run:
    def __init__(self, program, build, work):
        self.program, self.build, self.work = program, build, work
        self.tool = os.path.join(build, "charolist-skin")
        # An older build measured by hand may lack the test helpers.
        self.close_tool = os.path.join(os.environ.get("CHAROLIST_E2E_TOOLS", build + "/tools"),
                                       "charolist-e2e-close")
        self.env = dict(os.environ)
        self.xvfb = self.wm = self.proc = None
        self.peak_kib = 0

    # -- the display ---------------------------------------------------------
    def start_x(self):
        # The server writes its display number into a file once it listens.
        number = os.path.join(self.work, "display")
        with open(number, "w") as out:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0", "1280x800x24",
                 "-nolisten", "tcp", "-noreset"], pass_fds=(out.fileno(),),
                stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.work, "xvfb.log"), "w"))

        def answers():
            display = open(number).read().strip()
            if not display:
                return False
            self.env["DISPLAY"] = ":" + display
            return subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0
        if not self.wait(answers, 10, 0.1):
            raise RuntimeError("Xvfb did not start: " +
                               open(os.path.join(self.work, "xvfb.log")).read()[-300:])
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait(lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"), 10)

    def stop_x(self):
        # Ended, not killed, so that the server takes its lock and socket
        # with it and the next case's server starts cleanly.
        for p in (self.wm, self.xvfb):
            if p:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()

    def x(self, *args):
        r = subprocess.run(args, env=self.env, capture_output=True, text=True)
        return r.stdout

    @staticmethod
    def wait(probe, seconds, step=0.05):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if probe():
                return True
            time.sleep(step)
        return probe()

    # -- the program ---------------------------------------------------------
    def start(self, *args):
        data = tempfile.mkdtemp(dir=self.work)
        env = dict(self.env, XDG_DATA_HOME=data)
        self.log = open(os.path.join(self.work, "program.log"), "w")
        self.started = time.monotonic()
        self.proc = subprocess.Popen([self.program, *args], env=env, stdout=self.log,
                                     stderr=subprocess.STDOUT)
        self.peak_kib = 0

    def windows(self):
        """The program's visible windows: (id, name)."""
        out = []
        for wid in self.x("xdotool", "search", "--onlyvisible", "--pid",
                          str(self.proc.pid)).split():
            out.append((wid, self.x("xdotool", "getwindowname", wid).rstrip("\n")))
        return out

    def main_window(self):
        return [w for w, name in self.windows() if name.startswith("Чаролист")]

    def sample(self):
        try:
            with open(f"/proc/{self.proc.pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        self.peak_kib = max(self.peak_kib, int(line.split()[1]))
        except OSError:
            pass

    def to_main_ms(self, limit=10):
        """Milliseconds to the main window (None past the limit); closes a box that
        comes first and counts it."""
        self.boxes = 0
        end = time.monotonic() + limit
        while time.monotonic() < end and self.proc.poll() is None:
            self.sample()
            wins = self.windows()
            if any(name.startswith("Чаролист") for _, name in wins):
                return (time.monotonic() - self.started) * 1000
            for wid in self.boxes_open(wins):
                self.close_box(wid)
            time.sleep(0.03)
        return None

    def boxes_open(self, wins=None):
        """Message boxes: the program's windows but the main one and the save
        dialog (a box's title is empty or the program's name)."""
        return [w for w, name in (wins if wins is not None else self.windows())
                if not name.startswith("Чаролист") and "Save" not in name and "Сохран" not in name]

    def close_box(self, wid):
        self.boxes += 1
        shot = os.path.join(self.work, f"box{self.boxes}.png")
        self.x("import", "-window", wid, shot)
        if os.path.exists(shot):
            shutil.copy(shot, os.path.join(self.build, "hostile-doors-box.png"))
        self.x("xdotool", "windowactivate", "--sync", wid)
        self.x("xdotool", "key", "--window", wid, "Return")
        self.wait(lambda: wid not in [w for w, _ in self.windows()], 2)

    def cpu_ms(self):
        with open(f"/proc/{self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) * 1000 // os.sysconf("SC_CLK_TCK")

    def close(self):
        """Milliseconds from a close request to the end (None: killed after 10 s)."""
        if self.proc.poll() is not None:
            return 0
        main = self.main_window()
        t = time.monotonic()
        if main:
            subprocess.run([self.close_tool, main[0]], env=self.env)
        ended = self.wait(lambda: self.proc.poll() is not None, 10)
        if not ended:
            self.proc.kill()
            self.proc.wait()
            return None
        return (time.monotonic() - t) * 1000

    def screen_count(self, colour_hex):
        shot = os.path.join(self.work, "screen.png")
        subprocess.run(f"xwd -root -silent | convert xwd:- {shot}", shell=True, env=self.env)
        r = subprocess.run(["convert", shot, "-depth", "8", "txt:-"], capture_output=True,
                           text=True)
        return r.stdout.upper().count(colour_hex)

    # -- the skin tool -------------------------------------------------------
    def tool_run(self, *args, limit=60):
        """(seconds, KiB, exit status, output); seconds is None past the limit."""
        timing = os.path.join(self.work, "time.txt")
        t = time.monotonic()
        try:
            r = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", timing, self.tool, *args],
                               capture_output=True, text=True, timeout=limit, env=self.env)
        except subprocess.TimeoutExpired:
            subprocess.run(["pkill", "-f", "charolist-skin " + args[0]])
            return None, 0, None, ""
        seconds = time.monotonic() - t
        kib = int(open(timing).read().split()[-1])
        return seconds, kib, r.returncode, r.stdout + r.stderr


# ---------------------------------------------------------------------------
# Inputs
# ---------------------------------------------------------------------------

def wood_folder(run, folder, colour=None, version=None):
    """The built-in skin unpacked into FOLDER, its log's colour (EDIT's COLOR)
    and version changed when given."""
    subprocess.run([run.tool, "unpack", os.path.join(run.build, "generated", "skin", "Wood.asz"),
                    folder], check=True, capture_output=True)
    if colour or version:
        path = os.path.join(folder, "Options.dat")
        text = open(path, "rb").read().decode("cp1251")
        if colour:
            text = set_edit_colour(text, colour)
        if version:
            text = text.replace("VERSION=6.5", "VERSION=" + version)
        open(path, "wb").write(text.encode("cp1251"))
    return folder


def set_edit_colour(text, colour):
    lines, section = text.split("\r\n"), ""
    for i, line in enumerate(lines):
        if line.startswith("["):
            section = line
        elif section == "[EDIT]" and line.startswith("COLOR="):
            lines[i] = "COLOR=" + colour
    return "\r\n".join(lines)


def parent_chain(run, count, loop):
    folder = os.path.join(run.work, "chain")
    os.makedirs(folder)
    with open(os.path.join(folder, "Options.dat"), "w") as f:
        for i in range(count):
            f.write(f"[S{i}]\r\n")
            if i + 1 < count:
                f.write(f"PARENTCLASS=S{i + 1}\r\n")
            elif loop:
                f.write("PARENTCLASS=S0\r\n")
    return folder


# ---------------------------------------------------------------------------
# Cases: each returns (figures, failure or "")
# ---------------------------------------------------------------------------

def ms(value, limit=10):
    return f">{limit} s" if value is None else f"{value:.0f} ms"


def start_case(run, args, expect_boxes=0):
    """Starts the program; figures of its start; fails past the limits."""
    run.start(*args)
    to_main = run.to_main_ms()
    problems = []
    if to_main is None:
        problems.append("no main window")
    elif to_main > MAIN_MS:
        problems.append(f"main window after {to_main:.0f} ms")
    if expect_boxes is not None and run.boxes != expect_boxes:
        problems.append(f"{run.boxes} boxes, not {expect_boxes}")
    return to_main, problems


def finish(run, figures, problems):
    run.sample()
    closed = run.close()
    if closed is None or closed > CLOSE_MS:
        problems.append(f"ended {ms(closed)} after the close request")
    if run.peak_kib > PROGRAM_KIB:
        problems.append(f"peak {run.peak_kib // 1024} MiB")
    figures += f", closed in {ms(closed)}, peak {run.peak_kib // 1024} MiB"
    return figures, "; ".join(problems)


def case_many_files(run, count):
    folder = wood_folder(run, os.path.join(run.work, "Many"))
    for i in range(count):
        open(os.path.join(folder, f"f{i:06d}.bmp"), "w").close()
    to_main, problems = start_case(run, ["--skin", folder])
    if to_main is None:
        return finish(run, f"main window {ms(to_main)}", problems)
    time.sleep(1)
    before = run.cpu_ms()
    path = os.path.join(folder, "Options.dat")
    open(path, "ab").write(b"\r\n")
    time.sleep(2)
    cpu = run.cpu_ms() - before
    if cpu > 1000:
        problems.append(f"{cpu} ms of CPU for a change")
    return finish(run, f"main window {ms(to_main)}, {cpu} ms of CPU for one change", problems)


def case_version_storm(run):
    folder = wood_folder(run, os.path.join(run.work, "Newer"), version="8.5")
    # The version's box at start-up is the program's own; during a live
    # preview none may open.
    to_main, problems = start_case(run, ["--skin", folder], expect_boxes=None)
    time.sleep(0.5)
    most = 1
    for colour in ("1", "2", "3", "4", GREEN):
        path = os.path.join(folder, "Options.dat")
        text = open(path, "rb").read().decode("cp1251")
        open(path, "wb").write(set_edit_colour(text, colour).encode("cp1251"))
        end = time.monotonic() + 0.6
        while time.monotonic() < end:
            most = max(most, len(run.windows()))
            time.sleep(0.05)
    time.sleep(0.5)
    most = max(most, len(run.windows()))
    if most > 1:
        problems.append(f"{most} windows open at once during five saves")
    notes = open(os.path.join(run.work, "program.log")).read().count("not completely supported")
    return finish(run, f"{run.boxes} box at start, at most {most} windows during five saves, "
                       f"the note told {notes} times on standard error", problems)


def case_beside(run):
    """DIR/Name with DIR/NAME.asz beside it: the folder's red log must show."""
    folder = wood_folder(run, os.path.join(run.work, "Проба"), colour=RED)
    packed = wood_folder(run, os.path.join(run.work, "packed"), colour=GREEN)
    subprocess.run([run.tool, "pack", packed, os.path.join(run.work, "ПРОБА.asz")], check=True)
    to_main, problems = start_case(run, ["--skin", folder])
    time.sleep(1)
    red, green = run.screen_count("#FF0000"), run.screen_count("#00FF00")
    if red < 50000 or green:
        problems.append("the package beside the folder was loaded" if green
                        else "the folder's skin is not on the screen")
    return finish(run, f"main window {ms(to_main)}, log red {red} px, green {green} px", problems)


def case_backslash(run):
    folder = wood_folder(run, os.path.join(run.work, "скины\\проба", "Про\\ба"), colour=RED)
    to_main, problems = start_case(run, ["--skin", folder])
    time.sleep(1)
    red = run.screen_count("#FF0000")
    if red < 50000:
        problems.append("the skin at the path is not on the screen")
    return finish(run, f"main window {ms(to_main)}, {run.boxes} boxes, log red {red} px",
                  problems)


def case_refused(run, spoil):
    """A skin the check finds an error in: a box at start-up, and the built-in
    skin (its parchment log, not the skin's red one)."""
    folder = wood_folder(run, os.path.join(run.work, "Spoilt"), colour=RED)
    spoil(folder)
    to_main, problems = start_case(run, ["--skin", folder], expect_boxes=1)
    time.sleep(1)
    red = run.screen_count("#FF0000")
    if red > 50000:
        problems.append("the broken skin is on the screen")
    return finish(run, f"main window {ms(to_main)}, {run.boxes} boxes, log red {red} px",
                  problems)


def rename_section(name):
    def spoil(folder):
        path = os.path.join(folder, "Options.dat")
        text = open(path, "rb").read().replace(f"[{name}]".encode(), f"[{name}X]".encode())
        open(path, "wb").write(text)
    return spoil


def remove_master(folder):
    for name in os.listdir(folder):
        if name.upper() == "MASTER.BMP":
            os.remove(os.path.join(folder, name))


def mask_outside(folder):
    path = os.path.join(folder, "Options.dat")
    text = open(path, "rb").read().replace(b"BORDERSMASK=^0084^0106", b"BORDERSMASK=^9084^0106")
    open(path, "wb").write(text)


def case_save_pipe(run):
    """Saving onto a named pipe with no reader through the save dialog."""
    pipe = os.path.join(run.work, "pipe.txt")
    os.mkfifo(pipe)
    to_main, problems = start_case(run, [])
    main = run.main_window()
    run.x("xdotool", "windowactivate", "--sync", main[0])
    time.sleep(0.3)
    run.x("xdotool", "key", "alt")
    time.sleep(0.3)
    run.x("xdotool", "key", "Down", "Return")
    def dialog_has_keys():
        active = run.x("xdotool", "getactivewindow").strip()
        name = run.x("xdotool", "getwindowname", active) if active else ""
        return "Save" in name or "Сохран" in name
    opened = run.wait(dialog_has_keys, 5)
    if not opened:
        problems.append("no save dialog")
        return finish(run, "no save dialog", problems)
    time.sleep(0.3)
    run.x("xdotool", "type", "--delay", "20", pipe)
    t = time.monotonic()
    run.x("xdotool", "key", "Return")
    boxed = run.wait(lambda: run.boxes_open(), 10)
    answer = (time.monotonic() - t) * 1000 if boxed else None
    if answer is None or answer > ANSWER_MS:
        problems.append(f"no box within {ANSWER_MS} ms ({ms(answer)})")
    for wid in run.boxes_open():
        run.close_box(wid)
    if not stat.S_ISFIFO(os.lstat(pipe).st_mode):
        problems.append("the pipe was replaced")
    return finish(run, f"the refusal's box after {ms(answer)}", problems)


def case_check(run, count, loop):
    folder = parent_chain(run, count, loop)
    seconds, kib, status, out = run.tool_run("check", folder)
    problems = []
    if seconds is None or seconds > TOOL_S or kib > TOOL_KIB:
        problems.append("over the tool's limits")
    if seconds is not None and loop and out.count("the parents loop") != 1:
        problems.append("the loop was not told once")
    shown = ">60 s" if seconds is None else f"{seconds:.2f} s"
    return f"check {shown}, {kib // 1024} MiB", "; ".join(problems)


def case_out(run, command, target):
    wood = os.path.join(run.build, "generated", "skin", "Wood.asz")
    kept = os.path.join(run.work, "kept.png")
    open(kept, "w").write("the earlier picture")
    out = os.path.join(run.work, "out.png")
    if target == "pipe":
        os.mkfifo(out)
    else:
        os.symlink(kept, out)
    args = (["render", wood, "BUTTON", "--size", "40x20", "--out", out] if command == "render"
            else ["preview", wood, "--out", out])
    seconds, kib, status, text = run.tool_run(*args, limit=20)
    problems = []
    if seconds is None or seconds > TOOL_S or kib > TOOL_KIB:
        problems.append("over the tool's limits")
    if status != 1:
        problems.append(f"exit status {status}")
    if open(kept, "rb").read() != b"the earlier picture":
        problems.append("written through the link")
    shown = ">20 s" if seconds is None else f"{seconds:.2f} s"
    return f"{shown}, exit {status}, {kib // 1024} MiB", "; ".join(problems)


CASES = {
    "save-onto-pipe": (True, case_save_pipe),
    "skin-folder-20000-files": (True, lambda r: case_many_files(r, 20000)),
    "skin-folder-100000-files": (True, lambda r: case_many_files(r, 100000)),
    "newer-version-five-saves": (True, case_version_storm),
    "package-beside-the-folder": (True, case_beside),
    "backslash-in-the-path": (True, case_backslash),
    "refused-no-menu-line": (True, lambda r: case_refused(r, rename_section("MENULINE"))),
    "refused-no-master-picture": (True, lambda r: case_refused(r, remove_master)),
    "refused-mask-outside": (True, lambda r: case_refused(r, mask_outside)),
    "check-chain-4000": (False, lambda r: case_check(r, 4000, False)),
    "check-chain-16384": (False, lambda r: case_check(r, 16384, False)),
    "check-loop-3000": (False, lambda r: case_check(r, 3000, True)),
    "render-out-pipe": (False, lambda r: case_out(r, "render", "pipe")),
    "render-out-link": (False, lambda r: case_out(r, "render", "link")),
    "preview-out-pipe": (False, lambda r: case_out(r, "preview", "pipe")),
    "preview-out-link": (False, lambda r: case_out(r, "preview", "link")),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("build")
    parser.add_argument("--only", nargs="*")
    parser.add_argument("--report", action="store_true")
    args = parser.parse_args()
    failed = []
    for name, (needs_display, case) in CASES.items():
        if args.only and name not in args.only:
            continue
        work = tempfile.mkdtemp(prefix="hostile-doors-")
        run = Run(os.path.abspath(args.program), os.path.abspath(args.build), work)
        try:
            if needs_display:
                run.start_x()
            figures, failure = case(run)
        except Exception as e:  # a case that cannot even run is a failure
            figures, failure = "", f"{type(e).__name__}: {e}"
        finally:
            if run.proc and run.proc.poll() is None:
                run.proc.kill()
                run.proc.wait()
            run.stop_x()
            shutil.rmtree(work, ignore_errors=True)
        print(f"{name:28} {figures}{'; FAIL: ' + failure if failure else ''}", flush=True)
        if failure:
            failed.append(name)
    if failed and not args.report:
        print("hostile doors that failed: " + " ".join(failed), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
