"""The package workspace ships packages: in the package list of unshipped
packages, "包裹发货" asks for a ticked package, then opens "包裹订单发货" on the
ticked one, which ships its trade at the loopback platform and closes itself;
the list reloads without it, so "包裹发货" asks for a tick again. In the batch
list, "导出批次包裹信息" writes both packages of the ticked batch to the CSV
file typed into "导出CSV文件", and "批次面单发货" ships only the package still
waiting (the program stored the first one as shipped); its window stays open
with "关闭", since the shipped package's line is no plain success, and a
second run sends nothing. Trade T1 has a second sub-order under a refund,
outside its package: its send lists the package's sub-order, T2's is whole."""

import csv
import io
import os
import subprocess
import unittest

import daxdriver
from daxdriver import centre, rows_window, search_button

APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"
SEND = "alibaba.ascp.logistics.offline.send"
TITLE = "包裹订单发货"


class PackageConsignment(unittest.TestCase):
    def tick_first_row(self, program, rows):
        screen = program.display
        x, y = rows[0] + 60, rows[1] + 10
        screen.click(x, y)
        screen.click(x, y, button=3)
        program.click_accessible(program.wait_accessible("勾选选择", role="menu item"))

    def asks_for_a_tick(self, program, button):
        screen = program.display
        program.click_accessible(button)
        program.wait_accessible("请从列表中勾选要发货的包裹记录")
        box = screen.wait_window("daxclient", exact=True)
        screen.focus(box)
        screen.key("Return")
        screen.wait_window_gone("daxclient", exact=True)

    def export_batch(self, program, batch_consign):
        """The batch panel's second blue link (after "发货单模板配置"),
        "导出批次包裹信息", then the export dialog writes the file; its waybill
        column holds both packages."""
        screen = program.display
        bx, by, bw, bh = program.extents(batch_consign)
        workspace = program.main_window_parts()["workspace"]
        panel = (bx - 20, by, bw + 40, workspace[1] + workspace[3] - by - 40)
        templates = daxdriver.wait_until(lambda: screen.first_link(panel),
                                         what="the link 发货单模板配置")
        below = (panel[0], templates[1] + 20, panel[2], panel[1] + panel[3] - templates[1] - 20)
        screen.click(*daxdriver.wait_until(lambda: screen.first_link(below),
                                           what="the link 导出批次包裹信息"))
        dialog = screen.wait_window("导出CSV文件")
        node = program.wait_accessible("导出CSV文件")
        path = os.path.join(program.folder, "batch.csv")
        program.click_accessible(program.wait_accessible(role="text", root=node))
        screen.type(path)
        program.click_accessible(program.wait_accessible("开始导出", role="push button",
                                                         root=node))
        screen.wait_window("提示", timeout=20)
        program.click_accessible(program.wait_accessible("OK", role="push button",
                                                         root=program.application()))
        screen.wait_window_gone("提示")
        program.wait_accessible("开始导出", role="push button", root=node)
        screen.request_close(dialog)
        screen.wait_window_gone("导出CSV文件")
        with open(path, "rb") as data:
            text = data.read().decode("utf-16")
        rows = list(csv.reader(io.StringIO(text, newline=""), delimiter="\t"))
        waybill = rows[0].index("运单号")
        self.assertEqual(sorted(row[waybill].strip() for row in rows[1:]), ["ZT1", "ZT2"])

    def test_package_and_batch_lists_ship_the_ticked_packages(self):
        codes = {"TOP-code-first": (SHOP, "77", "token-1")}
        trades = [{"tid": "T1", "seller_nick": SHOP, "orders": 2,
                   "order2.refund_status": "WAIT_SELLER_AGREE"},
                  {"tid": "T2", "seller_nick": SHOP}]
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes,
                                 trades=(SHOP, ["T1", "T2"])) as relay:
            program = daxdriver.Program(ini=daxdriver.relay_ini(relay, APP), trades=trades)
            subprocess.run([daxdriver.tool("dax_store_package_batch"), program.folder, SHOP],
                           check=True, capture_output=True)
            with program:
                program.wait_main_window()
                screen = program.display
                daxdriver.log_in_with_code(program, "TOP-code-first", SHOP)
                calls = []

                def sent():
                    calls.extend(relay.calls())
                    return [tid for name, tid in calls if name == SEND]

                def ship(button):
                    """Runs the consignment window to its end: it closes itself."""
                    program.click_accessible(button)
                    screen.wait_window(TITLE)
                    screen.wait_window_gone(TITLE, timeout=30)

                parts = program.main_window_parts()
                bar = parts["workspace_bar"]
                left, right = screen.content_spans(bar)[2]
                screen.click((left + right) // 2, bar[1] + bar[3] // 2)

                # The package list: nothing ticked, then the first package.
                program.click_accessible(program.wait_accessible("显示包裹", role="radio button"))
                screen.click(*centre(search_button(program)))
                consign = program.wait_accessible("包裹发货", role="push button")
                self.asks_for_a_tick(program, consign)
                self.assertEqual(sent(), [])

                rows = rows_window(program, consign)
                self.tick_first_row(program, rows)
                ship(consign)
                daxdriver.wait_until(lambda: len(sent()) == 1, timeout=20, what="one send")
                shipped = sent()[0]
                self.assertIn(shipped, ("T1", "T2"))
                # The shipped package left the list of unshipped ones with its tick.
                self.asks_for_a_tick(program, program.wait_accessible("包裹发货", role="push button"))
                self.assertEqual(sent(), [shipped])

                # The batch list: its consignment ships only the other package.
                program.click_accessible(program.wait_accessible("显示批次", role="radio button"))
                screen.click(*centre(search_button(program)))
                batch_consign = program.wait_accessible("批次面单发货", role="push button")
                self.tick_first_row(program, rows_window(program, batch_consign))
                self.export_batch(program, batch_consign)

                def ship_and_close():
                    """The batch holds a shipped package: the window stays open."""
                    program.click_accessible(batch_consign)
                    screen.wait_window(TITLE)
                    node = program.wait_accessible(TITLE)
                    program.click_accessible(program.wait_accessible(
                        "关闭", role="push button", root=node, timeout=30))
                    screen.wait_window_gone(TITLE)

                ship_and_close()
                other = "T2" if shipped == "T1" else "T1"
                daxdriver.wait_until(lambda: len(sent()) == 2, timeout=20, what="the second send")
                self.assertEqual(sent(), [shipped, other])
                self.assertEqual(sorted(relay.sub_orders), [("T1", "T1-1"), ("T2", None)])

                # Both shipped: a second run sends nothing.
                ship_and_close()
                self.assertEqual(sent(), [shipped, other])
                self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
