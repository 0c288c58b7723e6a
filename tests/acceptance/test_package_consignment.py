"""The package workspace ships packages: in the package list of unshipped
packages, "包裹发货" asks for a ticked package, then opens "包裹订单发货" on the
ticked one, which ships its trade at the loopback platform and closes itself;
the list reloads without it, so "包裹发货" asks for a tick again. In the batch
list, "导出批次包裹信息" writes both packages of the ticked batch to the CSV
file typed into "导出CSV文件", and "批次面单发货" ships only the package still
waiting (the program stored the first one as shipped); its window stays open
with "关闭", since the shipped package's line is no plain success, and a
second run sends nothing. Trade T1 has a second sub-order under a refund,
outside its package: its send lists the package's sub-order, T2's is whole.
"删除包裹(回收面单)" of the list's multi-function tool, with both packages
ticked where T1 left already under the first package's waybill, refuses that
package without cancelling its waybill and keeps its window open with the
refusal's line; the second package's waybill is cancelled and the package
removed."""

import contextlib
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
CANCEL = "cainiao.waybill.ii.cancel"
REMOVE_TITLE = "删除包裹"
REFUSED = "该包裹已有订单发货，不能执行删除操作"


@contextlib.contextmanager
def shop_with_packages(trades):
    """A relay holding the shop's trades T1 and T2, and a program, not yet
    started, whose folder holds the given trades and the shop's batch of
    their two packages."""
    codes = {"TOP-code-first": (SHOP, "77", "token-1")}
    with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes,
                             trades=(SHOP, ["T1", "T2"])) as relay:
        program = daxdriver.Program(ini=daxdriver.relay_ini(relay, APP), trades=trades)
        subprocess.run([daxdriver.tool("dax_store_package_batch"), program.folder, SHOP],
                       check=True, capture_output=True)
        yield relay, program


