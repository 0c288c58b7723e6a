"""A seller's whole road from the main window: a code login, a download of
two trades from the loopback platform, the waiting list with a stored trade
whose second sub-order is under a refund, "全选" and "生成包裹(面单)/打印"
with a complete e-waybill template, the build, the print of every package as
one task of the print component, then "包裹发货" in the package workspace.
Read afterwards: every listed sub-order lies in exactly one package, the
refunding one in none; every waybill number the service issued is stored
once; each trade is sent once, the refunding trade with its packed sub-order
only; consigning the batch again sends nothing."""

import subprocess
import unittest

import daxdriver
from daxdriver import heading_rows, open_waiting_list, widen_task_panel

APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"
PRINTER = "打印机甲"
CODE = "TOP-code-chain"
SEND = "alibaba.ascp.logistics.offline.send"
WAYBILL = "cainiao.waybill.ii.get"
DOWNLOADED = ["3002", "3003"]  # the platform's trades have two sub-orders each
REFUNDING = dict(daxdriver.waiting_trade("3001", "张三", SHOP), orders=2,
                 **{"order.seller_nick": SHOP, "order2.refund_status": "WAIT_SELLER_AGREE"})
LISTED = {("3001", "3001-1"), ("3002", "300210"), ("3002", "300211"),
          ("3003", "300310"), ("3003", "300311")}
CONSIGN_TITLE = "包裹订单发货"


def answer(program, text, button):
    """Presses `button` of the message box that shows `text`."""
    program.wait_accessible(text, timeout=60)
    program.click_accessible(program.wait_accessible(button, role="push button",
                                                     root=program.application()))
    daxdriver.wait_until(lambda: not program.accessible(text), what=f"'{text}' answered")


class BuildPrintConsignChain(unittest.TestCase):
    def test_a_seller_builds_prints_and_ships_the_waiting_trades(self):
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"],
                                 {CODE: (SHOP, "77", "token-1")},
                                 trades=(SHOP, ["3001"] + DOWNLOADED), supplement=True) as relay, \
                daxdriver.FakePrintComponent([PRINTER]) as component:
            ini = daxdriver.relay_ini(relay, APP)
            ini["endpoints"]["printcomponent"] = component.url
            program = daxdriver.Program(ini=ini, trades=[REFUNDING])
            subprocess.run([daxdriver.tool("dax_supplement_rows"), program.folder, "template",
                            SHOP, PRINTER], check=True, capture_output=True)
            with program:
                program.wait_main_window()
                screen = program.display
                calls = []

                def called(method):
                    calls.extend(relay.calls())
                    return [code for name, code in calls if name == method]

                daxdriver.log_in_with_code(program, CODE, SHOP)
                daxdriver.download_trades(program, DOWNLOADED)

                # The waiting list, every row ticked, then the build.
                parts = program.main_window_parts()
                grid = open_waiting_list(program, parts)
                daxdriver.wait_until(lambda: len(heading_rows(screen, grid)) >= 2, timeout=60,
                                     what="the receivers' headings")
                program.click_accessible(program.wait_accessible("全选", role="push button"))
                widen_task_panel(program, parts, 180)
                program.click_accessible(
                    program.wait_accessible("生成包裹(面单)/打印", role="push button"))
                screen.wait_window("选择电子面单快递模板")
                program.click_accessible(program.wait_accessible("确定", role="push button"))
                screen.wait_window_gone("选择电子面单快递模板")
                screen.wait_window("审核打印内容", timeout=60)
                program.click_accessible(program.wait_accessible("下一步", role="push button",
                                                                 timeout=60))
                answer(program, "面单号已经生成完成", "Yes")

                # The print runs and closes by itself once the component took
                # the task: one task on the template's printer, one document
                # per package.
                answer(program, "面单打印完成", "No")
                packed = daxdriver.stored_package_orders(program.folder)
                packages = {waybill for _, waybill, _, _ in packed}
                self.assertEqual(component.print_tasks(), [(len(packages), PRINTER)])

                # Every listed sub-order in one package, the refunding one in none.
                self.assertEqual(sorted((tid, oid) for _, _, tid, oid in packed), sorted(LISTED))
                package_of = {}
                for package, waybill, tid, oid in packed:
                    self.assertEqual(package_of.setdefault(package, waybill), waybill)
                self.assertEqual(len(set(package_of.values())), len(package_of),
                                 "one waybill per package")
                # The service numbers its waybills SW1, SW2, ... and answers a
                # repeated package code with its number again: every issued
                # number is stored.
                issued = len(called(WAYBILL))
                self.assertGreaterEqual(issued, 1)
                self.assertEqual(sorted(packages),
                                 sorted(f"SW{n}" for n in range(1, len(packages) + 1)))

                def consign(view, task, stays_open):
                    """Ticks every row of the list, runs its consignment to its end."""
                    button, rows = daxdriver.list_packages(program, view, task)
                    daxdriver.wait_until(lambda: daxdriver.tick_all_rows(program, rows),
                                         what="the rows ticked")
                    program.click_accessible(button)
                    screen.wait_window(CONSIGN_TITLE)
                    if stays_open:
                        node = program.wait_accessible(CONSIGN_TITLE)
                        program.click_accessible(program.wait_accessible(
                            "关闭", role="push button", root=node, timeout=60))
                    screen.wait_window_gone(CONSIGN_TITLE, timeout=60)

                # The package workspace ships every package; the window closes
                # itself on plain successes.
                daxdriver.open_workspace(program, 2)
                consign("显示包裹", "包裹发货", stays_open=False)
                daxdriver.wait_until(lambda: len(called(SEND)) == 3, timeout=60,
                                     what="three sends")
                self.assertEqual(sorted(called(SEND)), ["3001", "3002", "3003"])
                self.assertEqual(sorted(relay.sub_orders),
                                 [("3001", "3001-1"), ("3002", None), ("3003", None)])

                # A second run over the whole batch sends nothing; its lines
                # are no plain successes, so the window stays open.
                consign("显示批次", "批次面单发货", stays_open=True)
                self.assertEqual(len(called(SEND)), 3)
                self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
