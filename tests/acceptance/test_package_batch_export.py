"""The batch list's export: with the stored batch of two packages ticked,
the batch panel's "导出批次包裹信息" opens "导出CSV文件", which writes both
packages to a file named in Chinese, with a space and an apostrophe, as a
spreadsheet reads it; with LANG unset as with a UTF-8 locale."""

import os
import subprocess
import unittest

import daxdriver
from test_order_line_export import export_in_dialog

SHOP = "甲店"
TRADES = [{"tid": "T1", "seller_nick": SHOP}, {"tid": "T2", "seller_nick": SHOP}]
NAME = os.path.join("导出 目录", "导出 批次's 包裹.csv")


class PackageBatchExport(unittest.TestCase):
    def test_the_ticked_batch_reaches_a_chinese_file_name_with_or_without_a_locale(self):
        for lang in (None, "C.UTF-8"):
            with self.subTest(lang=lang):
                program = daxdriver.Program(trades=TRADES, lang=lang)
                subprocess.run([daxdriver.tool("dax_store_package_batch"), program.folder, SHOP],
                               check=True, capture_output=True)
                with program:
                    program.wait_main_window()
                    screen = program.display
                    daxdriver.open_workspace(program, 2)
                    batch_consign, rows = daxdriver.list_packages(program, "显示批次",
                                                                  "批次面单发货")
                    daxdriver.wait_until(lambda: daxdriver.tick_all_rows(program, rows),
                                         timeout=60, what="the batch list's rows")
                    # The batch panel's second blue link, after "发货单模板配置".
                    bx, by, bw, bh = program.extents(batch_consign)
                    workspace = program.main_window_parts()["workspace"]
                    panel = (bx - 20, by, bw + 40, workspace[1] + workspace[3] - by - 40)
                    templates = daxdriver.wait_until(lambda: screen.first_link(panel),
                                                     what="the link 发货单模板配置")
                    below = (panel[0], templates[1] + 20, panel[2],
                             panel[1] + panel[3] - templates[1] - 20)
                    screen.click(*daxdriver.wait_until(lambda: screen.first_link(below),
                                                       what="the link 导出批次包裹信息"))
                    exported = export_in_dialog(program, program.path(NAME))
                    head = exported[0]
                    waybill, seller = head.index("运单号"), head.index("卖家")
                    # The shop's name intact beside each package's waybill.
                    self.assertEqual(sorted((row[waybill].strip(), row[seller])
                                            for row in exported[1:]),
                                     [("ZT1", SHOP), ("ZT2", SHOP)])
                    self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
