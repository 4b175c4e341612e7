"""The launcher with its player's folders on a disk that stands still: a file system frozen
with fsfreeze, where every write waits until it is thawed. A pop-up changed meanwhile leaves
the window answering a window manager's pings, and the window says that the settings are
still being saved; Ctrl+Q ends it, and a start during the freeze shows its window. Before that,
the ROM folder on a disk whose reads hang (a FUSE FAT disk whose server is stopped): its
button pressed meanwhile leaves the window answering, and the folder is opened, once, when the
disk answers again. Needs root (a loop mount and fsfreeze); says so and skips otherwise.

Run as: on-xvfb dbus-run-session -- /usr/bin/python3 frozen_disk_test.py LAUNCHER NET_WM_PING
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
# Generous against a window that does not answer at all: the disk stays frozen far longer.
ANSWER_LIMIT_S = 3.0
QUIT_LIMIT_S = 10.0
SHOWN_LIMIT_S = 10.0
NOTICE = "Die Einstellungen werden noch gespeichert …"
HUNG_S = 3.0


def fail(message):
    print("frozen_disk_test: " + message, file=sys.stderr)
    sys.exit(1)


def skip(message):
    print("frozen_disk_test: skipped, " + message)
    sys.exit(SKIP)


def wait_for(condition, timeout, step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


def run(*args, env=None):
    return subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True, check=False).stdout.strip()


def window_of(pid, env):
    found = run("xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", ".", env=env)
    return found.splitlines()[-1] if found else None


def ended(pid):
    """The launcher is gone, or all that is left of it waits in the kernel for the disk: its
    main thread has ended and no window or socket of it is left."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except FileNotFoundError:
        return True


def notice_shown():
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.clear_cache()

    def walk(node):
        if node is None:
            return False
        if node.name == NOTICE and node.getState().contains(pyatspi.STATE_SHOWING):
            return True
        return any(walk(child) for child in node)

    return any(app is not None and app.name in ("Der Lastor", "derlastor") and walk(app)
               for app in desktop)


