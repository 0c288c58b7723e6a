"""The trade menu's editable waybill lists: "导入快递单发货(可编辑)" loads the
file chosen in the open-file dialog, "开始发货" ships its rows at the loopback
platform and a second start sends only the rows that failed (the platform
refused an order it does not hold); "修改物流运单号(可编辑)" then changes the
shipped order's waybill."""

import unittest

import daxdriver

APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"
CSV = "快递单号,订单号\r\nYT1,1001\r\nYT9,9999\r\n"
CORRECTED = "快递单号,订单号\r\nYT2,1001\r\n"
SEND = "alibaba.ascp.logistics.offline.send"
RESEND = "alibaba.ascp.logistics.consign.resend"


class WaybillListConsignment(unittest.TestCase):
    def test_lists_from_the_trade_menu_ship_retry_failed_rows_and_correct_a_waybill(self):
        codes = {"TOP-code-first": (SHOP, "77", "token-1")}
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes,
                                 trades=(SHOP, ["1001"])) as relay, \
                daxdriver.Program(files={"waybills.csv": CSV, "corrected.csv": CORRECTED}, ini={
                    "app_main": APP,
                    "endpoints": {"toprelay": relay.url + "/top/rest",
                                  "topdaxrest": relay.url + "/dax/rest"},
                    "login": {"oauthhost": "http://127.0.0.1:9"}}) as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.log_in_with_code(program, "TOP-code-first", SHOP)
            calls = []

            def sent(method):
                # The relay reports each call once: keep them all.
                calls.extend(relay.calls())
                return [tid for name, tid in calls if name == method]

            def open_list(command, title, file):
                menu_bar = program.main_window_parts()["menu_bar"]
                menus = screen.tool_items(menu_bar)
                screen.click(menus[0]["x"], menu_bar[1] + menu_bar[3] // 2)
                program.click_accessible(program.wait_accessible(command, role="menu item"))
                window = screen.wait_window(title)
                dialog = program.wait_accessible(title)
                program.wait_accessible("执行发货", role="push button", root=dialog)
                # The file comes from the open-file dialog, typed as a location.
                program.click_accessible(program.wait_accessible("导入文件", role="push button",
                                                                 root=dialog))
                chooser = screen.wait_window("打开导入文件")
                screen.focus(chooser)
                screen.key("ctrl+l")
                screen.type(program.path(file))
                screen.key("Return")
                screen.wait_window_gone("打开导入文件")
                # The title line's cells name the columns; the sub-order column starts at "不选".
                program.wait_accessible("不选", root=dialog)
                program.wait_accessible("快递单号", root=dialog)
                screen.focus(window)
                return window, dialog

            title = "导入快递单号+订单号 发货"
            window, dialog = open_list("导入快递单发货(可编辑)", title, "waybills.csv")
            program.click_accessible(program.wait_accessible("开始发货", role="push button",
                                                             root=dialog))
            daxdriver.wait_until(lambda: sent(SEND) == ["1001", "9999"], timeout=60,
                                 what="both rows sent")
            start = program.wait_accessible("开始发货", role="push button", root=dialog)
            # Started again, only the refused row goes out.
            program.click_accessible(start)
            daxdriver.wait_until(lambda: len(sent(SEND)) >= 3, timeout=60, what="the retry")
            self.assertEqual(sent(SEND), ["1001", "9999", "9999"])
            program.wait_accessible("开始发货", role="push button", root=dialog)
            screen.request_close(window)
            screen.wait_window_gone(title)

            title = "导入快递单号+订单号 修改物流信息"
            window, dialog = open_list("修改物流运单号(可编辑)", title, "corrected.csv")
            program.click_accessible(program.wait_accessible("开始发货", role="push button",
                                                             root=dialog))
            daxdriver.wait_until(lambda: sent(RESEND) == ["1001"], timeout=60,
                                 what="the shipped order's waybill changed")
            program.wait_accessible("开始发货", role="push button", root=dialog)
            self.assertEqual(len(sent(SEND)), 3)
            screen.request_close(window)
            screen.wait_window_gone(title)


if __name__ == "__main__":
    unittest.main()
