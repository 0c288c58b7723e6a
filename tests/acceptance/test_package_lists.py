"""The package workspace's "查询" pane lists the stored batch and its packages:
with "显示批次" the batch list shows the batch, its "打印快递单" asks for a
ticked batch and, with the batch ticked from the grid's context menu, goes
to the e-waybill print (which finds no print component); with "显示包裹" the
package list shows the packages, its context menu's "面单预览" previews the selected package's waybill through the
same print, and its own "打印快递单" asks for a ticked package, then prints
the ticked one."""

import subprocess
import unittest

import daxdriver
from daxdriver import centre, rows_window, search_button

NO_COMPONENT = "检测到菜鸟云打印程序没有启动"


class PackageLists(unittest.TestCase):
    def dismiss(self, program, title, text):
        program.wait_accessible(text)
        box = program.display.wait_window(title, exact=True)
        program.display.focus(box)
        program.display.key("Return")
        program.display.wait_window_gone(title, exact=True)

    def context_command(self, program, rows, caption):
        """Selects the first row with a click, then runs the menu entry."""
        screen = program.display
        x, y = rows[0] + 60, rows[1] + 10
        screen.click(x, y)
        screen.click(x, y, button=3)
        program.click_accessible(program.wait_accessible(caption, role="menu item"))

    def test_search_pane_reaches_both_lists(self):
        program = daxdriver.Program(ini={"endpoints": {"printcomponent": "ws://127.0.0.1:9/"}})
        subprocess.run([daxdriver.tool("dax_store_package_batch"), program.folder], check=True,
                       capture_output=True)
        with program:
            program.wait_main_window()
            screen = program.display
            parts = program.main_window_parts()
            buttons = screen.content_spans(parts["workspace_bar"])
            left, right = buttons[2]
            screen.click((left + right) // 2, parts["workspace_bar"][1] + parts["workspace_bar"][3] // 2)

            # Batches of today: the batch list and its task panel.
            program.click_accessible(program.wait_accessible("显示批次", role="radio button"))
            screen.click(*centre(search_button(program)))
            print_button = program.wait_accessible("打印快递单", role="push button")
            program.wait_accessible("批次面单发货", role="push button")

            program.click_accessible(print_button)
            self.dismiss(program, "daxclient", "请勾选要打印电子面单的批次记录")

            rows = rows_window(program, print_button)
            self.context_command(program, rows, "勾选选择")
            program.click_accessible(print_button)
            self.dismiss(program, "提醒", NO_COMPONENT)

            # Packages: the package list and its waybill preview.
            program.click_accessible(program.wait_accessible("显示包裹", role="radio button"))
            screen.click(*centre(search_button(program)))
            program.wait_accessible("包裹发货", role="push button")
            daxdriver.wait_until(lambda: not program.accessibles("批次面单发货", role="push button"),
                                 what="the package list in place of the batch list")
            self.context_command(program, rows, "面单预览")
            self.dismiss(program, "提醒", NO_COMPONENT)

            # The package list's own "打印快递单" asks for a ticked package first.
            print_button = program.wait_accessible("打印快递单", role="push button")
            program.click_accessible(print_button)
            self.dismiss(program, "daxclient", "请勾选要打印电子面单的包裹记录")
            self.context_command(program, rows, "勾选选择")
            program.click_accessible(print_button)
            self.dismiss(program, "提醒", NO_COMPONENT)
            self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
