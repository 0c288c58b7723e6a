"""The trade menu's editable waybill lists: "导入快递单发货(可编辑)" loads the
file chosen in the open-file dialog, "开始发货" ships its rows at the loopback
platform and a second start sends only the rows that failed (the platform
refused an order it does not hold); "修改物流运单号(可编辑)" then changes the
shipped order's waybill. A file named in Chinese, with a space and an
apostrophe, loads with LANG unset as with a UTF-8 locale."""

import unittest

import daxdriver

APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"
CSV = "快递单号,订单号\r\nYT1,1001\r\nYT9,9999\r\n"
CORRECTED = "快递单号,订单号\r\nYT2,1001\r\n"
SEND = "alibaba.ascp.logistics.offline.send"
RESEND = "alibaba.ascp.logistics.consign.resend"


def open_list(program, command, title, file):
    """The trade menu's `command`, its list window `title` with `file` loaded
    through the open-file dialog (typed as a location); the window and its node."""
    screen = program.display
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
    daxdriver.open_in_file_dialog(program, "打开导入文件", program.path(file))
    # The title line's cells name the columns; the sub-order column starts at "不选".
    program.wait_accessible("不选", root=dialog)
    program.wait_accessible("快递单号", root=dialog)
    screen.focus(window)
    return window, dialog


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

            title = "导入快递单号+订单号 发货"
            window, dialog = open_list(program, "导入快递单发货(可编辑)", title, "waybills.csv")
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
            window, dialog = open_list(program, "修改物流运单号(可编辑)", title, "corrected.csv")
            program.click_accessible(program.wait_accessible("开始发货", role="push button",
                                                             root=dialog))
            daxdriver.wait_until(lambda: sent(RESEND) == ["1001"], timeout=60,
                                 what="the shipped order's waybill changed")
            program.wait_accessible("开始发货", role="push button", root=dialog)
            self.assertEqual(len(sent(SEND)), 3)
            screen.request_close(window)
            screen.wait_window_gone(title)

    def test_a_file_named_in_chinese_loads_with_or_without_a_locale(self):
        name = "导入 卖家's 快递单.csv"
        title = "导入快递单号+订单号 发货"
        for lang in (None, "C.UTF-8"):
            with self.subTest(lang=lang), \
                    daxdriver.Program(files={name: CSV}, lang=lang) as program:
                program.wait_main_window()
                window, dialog = open_list(program, "导入快递单发货(可编辑)", title, name)
                # The file's titles fill the column choices.
                daxdriver.wait_choice(program, "快递单号")
                daxdriver.wait_choice(program, "订单号")
                program.display.request_close(window)
                program.display.wait_window_gone(title)
                self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
