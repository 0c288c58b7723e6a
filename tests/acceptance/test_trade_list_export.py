"""The trade list's own export: with every row of "已卖出的宝贝" ticked, the
task panel's "导出订单" (its panel dragged open) opens "导出CSV文件", which
writes the ticked trades to a file named in Chinese, with a space and an
apostrophe, as a spreadsheet reads it: ids whole, Chinese intact; with LANG
unset as with a UTF-8 locale."""

import datetime
import os
import unittest

import daxdriver
from test_order_line_export import export_in_dialog
from test_trade_list_commands import open_ticked_trades

NOW = datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")
TRADES = [
    {"tid": "3021000000000001", "created": NOW, "pay_time": NOW, "seller_nick": "甲店",
     "receiver_city": "杭州市", "receiver_name": "张三"},
    {"tid": "3021000000000002", "created": NOW, "pay_time": NOW, "seller_nick": "甲店",
     "receiver_city": "南京市", "receiver_name": "李四"},
]
NAME = os.path.join("导出 目录", "导出 订单's.csv")


class TradeListExport(unittest.TestCase):
    def test_ticked_trades_reach_a_chinese_file_name_with_or_without_a_locale(self):
        for lang in (None, "C.UTF-8"):
            with self.subTest(lang=lang), \
                    daxdriver.Program(trades=TRADES, lang=lang) as program:
                program.wait_main_window()
                screen = program.display
                parts = program.main_window_parts()
                open_ticked_trades(program)
                panel = daxdriver.widen_task_panel(program, parts, 150)
                # The export group's one link lies below the online group's buttons.
                flag = program.extents(program.wait_accessible("修改旗标", role="push button"))
                below = (panel[0], flag[1] + flag[3], panel[2], panel[1] + panel[3] - flag[1])
                screen.click(*daxdriver.wait_until(lambda: screen.first_link(below),
                                                   what="the link 导出订单"))
                rows = export_in_dialog(program, program.path(NAME))
                head = rows[0]
                self.assertEqual(head[:2], ["订单号", "订单数"])
                at = {title: head.index(title) for title in ("收货城市", "收货姓名", "卖家")}
                # One line per ticked trade; the ids keep the TAB that makes them text.
                self.assertEqual(sorted((row[0], row[at["收货城市"]], row[at["收货姓名"]],
                                         row[at["卖家"]]) for row in rows[1:]), [
                    ("3021000000000001\t", "杭州市", "张三", "甲店"),
                    ("3021000000000002\t", "南京市", "李四", "甲店")])
                self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
