"""With [system] exportexchange set, the traditional sheets built in
面单生成 are exported instead of printed: the builder done, "导出CSV文件"
writes one line per sheet to a file named in Chinese, with a space and an
apostrophe, as a spreadsheet reads it; with LANG unset as with a UTF-8
locale."""

import os
import unittest

import daxdriver
from test_exchange_sheets import BUILDER, kept, press_start, reach_builder
from test_order_line_export import export_in_dialog

NAME = os.path.join("导出 目录", "导出 面单's.csv")


class ExchangeSheetExport(unittest.TestCase):
    def test_the_built_sheets_reach_a_chinese_file_name_with_or_without_a_locale(self):
        for lang in (None, "C.UTF-8"):
            with self.subTest(lang=lang), \
                    daxdriver.Program(ini={"system": {"exportexchange": "1"}},
                                      trades=[kept("4001", "张三"), kept("4002", "李四")],
                                      lang=lang) as program:
                reach_builder(program)
                press_start(program)
                program.display.wait_window_gone(BUILDER, timeout=60)
                rows = export_in_dialog(program, program.path(NAME))
                head = rows[0]
                order, name = head.index("订单号"), head.index("收货姓名")
                self.assertEqual(sorted((row[order].strip(), row[name]) for row in rows[1:]),
                                 [("4001", "张三"), ("4002", "李四")])
                self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
