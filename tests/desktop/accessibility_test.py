"""The launcher as a screen reader sees it, read from the AT-SPI tree of the running window.

Run as: on-xvfb dbus-run-session -- /usr/bin/python3 accessibility_test.py LAUNCHER
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

APP_NAMES = ("Der Lastor", "derlastor")


def fail(message):
    print("accessibility_test: " + message, file=sys.stderr)
    sys.exit(1)


def find_application(process, timeout):
    # A GTK platform theme registers a second, empty entry of the same application.
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and process.poll() is None:
        desktop = pyatspi.Registry.getDesktop(0)
        # Nothing here runs the event loop that would bring the cached list up to date.
        desktop.clear_cache()
        for app in desktop:
            if app is not None and app.name in APP_NAMES and app.childCount > 0:
                return app
        time.sleep(0.5)
    return None


def walk(node, found):
    found.append(node)
    for child in node:
        if child is not None:
            walk(child, found)


def labelled_by(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def main():
    launcher = sys.argv[1]
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config",
                   XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LANG="de_DE.UTF-8", LC_ALL="")
        errors = open(home + "/stderr", "w+")
        process = subprocess.Popen([launcher], env=env, stdout=subprocess.DEVNULL, stderr=errors)
        try:
            app = find_application(process, 60)
            if app is None:
                errors.seek(0)
                fail("the launcher (%s) never appeared in the AT-SPI tree:\n%s"
                     % ("running" if process.poll() is None else "ended with %d" % process.returncode,
                        errors.read()[-3000:]))
            check(app)
        finally:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(60)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def check(app):
    nodes = []
    # The window's content is built by the time it is shown; allow the tree a moment to fill.
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        app.clear_cache()
        nodes = []
        walk(app, nodes)
        if any(n.getRole() == pyatspi.ROLE_COMBO_BOX for n in nodes):
            break
        time.sleep(0.5)
    shown = [n for n in nodes if showing(n)]
    controls = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_IMAGE,
                pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU}
    problems = []
    for node in shown:
        if node.getRole() in controls and not node.name.strip():
            problems.append("a %s without a name" % node.getRoleName())

    def named(role):
        return {n.name: n for n in shown if n.getRole() == role}

    images = named(pyatspi.ROLE_IMAGE)
    for name in ("Logo von Der Lastor", "MT-32-ROMs: fehlen"):
        if name not in images:
            problems.append("no image named %r, only %r" % (name, sorted(images)))

    buttons = named(pyatspi.ROLE_PUSH_BUTTON)
    for name in ("Spiel starten", "Handbuch", "ROM-Ordner öffnen"):
        if name not in buttons:
            problems.append("no button named %r, only %r" % (name, sorted(buttons)))

    # Each pop-up is tied to its label, which names it (Qt on Linux gives its current item as
    # its name and the label through the relation).
    popups = [n for n in shown if n.getRole() == pyatspi.ROLE_COMBO_BOX]
    labels = sorted(name for p in popups for name in labelled_by(p))
    if labels != sorted(["Edition", "Auflösung", "Darstellung", "Shader", "Soundausgabe"]):
        problems.append("pop-ups labelled by %r" % labels)

    if problems:
        fail("\n  ".join(["the tree falls short:"] + problems))
    print("accessibility_test: %d nodes, %d shown, all named" % (len(nodes), len(shown)))


if __name__ == "__main__":
    main()
