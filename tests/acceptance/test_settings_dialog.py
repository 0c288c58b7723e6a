""""配置选项" opens the settings; a changed log level reaches daxClient.ini at
once and the file stays readable by its owner only."""

import os
import re
import unittest

import daxdriver

ROW_HEIGHT = 22  # the property grid's rows: the category, then one per setting


class SettingsDialog(unittest.TestCase):
    def test_the_log_level_is_stored_and_the_file_keeps_mode_0600(self):
        with daxdriver.Program(ini={"log": {"level": "300"}}) as program:
            program.wait_main_window()
            screen = program.display
            bar = program.main_window_parts()["tool_bar"]
            settings_tool = screen.tool_items(bar)[2]  # 添加授权账号, 下载订单, 配置选项, 帮助
            screen.click(settings_tool["x"], bar[1] + bar[3] // 2)
            dialog = screen.wait_window("系统配置窗口")
            x, y, _, _ = screen.geometry(dialog)

            # "日志输出级别" is the first setting: a click selects it and opens
            # its editor; one down from "系统错误" is "信息日志".
            level_value = (x + 300, y + ROW_HEIGHT + ROW_HEIGHT // 2)
            cell = (x + 170, y + ROW_HEIGHT, 440, ROW_HEIGHT)
            plain_cell = screen.pixels(cell)
            screen.focus(dialog)
            screen.click(*level_value)
            daxdriver.wait_until(lambda: screen.pixels(cell) != plain_cell,
                                 what="the log level's editor")
            screen.key("Down", "Return")

            ini = program.path("daxClient.ini")
            daxdriver.wait_until(lambda: re.search(r"^level=600$", program.read("daxClient.ini"),
                                                   re.M), what="level=600 in daxClient.ini")
            self.assertEqual(os.stat(ini).st_mode & 0o777, 0o600)
            self.assertIn("[endpoints]", program.read("daxClient.ini"), "the rest is kept")

            # The first Escape leaves the value's editor, the next closes.
            screen.focus(dialog)
            daxdriver.wait_until(lambda: screen.key("Escape") or
                                 screen.find_window("系统配置窗口") is None,
                                 what="Escape to close the settings", interval=0.5)


if __name__ == "__main__":
    unittest.main()
