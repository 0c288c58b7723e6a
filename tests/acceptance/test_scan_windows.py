"""The package workspace's "扫打快递单" menu opens the scan window "扫描打印快递单"
for package numbers. A scanned package number opens that package's e-waybill
print (with no print component running, the print says so and nothing is
printed); an unknown code says that no package matches; the window closes
with its close box. In "扫描发货" a scanned waybill's result row stands under
the grid's headers: the scanned code under "录入内容" reads as the waybill
under "快递单号"."""

import subprocess
import unittest

import daxdriver

NO_COMPONENT = "检测到菜鸟云打印程序没有启动"
TITLE = "扫描打印快递单"


def texts(program, window_node):
    """The contents of the text fields under a node."""
    found = []
    for node in program.accessibles(role="text", root=window_node):
        try:
            text = node.queryText()
            found.append(text.getText(0, text.characterCount))
        except Exception:
            pass
    return found


def open_package_menu(program, menu, item):
    """The package workspace's menu number `menu`, then its item."""
    screen = program.display
    parts = program.main_window_parts()
    buttons = screen.content_spans(parts["workspace_bar"])
    left, right = buttons[2]
    screen.click((left + right) // 2, parts["workspace_bar"][1] + parts["workspace_bar"][3] // 2)
    bar = program.main_window_parts()["menu_bar"]
    menus = screen.tool_items(bar)
    screen.click(menus[menu]["x"], bar[1] + bar[3] // 2)
    program.click_accessible(program.wait_accessible(item, role="menu item"))


class ScanWindows(unittest.TestCase):
    def test_a_scanned_waybills_row_stands_under_the_grids_headers(self):
        program = daxdriver.Program()
        subprocess.run([daxdriver.tool("dax_store_package_batch"), program.folder], check=True,
                       capture_output=True)
        with program:
            program.wait_main_window()
            screen = program.display
            open_package_menu(program, 3, "扫描快递单号发货")  # 包裹实用工具, 扫打快递单, 扫打发货单, 扫描发货
            scan = screen.wait_window("扫描发货")
            node = program.wait_accessible("扫描发货")
            screen.focus(scan)
            screen.type("ZT1")
            screen.key("Return")
            # The package has no trade here: its consignment window tells so
            # and, closed, the scan window writes the result row.
            screen.wait_window("包裹订单发货", timeout=60)
            program.click_accessible(program.wait_accessible("关闭", role="push button",
                                                             root=program.application()))
            screen.wait_window_gone("包裹订单发货")

            # The grid right of the messages: its header, then its rows.
            panels = [program.extents(n) for n in program.accessibles(role="panel", root=node)]
            sx, sy, sw, sh = screen.geometry(scan)
            inside = [p for p in panels if p[0] > sx + sw // 3 and p[2] < sw - 100]
            header = min((p for p in inside if p[3] < 40), key=lambda p: p[1])
            rows = next(p for p in inside if p[1] == header[1] + header[3] and p[3] > 100)
            spans = [span for span in screen.content_spans(header) if span[1] - span[0] >= 6]
            # 任务ID, 录入内容, 操作结果, 快递单号, 包裹号, ...
            self.assertGreaterEqual(len(spans), 5, spans)

            def cell(column, width):
                return screen.pixels((spans[column][0] - 2, rows[1] + 1, width, 18))

            # A cell with text holds more than its background's colour.
            daxdriver.wait_until(lambda: len(set(cell(1, 100))) > 4, what="the result row")
            self.assertEqual(cell(1, 100), cell(3, 100),
                             "录入内容 and 快递单号 both read the scanned ZT1")
            self.assertNotEqual(cell(0, 40), cell(1, 40), "任务ID reads the task number")
            screen.request_close(scan)
            screen.wait_window_gone("扫描发货")


    def test_package_number_scan_reaches_the_print_and_unknown_codes_are_told(self):
        program = daxdriver.Program(ini={"endpoints": {"printcomponent": "ws://127.0.0.1:9/"}})
        subprocess.run([daxdriver.tool("dax_store_package_batch"), program.folder], check=True,
                       capture_output=True)
        with program:
            program.wait_main_window()
            screen = program.display
            parts = program.main_window_parts()
            buttons = screen.content_spans(parts["workspace_bar"])
            left, right = buttons[2]
            screen.click((left + right) // 2,
                         parts["workspace_bar"][1] + parts["workspace_bar"][3] // 2)
            bar = program.main_window_parts()["menu_bar"]
            menus = screen.tool_items(bar)
            # The package workspace's menus: 包裹实用工具, 扫打快递单, ...
            self.assertGreaterEqual(len(menus), 2)
            screen.click(menus[1]["x"], bar[1] + bar[3] // 2)
            program.click_accessible(program.wait_accessible("扫描包裹号打印快递单",
                                                             role="menu item"))
            scan = screen.wait_window(TITLE)
            node = program.wait_accessible(TITLE)
            program.wait_accessible("包裹号:", root=node)

            screen.focus(scan)
            screen.type("PK1")
            screen.key("Return")
            program.wait_accessible(NO_COMPONENT)
            box = screen.wait_window("提醒", exact=True)
            screen.focus(box)
            screen.key("Return")
            screen.wait_window_gone("提醒", exact=True)
            # The summary of the package found stays in the message box.
            daxdriver.wait_until(lambda: any("包裹号：PK1" in t for t in texts(program, node)),
                                 what="the package summary")

            screen.focus(scan)
            screen.key("ctrl+a")
            screen.type("NOPE")
            screen.key("Return")
            daxdriver.wait_until(
                lambda: any("没有找到匹配的包裹信息" in t for t in texts(program, node)),
                what="the not-found message")

            screen.request_close(scan)
            screen.wait_window_gone(TITLE)
            self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
