#!/usr/bin/python3
"""The real tingxie with real libmpv plays a lesson with an LRC file beside it;
read from outside through AT-SPI, the subtitle window's highlighted row
follows the times of the LRC file.

Run inside a private session bus and an X server (see CMakeLists.txt):
    subtitle_e2e_test.py <path of the tingxie binary>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from accessibility_test import (MAIN_WINDOW_TITLE, check, children, failures, find, named,  # noqa: E402
                                press, wait_for, window)

LINES = ["one", "two", "three", "four"]
LRC = ("[ti:Tone]\r\n[00:00.50]one\r\n[00:01.50]two\r\n[00:02.50]three\r\n[00:03.50]four\r\n"
       "[00:09.00]after the end\r\n")


def main():
    work = tempfile.mkdtemp(prefix="tingxie-lrc-")
    binary = os.path.join(work, "tingxie")
    shutil.copy(sys.argv[1], binary)
    lesson = os.path.join(work, "lesson.wav")
    subprocess.run(["sox", "-n", "-r", "44100", lesson, "synth", "5", "sine", "440"], check=True)
    with open(os.path.join(work, "lesson.lrc"), "w", encoding="utf-8") as f:
        f.write(LRC)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", XDG_STATE_HOME=work)
    env.pop("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", None)
    process = subprocess.Popen([binary, lesson], env=env)
    try:
        run_checks()
    finally:
        process.kill()
        process.wait()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        sys.exit("%d check(s) failed" % len(failures))
    print("the subtitles followed playback")


def click(node, x_offset=None):
    """A mouse click at the node's middle, or this far from its left edge."""
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    at_x = x + (w // 2 if x_offset is None else x_offset)
    subprocess.run(["xdotool", "mousemove", str(at_x), str(y + h // 2), "click", "1"], check=True)


def highlighted(subtitles):
    for row in children(subtitles):
        if row.getState().contains(pyatspi.STATE_SELECTED):
            return row.name.strip()
    return None


def run_checks():
    R = pyatspi
    main_window = wait_for("the main window", lambda: window(MAIN_WINDOW_TITLE))
    progress = wait_for("the progress slider", lambda: find(main_window, named(R.ROLE_SLIDER, "播放进度")))
    wait_for("the lesson to open", lambda: progress.getState().contains(R.STATE_ENABLED))

    # ">>", tick the option, then leave the list: the subtitle window appears.
    click(wait_for("the option switch", lambda: find(main_window, lambda n: n.name == "其他选项开关")))
    option = wait_for("the subtitle option", lambda: find(main_window, named(R.ROLE_LIST_ITEM, "显示LRC字幕窗口")))
    click(option, x_offset=9)  # its check box
    wait_for("the option ticked", lambda: option.getState().contains(R.STATE_CHECKED))
    find(main_window, named(R.ROLE_TEXT, "听写区")).queryComponent().grabFocus()
    lrc_window = wait_for("the subtitle window", lambda: window("LRC字幕显示"))
    subtitles = wait_for("the subtitle list", lambda: find(lrc_window, named(R.ROLE_LIST, "字幕")))
    check([c.name.strip() for c in children(subtitles)][8:13] == LINES + ["after the end"],
          "the LRC beside the lesson was not loaded")

    press(find(main_window, named(R.ROLE_PUSH_BUTTON, "播放/暂停(P)")))
    seen = []
    end = time.monotonic() + 30
    while time.monotonic() < end and len(seen) < len(LINES):
        try:
            line = highlighted(subtitles)
        except Exception:  # the tree changes while it is read
            line = None
        if line in LINES and (not seen or seen[-1] != line):
            seen.append(line)
        time.sleep(0.02)
    check(seen == LINES, "the highlight went through %s" % seen)


if __name__ == "__main__":
    main()
