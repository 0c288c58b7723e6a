"""The trade menu's "导入快递单发货(可编辑)" opens the editable waybill list:
the file chosen in the open-file dialog fills the list, "开始发货" ships its
rows at the loopback platform, and a second start sends only the rows that
failed (the platform refused an order it does not hold)."""

import unittest

import daxdriver

APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"
CSV = "快递单号,订单号\r\nYT1,1001\r\nYT9,9999\r\n"
TITLE = "导入快递单号+订单号 发货"
SEND = "alibaba.ascp.logistics.offline.send"


class WaybillListConsignment(unittest.TestCase):
    def test_list_from_the_trade_menu_ships_and_retries_only_failed_rows(self):
        codes = {"TOP-code-first": (SHOP, "77", "token-1")}
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes,
                                 trades=(SHOP, ["1001"])) as relay, \
                daxdriver.Program(files={"waybills.csv": CSV}, ini={
                    "app_main": APP,
                    "endpoints": {"toprelay": relay.url + "/top/rest",
                                  "topdaxrest": relay.url + "/dax/rest"},
                    "login": {"oauthhost": "http://127.0.0.1:9"}}) as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.log_in_by_code(program, "TOP-code-first", SHOP)

            menu_bar = program.main_window_parts()["menu_bar"]
            menus = screen.tool_items(menu_bar)
            screen.click(menus[0]["x"], menu_bar[1] + menu_bar[3] // 2)
            program.click_accessible(program.wait_accessible("导入快递单发货(可编辑)",
                                                             role="menu item"))
            window = screen.wait_window(TITLE)
            dialog = program.wait_accessible(TITLE)
            program.wait_accessible("执行发货", role="push button", root=dialog)

            # The file comes from the open-file dialog, typed as a location.
            program.click_accessible(program.wait_accessible("导入文件", role="push button",
                                                             root=dialog))
            chooser = screen.wait_window("打开导入文件")
            screen.focus(chooser)
            screen.key("ctrl+l")
            screen.type(program.path("waybills.csv"))
            screen.key("Return")
            screen.wait_window_gone("打开导入文件")
            # The title line's cells name the columns; the sub-order column starts at "不选".
            program.wait_accessible("不选", root=dialog)
            program.wait_accessible("快递单号", root=dialog)

            sent = []

            def sends():
                # The relay reports each call once: keep them all.
                sent.extend(tid for method, tid in relay.calls() if method == SEND)
                return sent

            screen.focus(window)
            program.click_accessible(program.wait_accessible("开始发货", role="push button",
                                                             root=dialog))
            daxdriver.wait_until(lambda: sends() == ["1001", "9999"], timeout=20,
                                 what="both rows sent")
            start = program.wait_accessible("开始发货", role="push button", root=dialog)

            # Started again, only the refused row goes out.
            program.click_accessible(start)
            daxdriver.wait_until(lambda: len(sends()) >= 3, timeout=20, what="the retry")
            self.assertEqual(sends(), ["1001", "9999", "9999"])
            program.wait_accessible("开始发货", role="push button", root=dialog)

            screen.request_close(window)
            screen.wait_window_gone(TITLE)


if __name__ == "__main__":
    unittest.main()
