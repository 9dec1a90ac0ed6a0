"""Runs the real lesson program on a private X display with a window manager and drives it as a
student does: real clicks of the mouse buttons at the widgets' places, real key presses, message
boxes answered through their buttons. Widgets are found, and their state read, over AT-SPI on a
private D-Bus session (the test is started under dbus-run-session)."""

import ctypes
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time

import pyatspi

TIMEOUT = 10.0


class Failure(AssertionError):
    pass


WINDOW_MANAGER_STARTS = 3  # a display's tries at a window manager that ends at its start


class WindowManagerEnded(Failure):
    pass


def wait_for(what, condition, timeout=TIMEOUT):
    """Polls condition() until it returns something true, and returns that."""
    end = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < end:
        try:
            result = condition()
            if result:
                return result
        except Exception as error:  # the accessible tree changes under us while windows come and go
            last_error = error
        time.sleep(0.1)
    raise Failure("timed out waiting for %s%s" % (what, " (%s)" % last_error if last_error else ""))


def free_display(base):
    """The first display number from base up that no X server holds."""
    for number in range(base, base + 200):
        if not os.path.exists("/tmp/.X%d-lock" % number) and not os.path.exists("/tmp/.X11-unix/X%d" % number):
            return number
    raise Failure("no free X display number")


class Display:
    """Xvfb on a free display number, with openbox (or the window manager `manager` names: "xfwm4")
    managing its windows; `size` is the screen's."""

    def __init__(self, size=(1280, 1024), manager="openbox"):
        self.processes = []
        self.size = size
        self.manager = manager
        self.home = None
        # Whatever part started before a failure (a window manager that never manages the screen) is
        # ended here: no caller has a display to close yet. A window manager that ends at its start
        # (openbox does, now and then, on a busy machine: about one start in fifty under load) is given
        # a new display up to twice, and each time said.
        for attempt in range(WINDOW_MANAGER_STARTS):
            try:
                self.start()
                return
            except WindowManagerEnded as ended:
                self.close()
                if attempt == WINDOW_MANAGER_STARTS - 1:
                    raise
                print("%s: once more on a new display" % ended)
            except BaseException:
                self.close()
                raise

    def start(self):
        base = int(os.environ.get("LESSON_TEST_DISPLAY_BASE", "20"))
        for _ in range(20):
            number = free_display(base)
            read, write = os.pipe()
            xvfb = subprocess.Popen(
                ["Xvfb", ":%d" % number, "-screen", "0", "%dx%dx24" % self.size, "-nolisten", "tcp", "-displayfd",
                 str(write)], pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write)
            announced = b""
            while not announced.endswith(b"\n"):
                chunk = os.read(read, 16)
                if not chunk:
                    break
                announced += chunk
            os.close(read)
            if announced.strip():
                self.processes.append(xvfb)
                self.name = ":" + announced.decode().strip()
                break
            xvfb.wait()  # another test took the number first
            base = number + 1
        else:
            raise Failure("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("WAYLAND_DISPLAY", None)
        os.environ["DISPLAY"] = self.name
        self.home = tempfile.mkdtemp(prefix="openbox-home-")
        said = os.path.join(self.home, "%s-errors.txt" % self.manager)
        command = {"openbox": ["openbox", "--sm-disable"], "xfwm4": ["xfwm4", "--compositor=off"]}[self.manager]
        with open(said, "wb") as errors:
            window_manager = subprocess.Popen(command, env=dict(self.env, HOME=self.home),
                                              stdout=subprocess.DEVNULL, stderr=errors)
        self.processes.append(window_manager)

        managed = wait_for("%s to manage the screen" % self.manager,
                           lambda: "ended" if window_manager.poll() is not None else
                           self.root_property("_NET_SUPPORTING_WM_CHECK"))
        if managed is not True:
            with open(said, encoding="utf-8", errors="replace") as errors:
                last = errors.read().strip().splitlines()[-1:]
            raise WindowManagerEnded("%s ended with status %s on %s%s" % (
                self.manager, window_manager.returncode, self.name, " (%s)" % last[0] if last else ""))

    def root_property(self, name):
        out = subprocess.run(["xprop", "-root", name], env=self.env, capture_output=True, text=True).stdout
        return "window id" in out

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None

    # Real input through the X server.
    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True)

    def click(self, x, y, button=1):
        self.xdotool("mousemove", "--sync", x, y)
        time.sleep(0.05)
        self.xdotool("click", button)

    def key(self, *keys):
        for k in keys:
            self.xdotool("key", "--clearmodifiers", k)
            time.sleep(0.15)

    def type(self, text):
        self.xdotool("type", "--delay", 40, text)

    def screen_rgb(self):
        """The whole screen as (width, height, bytes of RGB)."""
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=self.env,
                             capture_output=True, check=True).stdout
        return self.size[0], self.size[1], raw


