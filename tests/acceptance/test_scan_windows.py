"""The package workspace's "扫打快递单" menu opens the scan window "扫描打印快递单"
for package numbers. A scanned package number opens that package's e-waybill
print (with no print component running, the print says so and nothing is
printed); an unknown code says that no package matches; the window closes
with its close box."""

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


class ScanWindows(unittest.TestCase):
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