def open_package_list(program):
    """The package workspace's list of unshipped packages; its "包裹发货"."""
    screen = program.display
    bar = program.main_window_parts()["workspace_bar"]
    left, right = screen.content_spans(bar)[2]
    screen.click((left + right) // 2, bar[1] + bar[3] // 2)
    program.click_accessible(program.wait_accessible("显示包裹", role="radio button"))
    screen.click(*centre(search_button(program)))
    return program.wait_accessible("包裹发货", role="push button")


def top_windows(program):
    """The program's top-level windows in the accessibility tree: looking in
    one of them spares a walk of the main window's large tree."""
    app = program.application()
    children = [app.getChildAtIndex(index) for index in range(app.childCount if app else 0)]
    return [child for child in children if child is not None]


def dialog_node(program, title):
    return daxdriver.wait_until(
        lambda: next((top for top in top_windows(program) if top.name == title), None),
        what=f"the window {title}")


def popup_item(program, name):
    """A menu item of an open pop-up menu."""
    for top in top_windows(program):
        if top.getRoleName() not in ("frame", "dialog"):
            item = program.accessible(name, role="menu item", root=top)
            if item:
                return item
    return None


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
        daxdriver.type_into(program, program.wait_accessible(role="text", root=node), path)
        program.click_accessible(program.wait_accessible("开始导出", role="push button",
                                                         root=node))
        screen.wait_window("提示", timeout=60)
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
        trades = [{"tid": "T1", "seller_nick": SHOP, "orders": 2,
                   "order2.refund_status": "WAIT_SELLER_AGREE"},
                  {"tid": "T2", "seller_nick": SHOP}]
        with shop_with_packages(trades) as (relay, program):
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
                    screen.wait_window_gone(TITLE, timeout=60)

                # The package list: nothing ticked, then the first package.
                consign = open_package_list(program)
                self.asks_for_a_tick(program, consign)
                self.assertEqual(sent(), [])

                rows = rows_window(program, consign)
                self.tick_first_row(program, rows)
                ship(consign)
                daxdriver.wait_until(lambda: len(sent()) == 1, timeout=60, what="one send")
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
                        "关闭", role="push button", root=node, timeout=60))
                    screen.wait_window_gone(TITLE)

                ship_and_close()
                other = "T2" if shipped == "T1" else "T1"
                daxdriver.wait_until(lambda: len(sent()) == 2, timeout=60, what="the second send")
                self.assertEqual(sent(), [shipped, other])
                self.assertEqual(sorted(relay.sub_orders), [("T1", "T1-1"), ("T2", None)])

                # Both shipped: a second run sends nothing.
                ship_and_close()
                self.assertEqual(sent(), [shipped, other])
                self.assertIsNone(program.process.poll())

    def window_lines(self, program, window, close, wanted):
        """The log lines of an output window whose button "关闭" lies at
        `close`, read as a seller copies them: each row selected with a click
        and copied with its menu's "复制", top to bottom, until every wanted
        text is among them."""
        screen = program.display
        x, y, w, h = screen.geometry(window)
        lines = []
        # The list fills the window below the button, above the status bar.
        for row_y in range(close[1] + close[3] + 8, y + h - 30, 8):
            screen.click(x + w // 2, row_y)
            # The menu opens on the release and grabs the pointer: a whole
            # "click" of xdotool then waits for it.
            screen.xdotool("mousedown", 3)
            screen.xdotool("mouseup", 3)
            try:
                item = daxdriver.wait_until(lambda: popup_item(program, "复制"), timeout=3)
            except AssertionError:
                screen.key("Escape")
                continue
            program.click_accessible(item)
            # The same row again leaves the clipboard as it was.
            try:
                lines.append(daxdriver.wait_until(
                    lambda: (screen.clipboard_text() or "") not in [""] + lines[-1:]
                    and screen.clipboard_text(), timeout=1, what="a new copied line"))
            except AssertionError:
                pass
            if all(any(part in line for line in lines) for part in wanted):
                break
        return lines

    def test_removal_refuses_a_package_with_a_shipped_trade(self):
        # T1 left under the first package's waybill without the package being
        # marked: its number travels with the parcel and must stay valid.
        trades = [{"tid": "T1", "seller_nick": SHOP, "status": "WAIT_BUYER_CONFIRM_GOODS",
                   "order.waybill_code": "ZT1", "order.consign_time": "2024-03-01 10:00:00"},
                  {"tid": "T2", "seller_nick": SHOP}]
        with shop_with_packages(trades) as (relay, program):
            def stored():
                out = subprocess.run([daxdriver.tool("dax_supplement_rows"), program.folder,
                                      "packages"], check=True, capture_output=True,
                                     text=True).stdout
                return {row[0]: row[5] for row in (line.split("\t") for line in out.splitlines())}

            with program:
                program.wait_main_window()
                screen = program.display
                daxdriver.log_in_with_code(program, "TOP-code-first", SHOP)
                rows = rows_window(program, open_package_list(program))
                daxdriver.wait_until(lambda: daxdriver.tick_all_rows(program, rows), timeout=60,
                                     what="both packages ticked")

                program.click_accessible(program.wait_accessible("»", role="push button"))
                program.click_accessible(program.wait_accessible("包裹多功能操作菜单",
                                                                 role="menu item"))
                program.click_accessible(program.wait_accessible("删除包裹(回收面单)",
                                                                 role="menu item"))
                window = screen.wait_window(REMOVE_TITLE)
                # A refused package is no plain success: the window waits with "关闭".
                node = dialog_node(program, REMOVE_TITLE)
                close = program.wait_accessible("关闭", role="push button", root=node, timeout=60)
                lines = self.window_lines(program, window, program.extents(close),
                                          [REFUSED, "删除成功"])
                refused = [line for line in lines if REFUSED in line]
                self.assertEqual(len(refused), 1, lines)
                self.assertIn("包裹号:PK1", refused[0])
                self.assertTrue(any("包裹号:PK2" in line and "删除成功" in line for line in lines),
                                lines)
                self.assertFalse(any("包裹号:PK1" in line and "删除成功" in line for line in lines),
                                 lines)

                cancels = [code for method, code in relay.calls() if method == CANCEL]
                self.assertEqual(cancels, ["ZT2"])
                self.assertEqual(stored(), {"ZT1": "0", "ZT2": "1"})
                program.click_accessible(close)
                screen.wait_window_gone(REMOVE_TITLE)
                self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
