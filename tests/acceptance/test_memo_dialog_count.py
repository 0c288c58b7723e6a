"""The trade list's "修改/追加备注" on ticked trades: before anything is
sent, the memo dialog names how many ticked trades it will change, so a
seller whose ticks were inverted sees the number first."""

import datetime
import unittest

import daxdriver

NOW = datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")
TRADES = [{"tid": str(2001 + i), "created": NOW, "pay_time": NOW} for i in range(3)]


def rows_area(program, workspace):
    """The shown list's rows: the lowest tall panel right of the left bar."""
    fx, top, fw, height = workspace
    panels = [program.extents(node) for node in program.accessibles(role="panel")]
    rows = [p for p in panels if p[0] > fx + 200 and p[2] > fw // 2 and p[3] > 200]
    return max(rows, key=lambda p: p[1])


class MemoDialogCount(unittest.TestCase):
    def test_the_memo_dialog_names_the_ticked_trades(self):
        with daxdriver.Program(trades=TRADES) as program:
            program.wait_main_window()
            screen = program.display
            workspace = program.main_window_parts()["workspace"]
            fx, top, fw, height = workspace
            program.click_accessible(program.wait_accessible("已卖出的宝贝", role="push button"))
            screen.click(*daxdriver.wait_until(lambda: screen.first_link((fx, top, 260, height)),
                                               what="the first link of 已卖出的宝贝"))
            daxdriver.wait_until(lambda: rows_area(program, workspace), what="the trade list")
            daxdriver.wait_until(
                lambda: daxdriver.tick_all_rows(program, rows_area(program, workspace)),
                timeout=60, what="the trade list's rows")

            program.click_accessible(program.wait_accessible("修改/追加备注", role="push button"))
            dialog = screen.wait_window("批量修改订单备注")
            program.wait_accessible("将修改勾选的 3 个订单", root=program.application())
            screen.request_close(dialog)
            screen.wait_window_gone("批量修改订单备注")
            self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
