"""The waybill-printing workspace's grouped sub-order list: two trades
downloaded from the loopback relay show under one receiver heading each
(drawn as markup, "收件人:" in navy) once the navigation pane's first link is
clicked; the context menu's "勾选选择" ticks a heading's rows and the task
panel's "拆单" splits one of them out under a heading of its own."""

import unittest

import daxdriver

APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"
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
    point = daxdriver.wait_until(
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
    panel = daxdriver.wait_until(task_panel, what="the list's task panel")
    sash_y = panel[1] + panel[3] // 2
    screen.xdotool("mousemove", panel[0] - 3, sash_y, "mousedown", 1,
                   "mousemove", panel[0] - 100, sash_y, "mousemove", panel[0] - 200,
                   sash_y, "mouseup", 1)
    daxdriver.wait_until(lambda: task_panel()[2] > width, what="the task panel widened")
    return task_panel()


class GroupedOrderList(unittest.TestCase):
    def test_downloaded_trades_show_under_receiver_headings_and_split(self):
        codes = {"TOP-code-first": (SHOP, "77", "token-1")}
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes,
                                 trades=(SHOP, ["1001", "1002"])) as relay, \
                daxdriver.Program(ini={
                    "app_main": APP,
                    "endpoints": {"toprelay": relay.url + "/top/rest",
                                  "topdaxrest": relay.url + "/dax/rest"},
                    "login": {"oauthhost": "http://127.0.0.1:9"}}) as program:
            program.wait_main_window()
            screen = program.display
            parts = program.main_window_parts()

            # Log the shop in with a typed code and download its two trades.
            daxdriver.use_tool(program, 0)
            login = program.wait_accessible("授权码方式登录")
            program.click_accessible(program.wait_accessible("第一步：获取授权码", root=login))
            notice = screen.wait_window("提示")
            screen.focus(notice)
            screen.key("Escape")
            screen.wait_window_gone("提示")
            program.click_accessible(program.wait_accessible(role="text", root=login))
            screen.type("TOP-code-first")
            program.click_accessible(program.wait_accessible("第三步：开始", root=login))
            screen.wait_window_gone("授权码方式登录", timeout=20)
            daxdriver.wait_until(lambda: program.accessible(SHOP), what="the shop logged in")
            daxdriver.use_tool(program, 1, "下载指定订单号")
            screen.wait_window("下载指定订单详情")
            dialog = program.wait_accessible("下载指定订单详情")
            program.click_accessible(program.wait_accessible(role="text", root=dialog))
            screen.type("1001,1002")
            program.click_accessible(program.wait_accessible("确定", role="push button",
                                                             root=dialog))
            screen.wait_window_gone("下载指定订单详情")
            screen.wait_window_gone("下载指定订单信息", timeout=20)

            grid = open_waiting_list(program, parts)

            # One heading per trade: each trade's buyer has an open uid of its own.
            daxdriver.wait_until(lambda: len(heading_rows(screen, grid)) == 2, timeout=20,
                                 what="two receiver headings")
            headings = heading_rows(screen, grid)

            # Tick the first heading's two rows, then split: one row moves out.
            screen.click(grid[0] + 150, headings[0])
            screen.click(grid[0] + 150, headings[0], button=3)
            program.click_accessible(program.wait_accessible("勾选选择", role="menu item"))
            daxdriver.wait_until(lambda: not program.accessible("勾选选择", role="menu item"),
                                 what="the context menu closed")

            panel = widen_task_panel(program, parts, 150)
            # The first link is "电子面单模板配置"; "拆单" is the next one down.
            first = daxdriver.wait_until(lambda: screen.first_link(panel),
                                         what="the template link")
            below = (panel[0], first[1] + 12, panel[2], panel[1] + panel[3] - first[1] - 12)
            split = daxdriver.wait_until(lambda: screen.first_link(below),
                                         what="the 拆单 link")
            screen.click(*split)
            daxdriver.wait_until(lambda: len(heading_rows(screen, grid)) == 3,
                                 what="three receiver headings after the split")
            self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
