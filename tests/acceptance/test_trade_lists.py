"""The trade workspace's two lists over trades stored before the start:
"等待发货的订单" in "已卖出的宝贝" lists the trades waiting to ship without a
refund in the trade list, and "查询" with "按商品显示" lists their sub-orders in
the sub-order list. The rows are read as a seller takes them out: all selected
(a click on the first, shift+End) and copied with the list's context menu."""

import datetime
import unittest

import daxdriver

NOW = datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")
TRADES = [
    {"tid": "1001", "orders": 2, "created": NOW, "pay_time": NOW},
    {"tid": "1002", "created": NOW, "pay_time": NOW},
    {"tid": "1003", "status": "TRADE_FINISHED", "created": NOW, "pay_time": NOW},
    {"tid": "1004", "created": NOW, "pay_time": NOW, "order.refund_status": "WAIT_SELLER_AGREE"},
    {"tid": "1005", "created": NOW, "pay_time": NOW, "dbflag": 1},  # hidden
]


def first_row_point(program, workspace):
    """A point on the first row of the shown list: the grid's rows area is the
    lowest tall panel right of the left bar (the header lies above it)."""
    fx, top, fw, height = workspace
    panels = [program.extents(node) for node in program.accessibles(role="panel")]
    rows = [p for p in panels if p[0] > fx + 200 and p[2] > fw // 2 and p[3] > 200]
    x, y, w, h = max(rows, key=lambda p: p[1])
    return x + 150, y + 10


class TradeLists(unittest.TestCase):
    def copied_rows(self, program, rows_origin, command):
        """Selects every row of the shown list and copies them with `command`;
        the copied values, or None while the list shows no rows."""
        screen = program.display
        before = screen.clipboard_text()
        screen.click(*rows_origin)
        screen.key("shift+End")
        screen.click(*rows_origin, button=3)
        try:
            item = program.wait_accessible(command, role="menu item", timeout=3)
        except AssertionError:  # no menu over an empty list
            screen.key("Escape")
            return None
        program.click_accessible(item)
        text = daxdriver.wait_until(lambda: (screen.clipboard_text() or "") != (before or "")
                                    and screen.clipboard_text(), what="the copied rows")
        return sorted(text.split("\r\n"))

    def test_both_lists_show_the_trades_their_searches_name(self):
        with daxdriver.Program(trades=TRADES) as program:
            program.wait_main_window()
            screen = program.display
            fx, top, fw, height = program.main_window_parts()["workspace"]

            program.click_accessible(program.wait_accessible("已卖出的宝贝", role="push button"))
            point = daxdriver.wait_until(lambda: screen.first_link((fx, top, 260, height)),
                                         what="the first link of 已卖出的宝贝")
            screen.click(*point)
            rows_origin = first_row_point(program, (fx, top, fw, height))
            self.assertEqual(daxdriver.wait_until(
                lambda: self.copied_rows(program, rows_origin, "复制订单号(多选)"),
                what="the trade list's rows"), ["1001", "1002"])

            # "查询" with its defaults (waiting to ship, no refund, ordered
            # today) by goods: the sub-order list takes the list's place.
            program.click_accessible(program.wait_accessible("查询", role="push button"))
            program.click_accessible(program.wait_accessible("按商品显示", role="radio button"))
            search = min((node for node in program.accessibles("查询", role="push button")
                          if node.name == "查询"), key=lambda node: program.extents(node)[1])
            program.click_accessible(search)
            self.assertEqual(daxdriver.wait_until(
                lambda: self.copied_rows(program, first_row_point(program, (fx, top, fw, height)),
                                         "复制子订单号(多选)"),
                what="the sub-order list's rows"), ["1001-1", "1001-2", "1002-1"])


if __name__ == "__main__":
    unittest.main()
