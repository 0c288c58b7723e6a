"""The sub-order list's CSV export: with a shop logged in, "查询" "按商品显示"
lists the shop's sub-orders waiting to ship; with all ticked, the task
panel's "导出商品记录" opens "导出CSV文件", which writes them to the path typed,
as a spreadsheet reads the file (Python's csv module on the UTF-16 text):
long ids whole, Chinese intact. The dialog's close box closes it."""

import csv
import datetime
import io
import os
import subprocess
import unittest

import daxdriver

APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"
NOW = datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")


def rows_area(program, workspace):
    """The shown list's rows: the lowest tall panel right of the left bar."""
    fx, top, fw, height = workspace
    panels = [program.extents(node) for node in program.accessibles(role="panel")]
    rows = [p for p in panels if p[0] > fx + 200 and p[2] > fw // 2 and p[3] > 200]
    return max(rows, key=lambda p: p[1])


class OrderLineExport(unittest.TestCase):
    def test_ticked_sub_orders_are_exported_from_the_task_panel(self):
        codes = {"TOP-code-first": (SHOP, "77", "token-1")}
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes) as relay:
            program = daxdriver.Program(ini=daxdriver.relay_ini(relay, APP))
            subprocess.run([daxdriver.tool("dax_goods_orders"), program.folder, "write", SHOP,
                            NOW], check=True)
            with program:
                self.export(program)

    def export(self, program):
        program.wait_main_window()
        screen = program.display
        daxdriver.log_in_with_code(program, "TOP-code-first", SHOP)
        workspace = program.main_window_parts()["workspace"]

        program.click_accessible(program.wait_accessible("查询", role="push button"))
        program.click_accessible(program.wait_accessible("按商品显示", role="radio button"))
        search = min((node for node in program.accessibles("查询", role="push button")
                      if node.name == "查询"), key=lambda node: program.extents(node)[1])
        program.click_accessible(search)

        # Every row ticked: all selected, then "勾选选择" of the context menu.
        def tick_all():
            x, y, w, h = rows_area(program, workspace)
            screen.click(x + 150, y + 10)
            screen.key("shift+End")
            screen.click(x + 150, y + 10, button=3)
            try:
                item = program.wait_accessible("勾选选择", role="menu item", timeout=3)
            except AssertionError:  # no menu over an empty list
                screen.key("Escape")
                return False
            program.click_accessible(item)
            return True

        daxdriver.wait_until(tick_all, timeout=20, what="the sub-order list's rows")
        # The task panel lies right of the list.
        x, y, w, h = rows_area(program, workspace)
        fx, top, fw, height = workspace
        panel = (x + w + 2, top, fx + fw - (x + w + 2), y + h - top)
        screen.click(*daxdriver.wait_until(lambda: screen.first_link(panel),
                                           what="the link 导出商品记录"))
        dialog = screen.wait_window("导出CSV文件")
        node = program.wait_accessible("导出CSV文件")
        path = os.path.join(program.folder, "lines.csv")
        program.click_accessible(program.wait_accessible(role="text", root=node))
        screen.type(path)
        program.click_accessible(program.wait_accessible("开始导出", role="push button",
                                                         root=node))
        screen.wait_window("提示", timeout=20)
        program.wait_accessible("导出交易记录完成", root=program.application())
        program.click_accessible(program.wait_accessible("OK", role="push button",
                                                         root=program.application()))
        screen.wait_window_gone("提示")
        # The button reads "开始导出" again once the export has ended.
        program.wait_accessible("开始导出", role="push button", root=node)
        screen.request_close(dialog)
        screen.wait_window_gone("导出CSV文件")

        with open(path, "rb") as data:
            raw = data.read()
        self.assertEqual(raw[:2], b"\xff\xfe")
        rows = list(csv.reader(io.StringIO(raw.decode("utf-16"), newline=""), delimiter="\t"))
        self.assertEqual(rows[0][:3], ["子订单", "订单号", "商品标题"])
        # 甲店's sub-orders waiting to ship; ids keep the TAB that makes them text.
        self.assertEqual(sorted((row[0], row[1], row[2]) for row in rows[1:]), [
            ("O1\t", "T1\t", "红色杯子"), ("O2\t", "T2\t", "红色杯子"), ("O5\t", "T5\t", "红木桌")])
        self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
