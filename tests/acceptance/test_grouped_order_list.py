"""The waybill-printing workspace's grouped sub-order list: two trades
downloaded from the loopback relay show under one receiver heading each
(drawn as markup, "收件人:" in navy) once the navigation pane's first link is
clicked; the context menu's "勾选选择" ticks a heading's rows and the task
panel's "拆单" splits one of them out under a heading of its own."""

import unittest

import daxdriver
from daxdriver import heading_rows, open_waiting_list, widen_task_panel

APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"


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
            daxdriver.log_in_with_code(program, "TOP-code-first", SHOP)
            daxdriver.download_trades(program, ["1001", "1002"])

            grid = open_waiting_list(program, parts)

            # One heading per trade: each trade's buyer has an open uid of its own.
            daxdriver.wait_until(lambda: len(heading_rows(screen, grid)) == 2, timeout=60,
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