class Lesson:
    """The lesson program in a lesson folder of its own, with a settings file made by the teacher's
    tool."""

    def __init__(self, display, lesson, settings_tool, flags=(), point_factor=None, environment=None, folder=None,
                 settings_file=None, task_times=None):
        """`folder` makes the folder the lesson starts in (default: a fresh temporary one); `settings_file`
        and `environment`, given that folder, name where the settings file goes (default: into it) and
        what the lesson's environment adds; `task_times` gives tasks answer times of their own, in the
        description's units, by task number."""
        self.display = display
        self.folder = folder() if folder else tempfile.mkdtemp(prefix="lesson-folder-")
        template = subprocess.run([settings_tool, "template"], capture_output=True, text=True, check=True).stdout
        lines = []
        for line in template.splitlines():
            key = line.split("=")[0].strip()
            if key.startswith("flag ") and int(key.split()[1]) in flags:
                line = "%s = 1" % key
            elif key.startswith("point ") and point_factor is not None:
                line = "%s = %d" % (key, point_factor)
            elif key.startswith("task ") and task_times and int(key.split()[1]) in task_times:
                line = line.split("time")[0] + "time %d" % task_times[int(key.split()[1])]
            lines.append(line)
        description = os.path.join(self.folder, "fos9.txt")
        with open(description, "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        settings = settings_file(self.folder) if settings_file else os.path.join(self.folder, "FOS9.UFG")
        os.makedirs(os.path.dirname(settings), exist_ok=True)
        subprocess.run([settings_tool, "write", description, settings], check=True, stdout=subprocess.DEVNULL)
        env = dict(display.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", LANG="C.UTF-8")
        env.pop("QT_QPA_PLATFORM", None)
        env.update((environment(self.folder) if callable(environment) else environment) or {})
        # The accessibility bus and its registry come up first, so the program finds them at its start.
        pyatspi.Registry.getDesktop(0).childCount
        self.process = subprocess.Popen([lesson], cwd=self.folder, env=env,
                                        stderr=getattr(display, "lesson_stderr", None))
        self.app = wait_for("the lesson on the accessibility bus", self.find_application, timeout=20)
        self.main = self.window("Tavin - урочно")

    program = "lesson"

    def find_application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == self.program:
                try:
                    if app.get_process_id() != self.process.pid:
                        continue
                except Exception:
                    pass
                if app.childCount > 0:
                    return app
        return None

    def close(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        shutil.rmtree(self.folder, ignore_errors=True)

    def alive(self):
        return self.process.poll() is None

    # Windows and controls.
    def windows(self):
        return [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]

    def window(self, title_start, showing=True):
        def found():
            for w in self.windows():
                if w is not None and w.name.startswith(title_start) and (not showing or is_showing(w)):
                    return w
            return None

        return wait_for("window %r" % title_start, found)

    def window_showing(self, title_start):
        return any(w is not None and w.name.startswith(title_start) and is_showing(w) for w in self.windows())

    def dialog(self):
        """The message box that is open, or None."""
        for w in self.windows():
            if w is not None and w.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) and is_showing(w):
                return w
        return None

    def answer(self, button_name):
        """Waits for a message box, presses its button by a real click, and returns the box's text."""
        box = wait_for("a message box", self.dialog)
        text = " ".join(n.name for n in descendants(box, pyatspi.ROLE_LABEL))
        button = wait_for("button %r" % button_name,
                          lambda: find(box, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and
                                       n.name.replace("&", "") == button_name))
        self.click(button)
        wait_for("the message box to close", lambda: self.dialog() is None)
        return text

    def click(self, node, button=1, dx=None, dy=None):
        x, y, w, h = extents(node)
        self.display.click(x + (w // 2 if dx is None else dx), y + (h // 2 if dy is None else dy), button)

    def menu(self, window, name):
        """An item of a window's menu bar (or of one of its menus) by its accessible name."""
        return wait_for("menu item %r" % name,
                        lambda: find(window, lambda n: n.getRole() in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU)
                                     and n.name == name))

    def choose_menu(self, window, name):
        item = self.menu(window, name)
        wait_for("%r enabled" % name, lambda: is_enabled(item))
        self.click(item)

    def control(self, window, role, name):
        return wait_for("control %r" % name,
                        lambda: find(window, lambda n: n.getRole() == role and n.name == name and is_showing(n)))


class SettingsWindow(Lesson):
    """The teacher's settings window, opened by "lesson-settings edit FOS9.UFG" (or, with `named`
    False, "lesson-settings edit") in a folder of its own with no settings file, and with a home and
    system configuration folders of its own that hold none either."""

    program = "lesson-settings-editor"

    def __init__(self, display, lesson, settings_tool, environment=None, named=True):
        self.display = display
        self.folder = tempfile.mkdtemp(prefix="settings-folder-")
        self.home = os.path.join(self.folder, "home")
        os.makedirs(self.home)
        env = dict(display.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", LANG="C.UTF-8",
                   HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_CONFIG_DIRS=os.path.join(self.folder, "xdg"))
        env.pop("QT_QPA_PLATFORM", None)
        env.update(environment or {})
        pyatspi.Registry.getDesktop(0).childCount
        self.process = subprocess.Popen([settings_tool, "edit"] + (["FOS9.UFG"] if named else []), cwd=self.folder,
                                        env=env)
        self.app = wait_for("the settings window on the accessibility bus", self.find_application, timeout=20)
        self.main = self.window("Настройки на урока")


def is_showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def is_enabled(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_ENABLED) or states.contains(pyatspi.STATE_SENSITIVE)


def is_selected(node):
    return node.getState().contains(pyatspi.STATE_SELECTED)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def find(node, predicate, depth=0):
    if node is None or depth > 12:
        return None
    if predicate(node):
        return node
    for child in children(node):
        hit = find(child, predicate, depth + 1)
        if hit is not None:
            return hit
    return None


def descendants(node, role, depth=0):
    found = []
    if node is None or depth > 12:
        return found
    if node.getRole() == role:
        found.append(node)
    for child in children(node):
        found.extend(descendants(child, role, depth + 1))
    return found


def selected_items(list_node):
    return [item.name for item in children(list_node) if is_selected(item)]


def item(list_node, name):
    return wait_for("entry %r" % name, lambda: next((i for i in children(list_node) if i.name == name), None))


def check(condition, message):
    if not condition:
        raise Failure(message)


class WestonDisplay(Display):
    """Weston with XWayland, nested in Xvfb (its headless back end has no seat, so no program could copy
    there): the lesson is shown through XWayland as on a Wayland desktop, and Wayland programs copy
    through weston."""

    runtime = None

    def start(self):
        super().start()
        # The socket goes into the session's own runtime folder, the log into a folder of its own.
        self.runtime = tempfile.mkdtemp(prefix="weston-log-")
        self.log = os.path.join(self.runtime, "weston.log")
        socket = "lesson-weston"
        weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--xwayland", "--socket=" + socket, "--idle-time=0",
             "--width=1200", "--height=900", "--log=" + self.log],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(weston)

        def xwayland_display():
            with open(self.log, encoding="utf-8", errors="replace") as log:
                for line in log:
                    if "xserver listening on display" in line:
                        return line.rsplit(" ", 1)[1].strip()
            return None

        self.xwayland = wait_for("weston's XWayland", xwayland_display)
        self.host_env = self.env
        # As a GNOME session says it, which makes Qt prefer its Wayland module when left to choose.
        self.env = dict(self.env, DISPLAY=self.xwayland, WAYLAND_DISPLAY=socket, XDG_SESSION_TYPE="wayland")

    def close(self):
        super().close()
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)
            self.runtime = None

    def wayland_clipboard(self):
        """What a Wayland program pastes ("" when the clipboard holds nothing)."""
        out = subprocess.run(["wl-paste", "--no-newline"], env=self.env, capture_output=True, timeout=5)
        return out.stdout.decode(errors="replace") if out.returncode == 0 else ""

    def wayland_copy(self, text):
        subprocess.run(["wl-copy", text], env=self.env, check=True, timeout=5)


class WaylandOnlyDisplay(WestonDisplay):
    """Weston without an X server for its programs: the lesson runs natively on Wayland. Its error
    output is kept in `lesson_errors`."""

    lesson_stderr = None

    def start(self):
        super().start()
        self.env.pop("DISPLAY")
        self.lesson_errors = os.path.join(self.runtime, "lesson-errors.txt")
        self.lesson_stderr = open(self.lesson_errors, "wb")

    def close(self):
        if self.lesson_stderr:
            self.lesson_stderr.close()
        super().close()


class SelectionWatch:
    """The changes of an X selection's owner on one display, as the X server stamps them (its own clock, in
    milliseconds): how long a selection stayed with one owner is read there, whatever delays the test's
    own polling has. Through the XFixes extension of libxcb, which Qt's X support brings."""

    def __init__(self, display_name, selection="CLIPBOARD"):
        self.xcb = ctypes.CDLL("libxcb.so.1")
        self.fixes = ctypes.CDLL("libxcb-xfixes.so.0")
        self.libc = ctypes.CDLL(None)
        self.xcb.xcb_connect.restype = ctypes.c_void_p
        self.xcb.xcb_get_setup.restype = ctypes.c_void_p
        self.xcb.xcb_get_extension_data.restype = ctypes.c_void_p
        self.xcb.xcb_poll_for_event.restype = ctypes.c_void_p
        self.xcb.xcb_intern_atom_reply.restype = ctypes.c_void_p
        self.fixes.xcb_xfixes_query_version_reply.restype = ctypes.c_void_p
        for library, names in ((self.xcb, ("xcb_connection_has_error", "xcb_get_setup", "xcb_get_extension_data",
                                           "xcb_poll_for_event", "xcb_intern_atom", "xcb_intern_atom_reply",
                                           "xcb_flush", "xcb_disconnect", "xcb_setup_roots_iterator")),
                               (self.fixes, ("xcb_xfixes_query_version", "xcb_xfixes_query_version_reply",
                                             "xcb_xfixes_select_selection_input"))):
            for name in names:
                getattr(library, name).argtypes = None
        self.libc.free.argtypes = [ctypes.c_void_p]
        screen = ctypes.c_int(0)
        self.connection = ctypes.c_void_p(self.xcb.xcb_connect(display_name.encode(), ctypes.byref(screen)))
        check(not self.xcb.xcb_connection_has_error(self.connection), "no X connection to %s" % display_name)
        setup = self.xcb.xcb_get_setup(self.connection)
        # xcb_setup_t: the resource id mask lies 16 bytes in; the first screen's root is the first word of
        # the first screen, which the roots iterator (a pointer first) points at.
        self.id_mask = struct.unpack("I", ctypes.string_at(setup + 16, 4))[0]

        class ScreenIterator(ctypes.Structure):
            _fields_ = [("data", ctypes.c_void_p), ("rem", ctypes.c_int), ("index", ctypes.c_int)]

        self.xcb.xcb_setup_roots_iterator.restype = ScreenIterator
        root = struct.unpack("I", ctypes.string_at(self.xcb.xcb_setup_roots_iterator(ctypes.c_void_p(setup)).data,
                                                   4))[0]
        name = selection.encode()
        cookie = self.xcb.xcb_intern_atom(self.connection, ctypes.c_uint8(0), ctypes.c_uint16(len(name)), name)
        reply = self.xcb.xcb_intern_atom_reply(self.connection, ctypes.c_uint(cookie), None)
        check(reply, "the atom %s was not made" % selection)
        atom = struct.unpack("I", ctypes.string_at(reply + 8, 4))[0]
        self.libc.free(reply)
        fixes_id = ctypes.addressof(ctypes.c_char.in_dll(self.fixes, "xcb_xfixes_id"))
        extension = self.xcb.xcb_get_extension_data(self.connection, ctypes.c_void_p(fixes_id))
        check(extension and ctypes.string_at(extension + 8, 1) == b"\1", "the X server has no XFixes")
        self.first_event = ctypes.string_at(extension + 10, 1)[0]
        cookie = self.fixes.xcb_xfixes_query_version(self.connection, ctypes.c_uint32(5), ctypes.c_uint32(0))
        self.libc.free(self.fixes.xcb_xfixes_query_version_reply(self.connection, ctypes.c_uint(cookie), None))
        self.fixes.xcb_xfixes_select_selection_input(self.connection, ctypes.c_uint32(root), ctypes.c_uint32(atom),
                                                     ctypes.c_uint32(1))  # the owner set
        self.xcb.xcb_flush(self.connection)

    def client(self, window):
        """The X client a window (or resource) id belongs to."""
        return int(window) & ~self.id_mask

    def changes(self):
        """The owner changes since the last call, as (owner window, server time in ms)."""
        found = []
        while True:
            event = self.xcb.xcb_poll_for_event(self.connection)
            if not event:
                return found
            kind, _, _, _, owner, _, stamp, _ = struct.unpack("BBHIIIII", ctypes.string_at(event, 24))
            self.libc.free(event)
            if kind & 0x7F == self.first_event:  # the selection notice is XFixes' first event
                found.append((owner, stamp))

    def close(self):
        self.xcb.xcb_disconnect(self.connection)


class SchedulingProbe:
    """A timer beside the program under test: a thread that asks for 10 ms sleeps and keeps how late the
    latest of them woke, the scheduling delay every program on the machine meets meanwhile."""

    PERIOD = 0.01

    def __init__(self):
        self.latest = 0.0
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stopping.is_set():
            asked = time.monotonic()
            time.sleep(self.PERIOD)
            self.latest = max(self.latest, time.monotonic() - asked - self.PERIOD)

    def stop(self):
        """The largest delay seen, in seconds."""
        self.stopping.set()
        self.thread.join()
        return self.latest
