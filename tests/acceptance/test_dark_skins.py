"""The dark skins "黑金" and "2010 黑金" keep the bars' and the status bar's
texts readable: a contrast of at least 4.5:1 to their background."""

import collections
import unittest

import daxdriver

SETTINGS = 2
READABLE = 4.5


def luminance(pixel):
    def channel(value):
        value /= 255
        return value / 12.92 if value <= 0.03928 else ((value + 0.055) / 1.055) ** 2.4
    blue, green, red = (channel(v) for v in pixel)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def text_contrast(screen, rect):
    """The strongest contrast between the rectangle's commonest colour (its
    background) and the pixels of columns that hold more than one colour,
    so that plain columns and straight vertical lines count for nothing."""
    x, y, w, h = rect
    data = screen.pixels(rect)
    pixel = lambda col, row: data[(row * w + col) * 4:(row * w + col) * 4 + 3]
    background = collections.Counter(pixel(c, r) for c in range(w)
                                     for r in range(h)).most_common(1)[0][0]
    best = 1.0
    for col in range(w):
        values = {pixel(col, row) for row in range(2, h - 2)}
        if len(values) > 1:
            best = max([best] + [contrast(background, v) for v in values])
    return best


class DarkSkins(unittest.TestCase):
    def test_both_dark_skins_keep_bar_and_status_texts_readable(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            for skin in ("黑金", "2010 黑金"):
                with self.subTest(skin=skin):
                    self.choose_skin(program, skin)
                    parts = program.main_window_parts()
                    bar = parts["tool_bar"]
                    # The labels lie right of their 16-pixel icons.
                    spans = [s for s in screen.content_spans(bar, min_gap=8) if s[1] - s[0] > 8]
                    labels = [(x0 + 22, bar[1], x1 - x0 - 22, bar[3]) for x0, x1 in spans]
                    for tool, label in enumerate(labels):
                        self.assertGreaterEqual(text_contrast(screen, label), READABLE,
                                                f"tool {tool}")
                    self.assertGreaterEqual(text_contrast(screen, parts["status_bar"]), READABLE,
                                            "the status bar")
                    menu = parts["menu_bar"]
                    self.assertGreaterEqual(text_contrast(screen, menu), READABLE, "the menu row")

    def choose_skin(self, program, skin):
        screen = program.display
        bar = program.main_window_parts()["tool_bar"]
        before = screen.pixels(bar)
        screen.click(screen.tool_items(bar)[SETTINGS]["arrow"], bar[1] + bar[3] // 2)
        # A submenu opens under the pointer; a click would close it again.
        x, y, w, h = program.extents(program.wait_accessible("换肤", role="menu"))
        screen.xdotool("mousemove", x + w // 2, y + h // 2)
        item = daxdriver.wait_until(
            lambda: next((n for n in program.accessibles(skin)
                          if n.name == skin and "menu item" in n.getRoleName()), None),
            what=f"the skin {skin}")
        program.click_accessible(item)
        daxdriver.wait_until(lambda: not program.accessibles(skin), what="the menu closed")
        # Away from the bars, so no tool is drawn hovered.
        frame = program.main_window_parts()["frame"]
        screen.xdotool("mousemove", frame[0] + frame[2] // 2, frame[1] + frame[3] // 2)
        shots = [before]

        def repainted():
            shots.append(screen.pixels(bar))
            return shots[-1] != before and shots[-1] == shots[-2]
        daxdriver.wait_until(repainted, what="the bars repainted", interval=0.3)

if __name__ == "__main__":
    unittest.main()
