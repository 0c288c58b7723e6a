"""The sub-order list's CSV export and its sales summaries: with a shop logged
in, "查询" "按商品显示" lists the shop's sub-orders waiting to ship; with all
ticked, the task panel's "导出商品记录" opens "导出CSV文件", which writes them
to the path typed, as a spreadsheet reads the file (Python's csv module on the
UTF-16 text): long ids whole, Chinese intact. The dialog's close box closes
it. The list's tool bar is too narrow for its tools in the main window: its
chevron "»" lists them, and the multi-function tool's "按商品ID汇总" opens the
summary window "报表显示窗口", whose "导出报表" writes the groups and the
"总计" footer."""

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


def open_ticked_sub_orders(program):
    """Logs the shop in, lists its sub-orders ("查询", "按商品显示") and ticks
    them all; the workspace's rectangle and the display."""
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
        return daxdriver.tick_all_rows(program, rows_area(program, workspace))

    daxdriver.wait_until(tick_all, timeout=60, what="the sub-order list's rows")
    return workspace, screen


def read_utf16_tab_file(path):
    with open(path, "rb") as data:
        raw = data.read()
    assert raw[:2] == b"\xff\xfe", "the UTF-16LE mark"
    return list(csv.reader(io.StringIO(raw.decode("utf-16"), newline=""), delimiter="\t"))


def export_in_dialog(program, path):
    """In the open "导出CSV文件": the path typed (its folder made first),
    "开始导出", the message "导出交易记录完成" confirmed, the dialog closed;
    the file's rows."""
    screen = program.display
    dialog = screen.wait_window("导出CSV文件")
    node = program.wait_accessible("导出CSV文件")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    daxdriver.type_into(program, program.wait_accessible(role="text", root=node), path)
    program.click_accessible(program.wait_accessible("开始导出", role="push button", root=node))
    screen.wait_window("提示", timeout=60)
    program.wait_accessible("导出交易记录完成", root=program.application())
    program.click_accessible(program.wait_accessible("OK", role="push button",
                                                     root=program.application()))
    screen.wait_window_gone("提示")
    # The button reads "开始导出" again once the export has ended.
    program.wait_accessible("开始导出", role="push button", root=node)
    screen.request_close(dialog)
    screen.wait_window_gone("导出CSV文件")
    return read_utf16_tab_file(path)


# A name as a seller gives it: Chinese characters, spaces and an apostrophe.
SELLERS_NAME = os.path.join("导出 目录", "导出 卖家's 订单.csv")


class OrderLineExport(unittest.TestCase):
    def run_with_shop(self, scenario, lang="C.UTF-8"):
        codes = {"TOP-code-first": (SHOP, "77", "token-1")}
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes) as relay:
            program = daxdriver.Program(ini=daxdriver.relay_ini(relay, APP), lang=lang)
            subprocess.run([daxdriver.tool("dax_goods_orders"), program.folder, "write", SHOP,
                            NOW], check=True)
            with program:
                scenario(program)

    def test_ticked_sub_orders_are_exported_from_the_task_panel(self):
        self.run_with_shop(self.export)

    def test_a_chinese_file_name_is_written_with_or_without_a_locale(self):
        for lang in (None, "C.UTF-8"):
            with self.subTest(lang=lang):
                self.run_with_shop(lambda program: self.export(program, SELLERS_NAME), lang)

    def test_ticked_sub_orders_are_summed_in_a_summary_window(self):
        # The summary's file is named in Chinese too: with or without a locale.
        for lang in (None, "C.UTF-8"):
            with self.subTest(lang=lang):
                self.run_with_shop(self.summary, lang)

    def summary(self, program):
        workspace, screen = open_ticked_sub_orders(program)
        # The multi-function tool lies past the bar's end: the chevron lists the tools.
        program.click_accessible(program.wait_accessible("»", role="push button"))
        program.click_accessible(program.wait_accessible("交易商品多功能操作菜单",
                                                         role="menu item"))
        program.click_accessible(program.wait_accessible("按商品ID汇总", role="menu item"))
        window = screen.wait_window("报表显示窗口", timeout=60)
        node = program.wait_accessible("报表显示窗口", role="frame")
        attempts = []

        def exported():
            # The rows load 200 ms after the window opens; export until they are in.
            attempts.append(len(attempts))
            path = os.path.join(program.folder, f"汇总 卖家's {len(attempts)}.csv")
            program.click_accessible(program.wait_accessible("导出报表", role="push button",
                                                             root=node))
            daxdriver.open_in_file_dialog(program, "导出报表", path, button="Save")
            rows = read_utf16_tab_file(path) if os.path.exists(path) else []
            return rows if len(rows) == 4 else None

        rows = daxdriver.wait_until(exported, timeout=60, what="the summary's rows and totals")
        self.assertEqual(rows[0], ["分类标题", "分类关键词", "商品件数", "单价", "订单数量",
                                   "销售额", "优惠额", "手工调整金额", ""])
        # One line per item of the ticked sub-orders, then the totals.
        self.assertEqual(sorted(row[:6] for row in rows[1:3]), [
            ["红木桌", "1004", "1", "123456.78", "1", "123456.78"],
            ["红色杯子", "1001", "3", "12.50", "2", "37.50"]])
        self.assertEqual(rows[3][:6], ["总计", "", "4", "", "3", "123494.28"])
        screen.request_close(window)
        screen.wait_window_gone("报表显示窗口")
        self.assertIsNone(program.process.poll())

    def export(self, program, name="lines.csv"):
        workspace, screen = open_ticked_sub_orders(program)
        # The task panel lies right of the list.
        x, y, w, h = rows_area(program, workspace)
        fx, top, fw, height = workspace
        panel = (x + w + 2, top, fx + fw - (x + w + 2), y + h - top)
        screen.click(*daxdriver.wait_until(lambda: screen.first_link(panel),
                                           what="the link 导出商品记录"))
        rows = export_in_dialog(program, os.path.join(program.folder, name))
        self.assertEqual(rows[0][:3], ["子订单", "订单号", "商品标题"])
        # 甲店's sub-orders waiting to ship; ids keep the TAB that makes them text.
        self.assertEqual(sorted((row[0], row[1], row[2]) for row in rows[1:]), [
            ("O1\t", "T1\t", "红色杯子"), ("O2\t", "T2\t", "红色杯子"), ("O5\t", "T5\t", "红木桌")])
        self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
