"""The tool bar's "下载订单" menu opens the download by condition, which
shows its range and "开始下载", and closes with its close box."""

import unittest

import daxdriver

DOWNLOAD = 1  # the second tool of the trade workspace's tool bar
TITLE = "下载订单信息"


class TradeDownload(unittest.TestCase):
    def test_download_by_condition_opens_from_the_tool_bar_and_closes(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            bar = program.main_window_parts()["tool_bar"]
            tools = screen.tool_items(bar)
            self.assertIsNotNone(tools[DOWNLOAD]["arrow"], "下载订单 has a drop-down menu")
            screen.click(tools[DOWNLOAD]["arrow"], bar[1] + bar[3] // 2)
            program.click_accessible(program.wait_accessible("根据条件下载订单", role="menu item"))
            window = screen.wait_window(TITLE)
            program.wait_accessible("开始下载", role="push button")
            program.wait_accessible("订单创建时间范围")
            screen.request_close(window)
            screen.wait_window_gone(TITLE)


if __name__ == "__main__":
    unittest.main()
