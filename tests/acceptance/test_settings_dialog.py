""""配置选项" opens the settings; a changed log level reaches daxClient.ini at
once and the file stays readable by its owner only. A font size outside the
range its description states is refused with a message naming the range, and
nothing is stored; Escape in a value's editor ends the edit only, the next
Escape closes the window."""

import os
import re
import time
import unittest

import daxdriver

ROW_HEIGHT = 22  # the property grid's rows: the category, then one per setting


FONT_SIZE_ROW = 7  # 日志输出级别, 默认浏览器, 两个自动项, 返回记录条数, 已隐藏的记录, 报表内容字体大小


def open_settings(program):
    """The settings window from the tool bar's "配置选项"; its geometry."""
    screen = program.display
    bar = program.main_window_parts()["tool_bar"]
    settings_tool = screen.tool_items(bar)[2]  # 添加授权账号, 下载订单, 配置选项, 帮助
    screen.click(settings_tool["x"], bar[1] + bar[3] // 2)
    dialog = screen.wait_window("系统配置窗口")
    return dialog, screen.geometry(dialog)


class SettingsDialog(unittest.TestCase):
    def test_a_font_size_out_of_range_is_refused_and_escape_ends_an_edit_only(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            dialog, (x, y, _, _) = open_settings(program)
            value = (x + 300, y + FONT_SIZE_ROW * ROW_HEIGHT + ROW_HEIGHT // 2)
            screen.focus(dialog)
            screen.click(*value)
            editor = program.wait_accessible(role="text", root=program.wait_accessible(
                "系统配置窗口"))
            program.click_accessible(editor)
            screen.key("ctrl+a")
            screen.type("5")
            screen.key("Return")
            refusal = daxdriver.wait_until(
                lambda: next((node for node in program.accessibles(root=program.application())
                              if "输入的5" in (node.name or "")), None),
                what="the refusal naming the range")
            self.assertIn("[14-28]", refusal.name)
            self.assertIn("报表内容字体大小", refusal.name)
            program.click_accessible(program.wait_accessible("OK", role="push button",
                                                             root=program.application()))
            daxdriver.wait_until(
                lambda: not any("输入的5不在范围内" in (node.name or "")
                                for node in program.accessibles(root=program.application())),
                what="the refusal closed")
            ini = program.path("daxClient.ini")
            stored = program.read("daxClient.ini") if os.path.exists(ini) else ""
            self.assertNotRegex(stored, r"reportctrlfontsize=5\b", "the refused size is not stored")

            # Typed, then Escape: the edit ends, the window stays.
            screen.focus(dialog)
            screen.click(*value)
            program.click_accessible(program.wait_accessible(role="text", root=program.
                                                             wait_accessible("系统配置窗口")))
            screen.key("ctrl+a")
            screen.type("16")
            screen.key("Escape")
            time.sleep(1)  # a window that closes does so at once
            self.assertIsNotNone(screen.find_window("系统配置窗口"), "Escape ends the edit only")
            stored = program.read("daxClient.ini") if os.path.exists(ini) else ""
            self.assertNotRegex(stored, r"reportctrlfontsize=16\b", "the edit was dropped")
            screen.focus(dialog)
            screen.key("Escape")
            screen.wait_window_gone("系统配置窗口")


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
