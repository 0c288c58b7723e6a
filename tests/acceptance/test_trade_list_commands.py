"""The trade list's task panel on trades stored before the start: with
nothing ticked, "修改旗标" only asks to tick trades; with every row ticked,
"修改/追加备注" opens "批量修改订单备注" and "修改旗标" opens "修改订单旗帜"
(each closed again without a change). The export link of the same panel is
left out here: the list leaves the panel a sliver at this window width. With
a shop logged in, "虚拟发货(没有物流)" of the multi-function tool ships every
ticked trade at the loopback platform, which confirms each; all shipped there
and locally, the task window closes by itself."""

import datetime
import unittest

import daxdriver

NOW = datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")
TRADES = [
    {"tid": "1001", "created": NOW, "pay_time": NOW},
    {"tid": "1002", "created": NOW, "pay_time": NOW},
]


def rows_area(program, workspace):
    """The shown list's rows: the lowest tall panel right of the left bar."""
    fx, top, fw, height = workspace
    panels = [program.extents(node) for node in program.accessibles(role="panel")]
    rows = [p for p in panels if p[0] > fx + 200 and p[2] > fw // 2 and p[3] > 200]
    return max(rows, key=lambda p: p[1])


APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"
DUMMY_SEND = "taobao.logistics.dummy.send"


def open_ticked_trades(program):
    """The trade list of "已卖出的宝贝" with every row ticked; the workspace."""
    screen = program.display
    workspace = program.main_window_parts()["workspace"]
    fx, top, fw, height = workspace
    program.click_accessible(program.wait_accessible("已卖出的宝贝", role="push button"))
    screen.click(*daxdriver.wait_until(lambda: screen.first_link((fx, top, 260, height)),
                                       what="the first link of 已卖出的宝贝"))
    daxdriver.wait_until(lambda: daxdriver.tick_all_rows(program, rows_area(program, workspace)),
                         timeout=60, what="the trade list's rows")
    return workspace


class TradeListCommands(unittest.TestCase):
    def test_dummy_send_ships_the_ticked_trades(self):
        codes = {"TOP-code-first": (SHOP, "77", "token-1")}
        trades = [dict(row, seller_nick=SHOP) for row in TRADES]
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes,
                                 trades=(SHOP, ["1001", "1002"])) as relay, \
                daxdriver.Program(ini=daxdriver.relay_ini(relay, APP), trades=trades) as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.log_in_with_code(program, "TOP-code-first", SHOP)
            open_ticked_trades(program)
            # The multi-function tool lies past the bar's end: the chevron lists the tools.
            program.click_accessible(program.wait_accessible("»", role="push button"))
            program.click_accessible(program.wait_accessible("订单多功能操作菜单",
                                                             role="menu item"))
            program.click_accessible(program.wait_accessible("虚拟发货(没有物流)",
                                                             role="menu item"))
            screen.wait_window("虚拟发货")
            calls = []

            def sent():
                calls.extend(relay.calls())
                return sorted(tid for method, tid in calls if method == DUMMY_SEND)

            daxdriver.wait_until(lambda: sent() == ["1001", "1002"], timeout=60,
                                 what="both trades sent")
            # Each confirmed and stored as shipped: the window closes by itself
            # (a red line keeps it open).
            screen.wait_window_gone("虚拟发货", timeout=60)
            self.assertIsNone(program.process.poll())


    def test_task_panel_prompts_then_opens_its_dialogs(self):
        with daxdriver.Program(trades=TRADES) as program:
            program.wait_main_window()
            screen = program.display
            workspace = program.main_window_parts()["workspace"]
            fx, top, fw, height = workspace
            program.click_accessible(program.wait_accessible("已卖出的宝贝", role="push button"))
            screen.click(*daxdriver.wait_until(lambda: screen.first_link((fx, top, 260, height)),
                                               what="the first link of 已卖出的宝贝"))

            def tick_all():
                return daxdriver.tick_all_rows(program, rows_area(program, workspace))

            # The list is shown once its rows can be selected; nothing ticked yet.
            x, y, w, h = daxdriver.wait_until(lambda: rows_area(program, workspace),
                                              what="the trade list")
            program.click_accessible(program.wait_accessible("修改旗标", role="push button"))
            program.wait_accessible("请勾选要批量修改旗标的记录", root=program.application())
            program.click_accessible(program.wait_accessible("OK", role="push button",
                                                             root=program.application()))
            daxdriver.wait_until(
                lambda: not program.accessibles("请勾选要批量修改旗标的记录"),
                what="the prompt to close")
            self.assertIsNone(screen.find_window("批量修改订单备注"))

            daxdriver.wait_until(tick_all, timeout=60, what="the trade list's rows")
            program.click_accessible(program.wait_accessible("修改/追加备注", role="push button"))
            dialog = screen.wait_window("批量修改订单备注")
            screen.request_close(dialog)
            screen.wait_window_gone("批量修改订单备注")

            program.click_accessible(program.wait_accessible("修改旗标", role="push button"))
            dialog = screen.wait_window("修改订单旗帜")
            screen.request_close(dialog)
            screen.wait_window_gone("修改订单旗帜")
            self.assertFalse(program.accessibles("请勾选要批量修改旗标的记录"))
            self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
