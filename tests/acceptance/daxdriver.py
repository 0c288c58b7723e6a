"""Drives the real DaxClient from outside, as a seller's mouse and keyboard would.

One `Program` is one copy of the executable in a fresh folder, on its own Xvfb
display with no window manager. Windows are found by title (X window names),
controls through the accessibility tree GTK exposes (AT-SPI) or by their
position in a window; input goes through XTEST (xdotool). Results are read
only from outside: windows, screenshots, the files in the program folder.

The process running the scenarios must have its own session bus
(`dbus-run-session`, as the CTest wiring does): the accessibility bus is
started on it once, the first time a program starts.
"""

import atexit
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import zlib
import struct

from Xlib import X, Xatom, display as xdisplay, error as xerror

DEFAULT_TIMEOUT = 60.0  # generous: a busy machine draws and answers late
SCREEN = (1600, 1000)
# Keeps the program off the network: every server in [endpoints] is a closed port.
OFFLINE_ENDPOINTS = {
    key: "http://127.0.0.1:9/"
    for key in ("toprelay", "topdaxrest", "toptestgateway", "daxfirst", "daxsecond", "doudian",
                "alibaba", "pinduoduo", "versionfile", "updaterversionfile")
}


def wait_until(condition, timeout=DEFAULT_TIMEOUT, what="condition", interval=0.05):
    """Polls `condition` until it returns something true; returns that value or fails."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def write_ini(path, sections):
    """Writes {section: {key: value}} as an ini file."""
    with open(path, "w", encoding="utf-8") as out:
        for section, values in sections.items():
            out.write(f"[{section}]\n")
            for key, value in values.items():
                out.write(f"{key}={value}\n")


_a11y_bus = None


def _start_accessibility_bus():
    global _a11y_bus
    if _a11y_bus is None:
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            raise RuntimeError("run the scenarios under dbus-run-session")
        # The bus's socket lies in the runtime folder: one of its own, so that
        # scenarios running side by side keep their buses apart.
        runtime = tempfile.mkdtemp(prefix="dax-acceptance-run-")
        os.environ["XDG_RUNTIME_DIR"] = runtime
        atexit.register(shutil.rmtree, runtime, True)
        # A query that comes before the launcher owns its name makes the
        # session bus start a launcher of its own, with the bus's environment:
        # without this its socket would be ~/.cache/at-spi/bus, shared with
        # every other scenario on the machine (and removed by the first that
        # ends).
        subprocess.run(["dbus-update-activation-environment", f"XDG_RUNTIME_DIR={runtime}"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _a11y_bus = subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        atexit.register(lambda: (_a11y_bus.terminate(), _a11y_bus.wait()))

        # The launcher answers only once the bus runs; a program or a query
        # that comes earlier would go without the accessibility tree.
        def bus_answers():
            return subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                 "org.a11y.Bus.GetAddress"], stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL).returncode == 0

        wait_until(bus_answers, what="the accessibility bus")
    return _a11y_bus


class Display:
    """An Xvfb server of its own; no window manager runs on it."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp", "+extension", "XTEST"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.x = xdisplay.Display(self.name)
        self.root = self.x.screen().root
        self._atoms = {}
        info = self.x.display.info
        rows = self.x.get_keyboard_mapping(info.min_keycode,
                                           info.max_keycode - info.min_keycode + 1)
        self._keys_at_start = {sym for row in rows for sym in row}
        free = [info.min_keycode + i for i, row in enumerate(rows) if not any(row)]
        # Two free keys stay for xdotool's own use.
        self._key_pool = free[:-2]
        self._own_keys = {}  # character -> key, the longest unused first

    def close(self):
        self.x.close()
        self.server.terminate()
        self.server.wait()

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.x.intern_atom(name)
        return self._atoms[name]

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True,
                       env={**os.environ, "DISPLAY": self.name})

    # --- windows -------------------------------------------------------------

    def title(self, window):
        try:
            name = window.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
            if name:
                return name.value.decode("utf-8", "replace")
            name = window.get_wm_name()
            return name if isinstance(name, str) else (name or b"").decode("latin-1")
        except xerror.XError:
            return ""

    def windows(self):
        """The top-level windows shown now, as [(window, title)]; without a window
        manager they are the root's mapped children."""
        shown = []
        for window in self.root.query_tree().children:
            try:
                if window.get_attributes().map_state == X.IsViewable:
                    shown.append((window, self.title(window)))
            except xerror.XError:
                pass
        return shown

    def find_window(self, title, exact=False):
        for window, name in self.windows():
            if (name == title) if exact else (title in name):
                return window
        return None

    def wait_window(self, title, timeout=DEFAULT_TIMEOUT, exact=False):
        return wait_until(lambda: self.find_window(title, exact), timeout, f"window '{title}'")

    def wait_window_gone(self, title, timeout=DEFAULT_TIMEOUT, exact=False):
        wait_until(lambda: self.find_window(title, exact) is None, timeout,
                   f"window '{title}' to close")

    def geometry(self, window):
        """(x, y, width, height) on the screen."""
        g = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return (-origin.x, -origin.y, g.width, g.height)

    def request_close(self, window):
        """Sends WM_DELETE_WINDOW, as a window manager's close button does."""
        from Xlib.protocol import event
        message = event.ClientMessage(
            window=window, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(message)
        self.x.flush()

    # --- input (XTEST) -------------------------------------------------------

    def click(self, x, y, button=1):
        self.xdotool("mousemove", "--sync", int(x), int(y))
        self.xdotool("click", button)

    def click_in(self, window, dx, dy, button=1):
        """Clicks at (dx, dy) from the window's top left; negative counts from the
        right or bottom edge."""
        x, y, w, h = self.geometry(window)
        self.click(x + (dx if dx >= 0 else w + dx), y + (dy if dy >= 0 else h + dy), button)

    def focus(self, window):
        """Without a window manager a window gets keys only once focused."""
        self.xdotool("windowfocus", "--sync", window.id)

    def key(self, *keys):
        self.xdotool("key", "--delay", 30, *keys)

    def type(self, text):
        """Types `text`. A character outside the key map first gets a key of its
        own that keeps it: xdotool would map it to a spare key just before the
        press and take the key back right after, and a busy program that reads
        the map only then gets another character."""
        for piece in self._pieces_within_own_keys(text):
            self._give_own_keys(piece)
            self.xdotool("type", "--delay", 20, piece)

    @staticmethod
    def _keysym(char):
        code = ord(char)
        return code if code < 0x100 else 0x01000000 | code

    def _unmapped(self, text):
        """The characters of `text` the map had no key for; xdotool types
        control characters such as a line end by their own keys."""
        return [c for c in dict.fromkeys(text)
                if c >= " " and self._keysym(c) not in self._keys_at_start]

    def _pieces_within_own_keys(self, text):
        """`text` cut where the characters it needs keys for would outnumber
        the keys there are to give."""
        piece = ""
        for char in text:
            if len(self._unmapped(piece + char)) > len(self._key_pool):
                yield piece
                piece = ""
            piece += char
        if piece:
            yield piece

    def _give_own_keys(self, piece):
        """Maps the characters of `piece` the map lacks; a key given to an
        earlier text is taken back, the longest unused first, once every key
        of the pool is given."""
        needed = self._unmapped(piece)
        mapped = False
        for char in needed:
            if char in self._own_keys:
                self._own_keys[char] = self._own_keys.pop(char)  # used last now
                continue
            given = set(self._own_keys.values())
            key = next((k for k in self._key_pool if k not in given), None)
            if key is None:
                unused = next(c for c in self._own_keys if c not in needed)
                key = self._own_keys.pop(unused)
            self._own_keys[char] = key
            self.x.change_keyboard_mapping(key, [(self._keysym(char),)])
            mapped = True
        if mapped:
            self.x.sync()

    # --- pixels --------------------------------------------------------------

    def pixels(self, rect):
        """The raw 32-bit BGRX pixels of a screen rectangle (x, y, w, h)."""
        x, y, w, h = rect
        return self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data

    def content_spans(self, rect, min_gap=5):
        """The x ranges [(x0, x1)] of what is drawn in a strip of the screen (a
        bar of owner-drawn tools): runs of columns that differ from the strip's
        background, split where at least `min_gap` plain columns lie between."""
        x, y, w, h = rect
        data = self.pixels(rect)
        column = lambda i: {data[(r * w + i) * 4:(r * w + i) * 4 + 3] for r in range(2, h - 2)}
        background = data[(h // 2 * w) * 4:(h // 2 * w) * 4 + 3]
        spans, start, plain = [], None, 0
        for i in range(w):
            if column(i) - {background}:
                if start is None:
                    start = i
                plain = 0
            elif start is not None:
                plain += 1
                if plain >= min_gap:
                    spans.append((x + start, x + i - plain))
                    start, plain = None, 0
        if start is not None:
            spans.append((x + start, x + w - 1 - plain))
        return spans

    def tool_items(self, rect):
        """The tools an owner-drawn tool bar draws, left to right, as
        [{"x": centre of the label, "arrow": centre of its drop-down arrow or
        None}]; separators (one or two columns wide) are left out."""
        items = []
        # An icon lies closer to its label than a tool to the next one.
        for x0, x1 in self.content_spans(rect, min_gap=8):
            width = x1 - x0 + 1
            if width <= 2:
                continue
            if width <= 8 and items and items[-1]["arrow"] is None and x0 - items[-1]["end"] < 20:
                items[-1]["arrow"] = (x0 + x1) // 2
                continue
            items.append({"x": (x0 + x1) // 2, "arrow": None, "end": x1})
        return [{"x": item["x"], "arrow": item["arrow"]} for item in items]

    def first_link(self, rect):
        """The first hyperlink drawn in a rectangle: the first pixel of link blue
        (blue well above red and green), as a point to click; None when none."""
        x, y, w, h = rect
        data = self.pixels(rect)
        for row in range(h):
            for col in range(w):
                b, g, r = data[(row * w + col) * 4:(row * w + col) * 4 + 3]
                if b > 150 and r < 90 and g < 120:
                    return x + col + 3, y + row + 2
        return None

    def clipboard_text(self, timeout=DEFAULT_TIMEOUT):
        """The CLIPBOARD selection as UTF-8 text, asked of its owner as a
        pasting program would; None when no program owns it."""
        if self.x.get_selection_owner(self.atom("CLIPBOARD")) == X.NONE:
            return None
        window = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        try:
            target = self.atom("DAX_CLIPBOARD")
            window.convert_selection(self.atom("CLIPBOARD"), self.atom("UTF8_STRING"), target,
                                     X.CurrentTime)
            self.x.flush()
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                while self.x.pending_events():
                    event = self.x.next_event()
                    if event.type == X.SelectionNotify and event.requestor.id == window.id:
                        if event.property == X.NONE:
                            return None
                        value = window.get_full_property(target, X.AnyPropertyType)
                        return value.value.decode("utf-8") if value else ""
                time.sleep(0.02)
            raise AssertionError("the clipboard's owner did not answer")
        finally:
            window.destroy()
            self.x.flush()

    def screenshot(self, path, rect=None):
        """Writes the screen (or a rectangle of it) as a PNG file."""
        x, y, w, h = rect or (0, 0, *SCREEN)
        data = self.pixels((x, y, w, h))
        rows = b"".join(
            b"\0" + bytes(v for i in range(w) for v in data[(r * w + i) * 4:(r * w + i) * 4 + 3][::-1])
            for r in range(h))
        chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body +
                                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                      chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def tool(name):
    """A helper program of the suite (a loopback fake, a database reader)."""
    path = os.path.join(os.environ.get("DAX_TOOLS", ""), name)
    if not os.path.exists(path):
        raise RuntimeError(f"DAX_TOOLS must name the folder of {name}")
    return path


def protected_value(plain, secret, chain_value, version=1):
    """The text as the platform protects a buyer field with the shop's
    secret and the chain value ([protectedfield] iv)."""
    return subprocess.run([tool("dax_protected_value"), secret, chain_value, str(version), plain],
                          check=True, capture_output=True, text=True).stdout.strip()


def write_trades(folder, trades):
    """Stores trades in the trade database of a program folder that holds its
    daxClient.ini, through the program's own database layer
    (dax_write_trade_fixture). Each trade is {"tid": ..., "orders": n, column:
    value, "order.<column>": value, "order<k>.<column>": value}: any column of
    the trade table, of each of its n sub-orders, or of its k-th one; unset
    columns get plain defaults (a trade waiting to ship, one sub-order)."""
    lines = "".join("\t".join(f"{key}={value}" for key, value in trade.items()) + "\n"
                    for trade in trades)
    subprocess.run([tool("dax_write_trade_fixture"), folder], input=lines, text=True,
                   check=True)


class _ToolPeer:
    """A loopback fake of `tools/` run as a process: it prints its address on
    its first line, answers each empty input line and ends with its input."""

    def __init__(self, args, env=None):
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, env=env)
        self.url = self.process.stdout.readline().strip()

    def _ask(self):
        self.process.stdin.write("\n")
        self.process.stdin.flush()

    def close(self):
        self.process.stdin.close()
        self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# What FakeRelay(waybill_accounts=True) offers for e-waybill templates.
WAYBILL_COMPANY = "圆通速递"
WAYBILL_BRANCH = "杭州西湖网点"
WAYBILL_ADDRESS = "文一西路969号"
WAYBILL_TEMPLATE = "圆通标准面单"


class FakeRelay(_ToolPeer):
    """The platform's relay on 127.0.0.1 (dax_fake_relay): it knows one
    application and exchanges the given codes ({code: (nick, user id, token)})."""

    def __init__(self, app_key, secret, codes, trades=None, supplement=False, oaid=False,
                 gift=None, shop_secret=None, waybill_accounts=False):
        """trades: (seller nick, [tid, ...]) the platform holds (full details, two
        sub-orders each; it ships them when asked, and confirms every waybill
        cancellation); calls() then shows a detail or consignment call's tid,
        or a cancellation's waybill number, as its code. supplement: it also parses
        "name|mobile|phone|province|city|area|detail" receiver texts at
        /dax/rest and issues waybills "SW1", "SW2", ... for every destination.
        oaid: every receiver decryption gives "明文收件人", 13800000000, "明文路8号".
        gift: "<app key>:<secret>" of a gift site account: the relay also runs
        the gift site and names it for every site code at /dax/rest; the
        site's calls follow in calls() ("gift.waybill.get", tids).
        shop_secret: a 16-character secret the relay hands out for every
        version the program asks ("taobao.top.secret.get"), so protected values
        made with it (protected_value) decrypt.
        waybill_accounts: every shop subscribes one waybill company (WAYBILL_COMPANY,
        code "YTO") with one branch (WAYBILL_BRANCH) shipping from one address
        (WAYBILL_ADDRESS), whose standard template is WAYBILL_TEMPLATE: what
        the e-waybill template manager offers after a login."""
        args = [tool("dax_fake_relay"), app_key, secret]
        for code, (nick, user_id, token) in codes.items():
            args += [code, nick, user_id, token]
        env = dict(os.environ)
        if trades:
            env["DAX_FAKE_TRADES"] = " ".join([trades[0]] + list(trades[1]))
        if supplement:
            env["DAX_FAKE_SUPPLEMENT"] = "1"
        if oaid:
            env["DAX_FAKE_OAID"] = "1"
        if gift:
            env["DAX_FAKE_GIFT"] = gift
        self.sub_orders = []
        if shop_secret:
            env["DAX_FAKE_SECRET"] = shop_secret
        if waybill_accounts:
            env["DAX_FAKE_WAYBILL_ACCOUNTS"] = "1"
        super().__init__(args, env)

    def calls(self):
        """[(method, code)] of every call so far. The sub-order lists of the
        sends among them are added to `sub_orders`: [(tid, sub_tid or None)]."""
        self._ask()
        calls = []
        for line in iter(self.process.stdout.readline, "end\n"):
            method, _, code = line.rstrip("\n").partition(" ")
            code, _, sub = code.partition(" sub_tid=")
            if method == "alibaba.ascp.logistics.offline.send":
                self.sub_orders.append((code, sub or None))
            calls.append((method, code))
        return calls


class FakePrintComponent(_ToolPeer):
    """The Cainiao print component on 127.0.0.1 (dax_fake_print_component),
    offering the named printers; point `[endpoints] printcomponent` at `.url`."""

    def __init__(self, printers):
        super().__init__([tool("dax_fake_print_component"), *printers])

    def requests(self):
        """How many requests the component has answered so far."""
        self._ask()
        return int(self.process.stdout.readline())

    def print_tasks(self):
        """The print tasks received so far, each as (number of documents, printer)."""
        self.process.stdin.write("tasks\n")
        self.process.stdin.flush()
        return [(int(count), printer) for count, printer in
                (line.rstrip("\n").split("\t") for line in
                 iter(self.process.stdout.readline, "end\n"))]


class Program:
    """One DaxClient copied alone into a fresh folder and started on its own display.

    Use as a context manager; `ini` ({section: {key: value}}) is written as
    daxClient.ini before the start (the servers default to closed loopback
    ports), `files` ({name: bytes or str}) are written into the folder as well,
    `trades` ([{column: value}]) into its trade database (see `write_trades`).
    """

    MAIN_TITLE = "Orvane软件"

    def __init__(self, ini=None, files=None, display=None, folder=None, trades=None,
                 lang="C.UTF-8", umask=None, folder_suffix=""):
        self.lang = lang
        self.umask = umask
        self.executable = os.environ.get("DAX_CLIENT")
        if not self.executable or not os.path.exists(self.executable):
            raise RuntimeError("DAX_CLIENT must name the built DaxClient")
        self._own_display = display is None
        self.display = display or Display()
        self._own_folder = folder is None
        self.folder = folder or tempfile.mkdtemp(prefix="dax-acceptance-", suffix=folder_suffix)
        self.process = None
        # The home folder and the captured output lie outside the program folder.
        self.scratch = tempfile.mkdtemp(prefix="dax-acceptance-home-")
        if folder is None:
            shutil.copy2(self.executable, os.path.join(self.folder, "DaxClient"))
            sections = {"endpoints": dict(OFFLINE_ENDPOINTS)}
            for section, values in (ini or {}).items():
                sections.setdefault(section, {}).update(values)
            write_ini(self.path("daxClient.ini"), sections)
            os.chmod(self.path("daxClient.ini"), 0o600)
            for name, content in (files or {}).items():
                mode = "wb" if isinstance(content, bytes) else "w"
                with open(self.path(name), mode) as out:
                    out.write(content)
            if trades:
                write_trades(self.folder, trades)

    def path(self, name):
        return os.path.join(self.folder, name)

    def read(self, name, encoding="utf-8"):
        with open(self.path(name), "rb") as f:
            data = f.read()
        return data if encoding is None else data.decode(encoding)

    def start(self):
        _start_accessibility_bus()
        home = self.scratch
        env = {**os.environ, "DISPLAY": self.display.name, "HOME": home,
               "XDG_CONFIG_HOME": os.path.join(home, ".config"),
               "XDG_DATA_HOME": os.path.join(home, ".local/share"),
               "XDG_CACHE_HOME": os.path.join(home, ".cache"),
               "GTK_MODULES": "gail:atk-bridge", "NO_AT_BRIDGE": "0",
               "LANG": self.lang, "GDK_BACKEND": "x11"}
        env.pop("WAYLAND_DISPLAY", None)
        # lang=None: started as from a session that sets no locale at all.
        if self.lang is None:
            for name in ("LANG", "LC_ALL", "LC_CTYPE"):
                env.pop(name, None)
        self.stderr = open(os.path.join(self.scratch, "stderr.txt"), "wb")
        umask = self.umask
        self.process = subprocess.Popen([self.path("DaxClient")], cwd=self.folder, env=env,
                                        stdout=self.stderr, stderr=self.stderr,
                                        preexec_fn=None if umask is None else
                                        lambda: os.umask(umask))
        return self

    def main_window_parts(self):
        """The main window's regions by their place in its layout, as screen
        rectangles: "frame", "workspace_bar" (left of the top strip), "menu_bar"
        (middle), "tool_bar" (right), "workspace" (all below the strip, above the
        status bar) and "status_bar"."""
        frame = self.wait_accessible(self.MAIN_TITLE, role="frame")
        fx, fy, fw, fh = self.extents(frame)
        strip = sorted((self.extents(n) for n in self.accessibles(role="panel", root=frame)
                        if self.extents(n)[1] == fy and self.extents(n)[3] < 40
                        and self.extents(n)[2] < fw), key=lambda r: r[0])
        if len(strip) != 3:
            raise AssertionError(f"the main window's top strip has {len(strip)} bars")
        status = max((self.extents(n) for n in self.accessibles(role="panel", root=frame)
                      if self.extents(n)[2] == fw and self.extents(n)[3] < 40),
                     key=lambda r: r[1])
        top = strip[0][1] + strip[0][3]
        return {"frame": (fx, fy, fw, fh), "workspace_bar": strip[0], "menu_bar": strip[1],
                "tool_bar": strip[2], "status_bar": status,
                "workspace": (fx, top, fw, status[1] - top)}

    def wait_main_window(self, timeout=DEFAULT_TIMEOUT):
        window = self.display.wait_window(self.MAIN_TITLE, timeout)
        # The frame is shown before its first paint ends; let it settle.
        wait_until(lambda: self.accessible(self.MAIN_TITLE, role="frame"), timeout,
                   "the main frame in the accessibility tree")
        return window

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"DaxClient still runs {timeout:.0f} s later")

    def stderr_text(self):
        with open(os.path.join(self.scratch, "stderr.txt"), "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stored_shops(self):
        """{nick: status} of the trade shops in the folder's system database, read
        through the program's database layer (dax_stored_shops)."""
        out = subprocess.run([tool("dax_stored_shops"), self.folder], check=True,
                             capture_output=True, text=True).stdout
        return {nick: int(status) for nick, status in
                (line.split("\t") for line in out.splitlines())}

    def stored_templates(self):
        """[(name, state, separator)] of the e-waybill templates in the folder's
        trade database, in list order (dax_stored_templates); [] before the
        program created the database."""
        return [(name, state, separator)
                for name, state, separator, _ in self.stored_template_gaps()]

    def stored_template_gaps(self):
        """[(name, state, separator, [caption of each required item without
        a value])] of the e-waybill templates, as stored_templates."""
        run = subprocess.run([tool("dax_stored_templates"), self.folder],
                             capture_output=True, text=True)
        if run.returncode != 0:
            return []
        return [(name, int(state), separator, missing.split("、") if missing else [])
                for name, state, separator, missing in
                (line.split("\t") for line in run.stdout.splitlines())]

    def gtk_warnings(self):
        """The GTK and GLib warnings and criticals the program printed."""
        return [line for line in self.stderr_text().splitlines()
                if re.search(r"-(CRITICAL|WARNING) \*\*", line)]

    def stop(self):
        """Kills the program if it still runs; the folder stays."""
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        if self.process and not self.stderr.closed:
            self.stderr.close()

    def __enter__(self):
        return self.start()

    def __exit__(self, kind, value, trace):
        if kind is not None and os.environ.get("DAX_ACCEPTANCE_SHOTS"):
            shot = os.path.join(os.environ["DAX_ACCEPTANCE_SHOTS"], f"failed-{os.getpid()}.png")
            self.display.screenshot(shot)
            # The program's own log says what it did up to the failure.
            log = os.path.join(self.folder, "daxclient.log")
            if os.path.exists(log):
                shutil.copyfile(log, shot[:-len(".png")] + ".log")
            with open(shot[:-len(".png")] + ".files", "w", encoding="utf-8") as listing:
                for top, _, names in os.walk(self.folder):
                    listing.writelines(os.path.join(top, name) + "\n" for name in names)
        self.stop()
        warnings = self.gtk_warnings() if self.process else []
        if self._own_display:
            self.display.close()
        if self._own_folder:
            shutil.rmtree(self.folder, ignore_errors=True)
        shutil.rmtree(self.scratch, ignore_errors=True)
        # A scenario that passed also proves that no window printed a warning.
        if kind is None and warnings:
            raise AssertionError("the program printed:\n" + "\n".join(warnings))

    # --- accessibility -------------------------------------------------------

    def application(self):
        """This program's node in the accessibility tree, or None."""
        import pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                pass
        return None

    def accessibles(self, name=None, role=None, root=None, showing=True):
        """Every node under `root` (default: the program) with the given label
        (substring) and role name ("push button", "frame", "dialog", ...)."""
        import pyatspi
        root = root or self.application()
        found = []
        if root is None:
            return found

        def visit(node, depth):
            if node is None or depth > 40:
                return
            try:
                if (name is None or name in (node.name or "")) and \
                        (role is None or node.getRoleName() == role) and \
                        (not showing or node.getState().contains(pyatspi.STATE_SHOWING)):
                    found.append(node)
                for i in range(node.childCount):
                    visit(node.getChildAtIndex(i), depth + 1)
            except Exception:
                pass

        visit(root, 0)
        return found

    def accessible(self, name=None, role=None, root=None):
        nodes = self.accessibles(name, role, root)
        return nodes[0] if nodes else None

    def wait_accessible(self, name=None, role=None, root=None, timeout=DEFAULT_TIMEOUT):
        return wait_until(lambda: self.accessible(name, role, root), timeout,
                          f"{role or 'control'} '{name}'")

    @staticmethod
    def extents(node):
        """(x, y, w, h) of a node on the screen."""
        import pyatspi
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (box.x, box.y, box.width, box.height)

    def settled_extents(self, node, timeout=5):
        """Where a node stands once two reads 50 ms apart agree: a window laid
        out again (a label changed, a control shown or hidden) moves its
        controls only when the toolkit next lays it out, and a read answered
        before that gives the old place."""
        place = [self.extents(node)]

        def settled():
            time.sleep(0.05)
            now = self.extents(node)
            same = now == place[0]
            place[0] = now
            return same

        try:
            wait_until(settled, timeout=timeout, what="the control's place", interval=0)
        except AssertionError:
            pass
        return place[0]

    def click_accessible(self, node, dx=None, dy=None):
        """Clicks a node's centre (or a point inside it) with real input, once
        it takes input: a window a modal dialog just left is enabled again only
        after the dialog's loop has ended, and a click before that is lost. A
        control that stays disabled is clicked all the same after a while."""
        import pyatspi

        def sensitive():
            try:
                return node.getState().contains(pyatspi.STATE_SENSITIVE)
            except Exception:
                return True

        try:
            wait_until(sensitive, timeout=5, what="the control taking input")
        except AssertionError:
            pass
        x, y, w, h = self.settled_extents(node)
        self.display.click(x + (w // 2 if dx is None else dx), y + (h // 2 if dy is None else dy))


def new_express_template(program, manager, name=None):
    """Adds a template in the open e-waybill template manager with the list's
    tool button (its tool tip, given as the description, names it) and keeps
    the name offered, or types `name` over it once the window has the focus;
    returns once the grid with its verbs shows."""
    new_button = wait_until(
        lambda: next((node for node in program.accessibles(role="push button")
                      if "添加快递面单模板" in (node.description or "")), None),
        what="the new-template button")
    program.click_accessible(new_button)
    # The list draws its entries itself; the new entry's name is typed in its
    # editor, the only text field while no template is shown.
    program.wait_accessible(role="text")
    program.display.focus(manager)
    if name is not None:
        program.display.key("ctrl+a")
        program.display.type(name)
    program.display.key("Return")
    return program.wait_accessible("[刷新当前帐号面单服务商信息]", role="push button")


def use_tool(program, tool, item=None):
    """Clicks the main window's tool bar tool number `tool` (0: 添加授权账号/注销,
    1: 下载订单, 2: 配置选项, 3: 帮助), or, given `item`, that entry of its
    drop-down menu."""
    screen = program.display
    bar = program.main_window_parts()["tool_bar"]
    tools = screen.tool_items(bar)
    if item is None:
        screen.click(tools[tool]["x"], bar[1] + bar[3] // 2)
    else:
        screen.click(tools[tool]["arrow"], bar[1] + bar[3] // 2)
        program.click_accessible(program.wait_accessible(item, role="menu item"))


def tick_all_rows(program, rows):
    """Ticks every row of a list whose rows area is `rows` (x, y, w, h): all
    selected, then "勾选选择" of its context menu. False while the list shows
    no rows yet (no menu then), for wait_until."""
    screen = program.display
    x, y, w, h = rows
    screen.click(x + 150, y + 10)
    screen.key("shift+End")
    screen.click(x + 150, y + 10, button=3)
    try:
        item = program.wait_accessible("勾选选择", role="menu item", timeout=3)
    except AssertionError:
        screen.key("Escape")
        return False
    program.click_accessible(item)
    return True


def _retype(program, text, holds):
    """Types `text` over what the focused box holds until `holds()`."""
    screen = program.display

    def typed():
        screen.key("ctrl+a")
        screen.type(text)
        try:
            return wait_until(holds, timeout=3, what="the typed text")
        except AssertionError:
            return False

    wait_until(typed, what=f"{text} in a text box")


def type_into(program, node, text):
    """Types `text` into the text box `node`, replacing what it holds, again
    until the box holds it: on a busy machine a box may take keys before its
    focus has settled, or complete what it got."""
    program.click_accessible(node)
    _retype(program, text, lambda: node.queryText().getText(0, -1) == text)


def type_until_held(program, text):
    """Types `text` into the focused box, replacing what it holds, until a
    text box of the program holds it (see type_into)."""
    _retype(program, text, lambda: any(
        node.queryText().getText(0, -1) == text
        for node in program.accessibles(role="text", root=program.application())))


def open_in_file_dialog(program, title, path, button="Open", exact=False):
    """Types a path into the toolkit's file dialog `title` and presses its own
    button (Open, or Save for a save dialog): the name box's completion may
    take a Return. The completion can also garble a path typed while the
    machine is busy: it is typed again until the box holds it."""
    screen = program.display
    chooser = screen.wait_window(title, exact=exact)
    screen.focus(chooser)
    if button == "Open":
        screen.key("ctrl+l")  # the open dialog's name box
    type_until_held(program, path)
    program.click_accessible(program.wait_accessible(button, role="push button",
                                                     root=program.application()))
    screen.wait_window_gone(title, exact=exact)


def wait_choice(program, text, timeout=DEFAULT_TIMEOUT):
    """Waits for a choice (combo box) of the program showing exactly `text`:
    labels that merely hold the text do not count."""
    return wait_until(lambda: [node for node in program.accessibles(role="combo box")
                               if node.name == text], timeout, f"a choice showing {text}")


def download_given_trades(program, shop, text):
    """Types `text` (trade ids) into "下载指定订单号" of the download tool for
    the logged-in `shop` and starts it; returns when the entry dialog closed."""
    screen = program.display
    use_tool(program, 1, "下载指定订单号")
    screen.wait_window("下载指定订单详情")
    dialog = program.wait_accessible("下载指定订单详情")
    program.wait_accessible(shop, root=dialog)
    program.click_accessible(program.wait_accessible(role="text", root=dialog))
    screen.type(text)
    program.click_accessible(program.wait_accessible("确定", role="push button", root=dialog))
    screen.wait_window_gone("下载指定订单详情")


def relay_ini(relay, app):
    """The daxClient.ini sections of a program whose platform calls go to a
    FakeRelay for the application `app` ({"appkey", "appsecret",
    "random_num"}), with the web login pointed at a closed port."""
    return {"app_main": app,
            "endpoints": {"toprelay": relay.url + "/top/rest",
                          "topdaxrest": relay.url + "/dax/rest"},
            "login": {"oauthhost": "http://127.0.0.1:9"}}


def log_in_with_code(program, code, shop):
    """Logs a shop in through the code login of the tool bar's first tool, as
    a seller does with a code the (fake) relay knows; returns when the shop
    shows in the main window."""
    screen = program.display
    use_tool(program, 0)
    login = program.wait_accessible("授权码方式登录")
    # The steps open in turn: the first shows the address to copy.
    program.click_accessible(program.wait_accessible("第一步：获取授权码", root=login))
    notice = screen.wait_window("提示")
    screen.focus(notice)
    screen.key("Escape")
    screen.wait_window_gone("提示")
    program.click_accessible(program.wait_accessible(role="text", root=login))
    screen.type(code)
    program.click_accessible(program.wait_accessible("第三步：开始", root=login))
    screen.wait_window_gone("授权码方式登录", timeout=60)
    wait_until(lambda: program.accessible(shop), what="the shop logged in")


def download_trades(program, tids):
    """Downloads the given trades of the logged-in shop with the tool bar's
    "下载指定订单号"; returns once the download window closed."""
    screen = program.display
    use_tool(program, 1, "下载指定订单号")
    screen.wait_window("下载指定订单详情")
    dialog = program.wait_accessible("下载指定订单详情")
    program.click_accessible(program.wait_accessible(role="text", root=dialog))
    screen.type(",".join(tids))
    program.click_accessible(program.wait_accessible("确定", role="push button", root=dialog))
    screen.wait_window_gone("下载指定订单详情")
    screen.wait_window_gone("下载指定订单信息", timeout=60)


def stored_package_orders(folder):
    """[(package id, waybill, tid, oid)] of the sub-orders stored in the
    packages of a folder's trade database (dax_supplement_rows package_oids)."""
    out = subprocess.run([tool("dax_supplement_rows"), folder, "package_oids"], check=True,
                         capture_output=True, text=True).stdout
    return [tuple(line.split("\t")) for line in out.splitlines()]


NAVIGATION_WIDTH = 260  # the left bar, as wide as the search panes scenario reads


def heading_rows(screen, rect):
    """The screen rows of the receiver headings in a rectangle: each run of
    lines holding navy text (the headings' "收件人:"), as its middle line."""
    x, y, w, h = rect
    data = screen.pixels(rect)
    lines = []
    for row in range(h):
        for col in range(w):
            b, g, r = data[(row * w + col) * 4:(row * w + col) * 4 + 3]
            if 90 < b < 170 and r < 40 and g < 40:
                lines.append(y + row)
                break
    runs = []
    for line in lines:
        if runs and line - runs[-1][-1] <= 2:
            runs[-1].append(line)
        else:
            runs.append([line])
    return [(run[0] + run[-1]) // 2 for run in runs]


def open_waiting_list(program, parts):
    """面单生成, then the first link of its navigation pane; returns the
    rectangle of the grouped list's left part, where headings are drawn."""
    screen = program.display
    buttons = screen.content_spans(parts["workspace_bar"])
    left, right = buttons[1]
    screen.click((left + right) // 2, parts["workspace_bar"][1] + parts["workspace_bar"][3] // 2)
    fx, top, fw, height = parts["workspace"]
    point = wait_until(
        lambda: screen.first_link((fx, top, NAVIGATION_WIDTH, height)),
        what="a link of the navigation pane")
    screen.click(*point)
    return (fx + NAVIGATION_WIDTH, top, 300, height)


def widen_task_panel(program, parts, width):
    """The task panel starts narrow at the window's right edge: the seller
    drags the splitter's sash to the left to read it. Returns its extents."""
    screen = program.display
    fx, top, fw, height = parts["workspace"]

    def task_panel():
        panels = [program.extents(node) for node in program.accessibles(role="panel")]
        right = [e for e in panels if e[0] + e[2] >= fx + fw - 2 and e[0] > fx + fw // 2
                 and e[3] > height // 2]
        return min(right, key=lambda e: e[2]) if right else None
    panel = wait_until(task_panel, what="the list's task panel")
    sash_y = panel[1] + panel[3] // 2
    screen.xdotool("mousemove", panel[0] - 3, sash_y, "mousedown", 1,
                   "mousemove", panel[0] - 100, sash_y, "mousemove", panel[0] - 200,
                   sash_y, "mouseup", 1)
    wait_until(lambda: task_panel()[2] > width, what="the task panel widened")
    return task_panel()


def search_button(program):
    """The form's "查询" button: the first one below the presets (the pane's
    own caption button is named "查询" too)."""
    preset = program.extents(program.wait_accessible("近1个月", role="radio button"))
    buttons = [program.extents(node) for node in program.accessibles("查询", role="push button")]
    below = [rect for rect in buttons if rect[1] > preset[1]]
    return min(below, key=lambda rect: rect[1])


def centre(rect):
    """The centre point of a rectangle (x, y, w, h)."""
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def rows_window(program, task_button):
    """The grid's rows: the smallest panel left of the task panel that holds
    a point well inside the list."""
    bx, by, _, _ = program.extents(task_button)
    px, py = bx - 150, by + 150
    panels = [program.extents(node) for node in program.accessibles(role="panel")]
    holding = [r for r in panels if r[0] <= px < r[0] + r[2] and r[1] <= py < r[1] + r[3]
               and r[0] + r[2] <= bx]
    return min(holding, key=lambda r: r[2] * r[3])


def waiting_trade(tid, receiver, shop):
    """A trade of the shop waiting to ship, with one sub-order and a receiver
    of its own (a buyer with an open uid of its own)."""
    return {"tid": tid, "status": "WAIT_SELLER_SEND_GOODS", "seller_nick": shop,
            "buyer_nick": "买家" + tid, "receiver_name": receiver,
            "receiver_mobile": "13900000000", "receiver_city": "杭州市",
            "receiver_address": receiver + "路1号", "encrypt_buyer_nick": "uid-" + tid,
            "order.status": "WAIT_SELLER_SEND_GOODS",
            "order.tradeinfo": "买家" + tid + ",13900000000," + receiver + "," + receiver + "路1号"}


def open_workspace(program, index):
    """Clicks the workspace bar's button number `index` (0: 订单管理, 1: 面单生成,
    2: 包裹管理)."""
    screen = program.display
    bar = program.main_window_parts()["workspace_bar"]
    left, right = screen.content_spans(bar)[index]
    screen.click((left + right) // 2, bar[1] + bar[3] // 2)


def list_packages(program, view, task):
    """Shows the package workspace's list `view` ("显示包裹" or "显示批次")
    with its "查询"; returns the list's task button `task` and its rows area
    once the button shows."""
    program.click_accessible(program.wait_accessible(view, role="radio button"))
    program.display.click(*centre(search_button(program)))
    button = program.wait_accessible(task, role="push button")
    return button, rows_window(program, button)
