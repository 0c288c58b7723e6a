""""默认浏览器" in the settings takes only a program that exists and may run:
a typed path that names none is refused with a message and never stored."""

import unittest

import daxdriver

ROW_HEIGHT = 22  # the property grid's rows: the category, then one per setting
SETTINGS = 2


class BrowserSetting(unittest.TestCase):
    def test_a_typed_path_to_no_program_is_refused(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.use_tool(program, SETTINGS)
            dialog = screen.wait_window("系统配置窗口")
            x, y, _, _ = screen.geometry(dialog)

            # "默认浏览器" is the second setting; a click on its value opens its editor.
            browser_value = (x + 300, y + 2 * ROW_HEIGHT + ROW_HEIGHT // 2)
            daxdriver.wait_until(lambda: screen.click(*browser_value) or
                                 program.accessible(role="text", root=program.application()),
                                 what="the browser's editor", interval=0.5)
            screen.type("xyz")
            screen.key("Return")
            screen.wait_window("提示", exact=True)
            program.wait_accessible("所选的浏览器程序不存在或不能运行",
                                    root=program.application())
            program.click_accessible(program.wait_accessible("OK", role="push button",
                                                             root=program.application()))
            screen.wait_window_gone("提示", exact=True)
            self.assertNotIn("openurlexe", program.read("daxClient.ini"))


if __name__ == "__main__":
    unittest.main()