class Pinger:
    def __init__(self, program, window, env):
        self.process = subprocess.Popen([program, window], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)

    def longest_ms(self):
        """The longest round trip since the last call."""
        self.process.stdin.write("\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            fail("the pinger ended: the window is gone")
        return int(line) / 1000

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def longest_while_pinged(pinger, seconds):
    trips = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        time.sleep(0.25)
        trips.append(pinger.longest_ms())
    return max(trips)


def mount_hanging_disk(scratch, mountpoint):
    """A FUSE FAT disk at `mountpoint`, its server in the foreground: stopped, it leaves every
    read of the disk waiting. None when this machine cannot mount one."""
    mkfs = shutil.which("mkfs.fat") or shutil.which("mkfs.fat", path="/usr/sbin:/sbin")
    if not (os.path.exists("/dev/fuse") and shutil.which("fusefat") and mkfs):
        return None
    image = os.path.join(scratch, "roms.img")
    with open(image, "wb") as f:
        f.truncate(4 << 20)
    run(mkfs, image)
    os.makedirs(mountpoint)
    server = subprocess.Popen(["fusefat", "-f", "-o", "rw+", image, mountpoint],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not wait_for(lambda: os.path.ismount(mountpoint), 10):
        server.kill()
        server.wait()
        return None
    return server


def main():
    launcher, pinger_program = sys.argv[1], sys.argv[2]
    if os.geteuid() != 0:
        skip("a loop mount and fsfreeze need root")
    for tool in ("fsfreeze", "mkfs.ext4", "mount", "openbox", "xdotool"):
        if not shutil.which(tool):
            skip("%s is not installed" % tool)
    scratch = tempfile.mkdtemp(prefix="derlastor-frozen-")
    mounted = os.path.join(scratch, "disk")
    os.mkdir(mounted)
    image = os.path.join(scratch, "disk.img")
    with open(image, "wb") as f:
        f.truncate(64 << 20)
    run("mkfs.ext4", "-q", "-F", image)
    if subprocess.run(["mount", "-o", "loop", image, mounted]).returncode != 0:
        shutil.rmtree(scratch)
        skip("no loop device to mount a file system on")

    frozen = False
    processes = []
    roms_server = None
    roms = None

    def thaw():
        nonlocal frozen
        if roms_server:
            roms_server.send_signal(signal.SIGCONT)
        if frozen:
            subprocess.run(["fsfreeze", "-u", mounted])
            frozen = False

    # The disk is thawed however the test ends: a frozen disk stops the whole machine's syncs.
    def on_signal(number, _frame):
        thaw()
        sys.exit(128 + number)

    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, on_signal)
    try:
        home = os.path.join(mounted, "home")
        runtime = os.path.join(scratch, "runtime")
        os.makedirs(home + "/.config/DerLastor")
        os.mkdir(runtime, 0o700)
        settings = home + "/.config/DerLastor/DerLastor.ini"
        with open(settings, "w") as f:
            f.write("[General]\nAufl%F6sung=0\nDarstellung=0\nShader=0\nSoundausgabe=0\n"
                    "SoundausgabeZenit=0\nVariante=0\n")
        # A stand-in for the desktop's opener notes what it is given.
        opener = os.path.join(scratch, "bin")
        opened = os.path.join(scratch, "opened")
        os.mkdir(opener)
        with open(os.path.join(opener, "xdg-open"), "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % opened)
        os.chmod(os.path.join(opener, "xdg-open"), 0o755)
        roms = home + "/.local/share/DerLastor/mt32"
        roms_server = mount_hanging_disk(scratch, roms)
        if not roms_server:
            print("frozen_disk_test: no FUSE FAT disk here (/dev/fuse, fusefat, mkfs.fat): "
                  "the ROM folder's part is left out")
        env = dict(os.environ, PATH=opener + ":" + os.environ.get("PATH", ""), HOME=home,
                   XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share", XDG_RUNTIME_DIR=runtime,
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LANG="de_DE.UTF-8", LC_ALL="")
        env.pop("WAYLAND_DISPLAY", None)
        manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        processes.append(manager)
        if not wait_for(lambda: "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                        30):
            fail("openbox did not start")

        first = subprocess.Popen([launcher], env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        processes.append(first)
        window = wait_for(lambda: window_of(first.pid, env), 60)
        if not window:
            fail("no window")
        if not wait_for(lambda: "Architektur=" in open(settings).read(), 60):
            fail("the start-up did not end")
        run("xdotool", "windowactivate", "--sync", window, env=env)
        pinger = Pinger(pinger_program, window, env)
        pinger.longest_ms()

        if roms_server:
            roms_server.send_signal(signal.SIGSTOP)
            # Alt+R leads to the button, and Space presses it (again).
            run("xdotool", "key", "--delay", "40", "alt+r", "space", env=env)
            longest = longest_while_pinged(pinger, HUNG_S)
            print("longest round trip with the ROM folder hung: %.1f ms" % longest)
            if longest > ANSWER_LIMIT_S * 1000:
                fail("the ROM folder's button held the window up for %.1f s" % (longest / 1000))
            if os.path.exists(opened):
                fail("the ROM folder was opened before it could be listed")
            roms_server.send_signal(signal.SIGCONT)
            if not wait_for(lambda: os.path.exists(opened), 60):
                fail("the ROM folder was not opened once the disk answered")
            # Any second open would come right after the first.
            time.sleep(1)
            with open(opened) as f:
                seen = f.read().splitlines()
            if seen != [roms]:
                fail("opened %r, not the ROM folder once" % seen)

        subprocess.run(["fsfreeze", "-f", mounted], check=True)
        frozen = True
        run("xdotool", "key", "--delay", "40", "alt+a", "alt+Down", "Down", "Return", env=env)
        trips = []
        shown = False
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline and not shown:
            time.sleep(0.25)
            trips.append(pinger.longest_ms())
            shown = notice_shown()
        trips.append(pinger.longest_ms())
        print("longest round trip while frozen: %.1f ms over %.1f s" % (max(trips), len(trips) / 4))
        if max(trips) > ANSWER_LIMIT_S * 1000:
            fail("the window did not answer for %.1f s" % (max(trips) / 1000))
        if not shown:
            fail("the window did not say %r" % NOTICE)
        pinger.close()

        run("xdotool", "windowactivate", "--sync", window, env=env)
        quitting = time.monotonic()
        run("xdotool", "key", "ctrl+q", env=env)
        if not wait_for(lambda: ended(first.pid) and not window_of(first.pid, env),
                        QUIT_LIMIT_S, 0.02):
            fail("Ctrl+Q did not end the launcher in %d s" % QUIT_LIMIT_S)
        print("Ctrl+Q to the launcher's end: %.0f ms" % ((time.monotonic() - quitting) * 1000))

        starting = time.monotonic()
        second = subprocess.Popen([launcher], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        processes.append(second)
        window = wait_for(lambda: window_of(second.pid, env), SHOWN_LIMIT_S, 0.02)
        if not window:
            fail("a start during the freeze showed no window in %d s" % SHOWN_LIMIT_S)
        print("a start during the freeze to its window: %.0f ms"
              % ((time.monotonic() - starting) * 1000))
        # Its start-up waits for the disk; the quit does not.
        run("xdotool", "windowactivate", "--sync", window, env=env)
        quitting = time.monotonic()
        run("xdotool", "key", "ctrl+q", env=env)
        if not wait_for(lambda: ended(second.pid) and not window_of(second.pid, env),
                        QUIT_LIMIT_S, 0.02):
            fail("Ctrl+Q did not end the launcher started during the freeze")
        print("Ctrl+Q to its end: %.0f ms" % ((time.monotonic() - quitting) * 1000))
    finally:
        thaw()
        for process in reversed(processes):
            process.terminate()
        for process in processes:
            try:
                process.wait(30)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if roms_server:
            subprocess.run(["fusermount", "-u", roms])
            roms_server.wait()
        subprocess.run(["umount", mounted])
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
