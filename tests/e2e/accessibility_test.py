#!/usr/bin/python3
"""Reads the real tingxie through AT-SPI, as a screen reader does.

Run inside a private session bus and an X server (see CMakeLists.txt):
    accessibility_test.py <path of the tingxie binary>
Checks the names of the main window's controls, that the sliders take the
keyboard focus, that the status bar's text is readable, and that a comparison
report shown in the compare area exposes its text.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

DEADLINE_SECONDS = 60
MAIN_WINDOW_TITLE = "Tingxie 听写0.1"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, flush=True)
    return condition


def wait_for(what, probe, seconds=DEADLINE_SECONDS):
    """Polls probe() until it gives a true value or the deadline passes."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = probe()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        time.sleep(0.05)
    sys.exit("FAIL: timed out waiting for " + what)


def children(node):
    try:
        return [c for c in node if c is not None]
    except Exception:
        return []


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def find(root, predicate):
    for node in walk(root):
        try:
            if predicate(node):
                return node
        except Exception:
            pass
    return None


def named(role, name):
    return lambda n: n.getRole() == role and n.name == name


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "tingxie":
            return app
    return None


def window(title):
    app = program()
    return app and next((w for w in children(app) if w.name == title), None)


def press(node):
    node.queryAction().doAction(0)


def main():
    work = tempfile.mkdtemp(prefix="tingxie-a11y-")
    # A copy in a folder of its own, so its settings file lands there.
    binary = os.path.join(work, "tingxie")
    shutil.copy(sys.argv[1], binary)
    # Recovery copies of what the test types stay in the test's own folder.
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", XDG_STATE_HOME=work)
    # The program itself must open the browser engine's tree.
    env.pop("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", None)
    process = subprocess.Popen([binary], env=env)
    try:
        run_checks(work)
    finally:
        process.kill()
        process.wait()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        sys.exit("%d check(s) failed" % len(failures))
    print("all accessibility checks passed")


def run_checks(work):
    main_window = wait_for("the main window", lambda: window(MAIN_WINDOW_TITLE))
    R = pyatspi
    controls = [
        (R.ROLE_TEXT, "媒体文件"),
        (R.ROLE_TEXT, "听写区"),
        (R.ROLE_SLIDER, "播放进度"),
        (R.ROLE_SLIDER, "音量"),
        (R.ROLE_SLIDER, "速度"),
        (R.ROLE_TEXT, "复读起始位置"),
        (R.ROLE_TEXT, "复读结束位置"),
        (R.ROLE_LIST, "其他选项"),
        (R.ROLE_CHECK_BOX, "启用复读"),
        (R.ROLE_CHECK_BOX, "显示对比区"),
    ] + [(R.ROLE_PUSH_BUTTON, caption) for caption in
         ("浏览媒体文件", "播放/暂停(P)", "保存听写(S)", "载入听写(O)", "查找(F)", "对比(C)",
          "设置(E)", "关于(A)", "退出(X)")]
    found = {}
    for role, name in controls:
        found[name] = find(main_window, named(role, name))
        check(found[name] is not None, "no %s named %s" % (pyatspi.Role(role).__str__(), name))
    for name in ("音量", "速度"):
        if found[name]:
            check(found[name].getState().contains(R.STATE_FOCUSABLE), "the slider %s takes no focus" % name)

    status_bar = find(main_window, lambda n: n.name == "状态栏")
    if check(status_bar is not None, "no status bar named 状态栏"):
        panel = wait_for("a readable status text", lambda: next(
            (p for p in children(status_bar) if p.description == "当前状态" and p.name), None))
        check(panel.name in ("当前状态：等待您选择文件并播放", "当前桌面不支持全局快捷键，快捷键只在本窗口内有效"),
              "unexpected status text " + panel.name)
        check(any(p.description == "当前听写文件" for p in children(status_bar)), "no file panel")

    compare_report(work, main_window, found)


def compare_report(work, main_window, found):
    """Writes a dictation, compares it through the dialog and reads the report."""
    R = pyatspi
    source = os.path.join(work, "source.txt")
    with open(source, "w", encoding="utf-8") as f:
        f.write("Quixotic zebras jump\r\n")
    report = os.path.join(work, "report.html")
    body = found["听写区"]
    if not (body and found["对比(C)"]):
        return
    body.queryEditableText().setTextContents("Quixotic zebra jumps")
    press(found["对比(C)"])
    dialog = wait_for("the comparison dialog", lambda: window("对比原文"))
    source_box = wait_for("the source path box", lambda: find(dialog, named(R.ROLE_TEXT, "原文所在的文件：")))
    result_box = find(dialog, named(R.ROLE_TEXT, "对比结果保存在："))
    start = find(dialog, named(R.ROLE_PUSH_BUTTON, "开始对比(G)"))
    if not (check(result_box is not None, "no result path box named by its caption")
            and check(start is not None, "no start button")):
        return
    source_box.queryEditableText().setTextContents(source)
    result_box.queryEditableText().setTextContents(report)
    press(start)
    wait_for("the report file", lambda: os.path.exists(report))

    # The page's own text comes through the browser engine's accessibility tree.
    compare_view = wait_for("the compare view", lambda: find(main_window, lambda n: n.name == "对比结果"))
    wait_for("the report's text in the compare area", lambda: find(
        compare_view, lambda n: "Quixotic" in n.name or "Quixotic" in text_of(n)))


if __name__ == "__main__":
    main()
