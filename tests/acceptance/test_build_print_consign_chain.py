"""A seller's whole road from the main window: a code login, a download of
two trades from the loopback platform, an e-waybill template made in
"电子面单模板配置" (a typed name, the shop's waybill account from its list,
which brings the company, template, branch and address the platform offers,
the sender and the print component's printer), the waiting list with a
stored trade whose second sub-order is under a refund, "全选" and
"生成包裹(面单)/打印" with that template, the build, the print of every
package as one task of the print component, then "包裹发货" in the package
workspace.
Read afterwards: every listed sub-order lies in exactly one package, the
refunding one in none; every waybill number the service issued is stored
once; each trade is sent once, the refunding trade with its packed sub-order
only; consigning the batch again sends nothing."""

import unittest

import daxdriver
from daxdriver import heading_rows, open_waiting_list, widen_task_panel
from test_cainiao_printer_choice import grid_rows
from test_exchange_sheets import red_pixels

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
MANAGER = "快递单模板管理"
TEMPLATE = "甲店 O'Neil 圆通"
SENDER = ("13900000000", "王'五")
SEARCH = "cainiao.waybill.ii.search"


def answer(program, text, button):
    """Presses `button` of the message box that shows `text`."""
    program.wait_accessible(text, timeout=60)
    program.click_accessible(program.wait_accessible(button, role="push button",
                                                     root=program.application()))
    daxdriver.wait_until(lambda: not program.accessible(text), what=f"'{text}' answered")


def make_template(program, called):
    """Makes the e-waybill template in its manager as a seller does and
    closes the manager. Every required item but the chosen account's
    company, template, branch and address is given by hand."""
    screen = program.display
    daxdriver.use_tool(program, 2, "电子面单模板配置")
    manager = screen.wait_window(MANAGER)
    # The name is typed once the window has the focus: it is the one stored.
    verb = daxdriver.new_express_template(program, manager, TEMPLATE)
    daxdriver.wait_until(lambda: [t[0] for t in program.stored_templates()] == [TEMPLATE],
                         what="the typed name stored")
    verb_x = program.extents(verb)[0]
    grid = max((program.extents(node) for node in program.accessibles(role="panel")
                if abs(program.extents(node)[0] - verb_x) <= 5 and program.extents(node)[3] > 300),
               key=lambda r: r[1])
    rows = daxdriver.wait_until(
        lambda: grid_rows(screen, grid[0] + grid[2] // 2, grid[1], grid[1] + 400),
        what="the grid's rows")
    categories = [i for i, (kind, _) in enumerate(rows) if kind == "category"]
    caption_y = rows[categories[0]][1]
    value_x = grid[0] + grid[2] * 3 // 4

    def item_y(category, item):
        return rows[categories[category] + 1 + item][1]

    def missing():
        return program.stored_template_gaps()[0][3]

    def row_button(y):
        """The button at the right end of the selected row at y."""
        for node in program.accessibles(role="push button"):
            bx, by, bw, bh = program.extents(node)
            if by <= y <= by + bh and bx > grid[0] + grid[2] // 2:
                return node
        return None

    # The account: one click on its value opens its list, and so does the
    # row's "…" while no account is chosen.
    account_y = item_y(0, 0)
    below = (value_x - 50, account_y + 12, 100, 18)  # where the list opens
    closed = screen.pixels(below)
    screen.click(value_x, account_y)
    daxdriver.wait_until(lambda: screen.pixels(below) != closed, what="the accounts' list")
    screen.click(grid[0] + 60, item_y(1, 1))  # elsewhere: the list closes
    daxdriver.wait_until(lambda: screen.pixels(below) == closed, what="the list closed")
    screen.click(grid[0] + 60, account_y)
    program.click_accessible(daxdriver.wait_until(lambda: row_button(account_y),
                                                  what="the account row's '…'"))
    daxdriver.wait_until(lambda: screen.pixels(below) != closed, what="the list from '…'")
    screen.click(value_x, account_y + 21)  # its one entry, the shop
    # The account brings what the platform offers it, one entry each.
    daxdriver.wait_until(lambda: missing() == ["手机号", "姓名", "打印机"],
                         what="the account's company, template, branch and address")
    # With an account chosen, "…" refreshes what the platform offers.
    searches = len(called(SEARCH))
    screen.click(grid[0] + 60, account_y)
    program.click_accessible(daxdriver.wait_until(lambda: row_button(account_y),
                                                  what="the account row's '…'"))
    daxdriver.wait_until(lambda: len(called(SEARCH)) == searches + 1, what="a refresh")

    for item, text, caption in [(0, SENDER[0], "手机号"), (2, SENDER[1], "姓名")]:
        def editor_shown():
            return any(program.extents(n)[1] <= item_y(1, item)
                       <= program.extents(n)[1] + program.extents(n)[3]
                       for n in program.accessibles(role="text"))

        def clicked_open():
            # A click that came while the grid still laid itself out opens
            # nothing: it is given again.
            screen.click(value_x, item_y(1, item))
            try:
                return daxdriver.wait_until(editor_shown, timeout=5, what="the editor")
            except AssertionError:
                return False

        daxdriver.wait_until(clicked_open, what=f"the {caption} field")
        screen.focus(manager)
        screen.type(text)
        screen.key("Return")
        daxdriver.wait_until(lambda: caption not in missing(), what=f"the {caption} stored")

    printer_y = item_y(2, 0)
    screen.click(grid[0] + 60, printer_y)
    program.click_accessible(daxdriver.wait_until(lambda: row_button(printer_y),
                                                  what="the printer row's button"))
    screen.wait_window("选择电子面单打印机", timeout=60)
    program.click_accessible(program.wait_accessible(PRINTER, role="radio button"))
    program.click_accessible(program.wait_accessible("确定", role="push button"))
    screen.wait_window_gone("选择电子面单打印机")
    daxdriver.wait_until(lambda: program.stored_template_gaps() == [(TEMPLATE, 1, ",", [])],
                         what="the template complete")
    # Its caption is no longer red: "有效".
    caption = (grid[0], caption_y - 6, grid[2], 12)
    daxdriver.wait_until(lambda: red_pixels(screen, caption) == 0, what="the caption valid")
    screen.request_close(screen.find_window(MANAGER))
    screen.wait_window_gone(MANAGER)


class BuildPrintConsignChain(unittest.TestCase):
    def test_a_seller_builds_prints_and_ships_the_waiting_trades(self):
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"],
                                 {CODE: (SHOP, "77", "token-1")},
                                 trades=(SHOP, ["3001"] + DOWNLOADED), supplement=True,
                                 waybill_accounts=True) as relay, \
                daxdriver.FakePrintComponent([PRINTER]) as component:
            ini = daxdriver.relay_ini(relay, APP)
            ini["endpoints"]["printcomponent"] = component.url
            program = daxdriver.Program(ini=ini, trades=[REFUNDING])
            with program:
                program.wait_main_window()
                screen = program.display
                calls = []

                def called(method):
                    calls.extend(relay.calls())
                    return [code for name, code in calls if name == method]

                daxdriver.log_in_with_code(program, CODE, SHOP)
                daxdriver.download_trades(program, DOWNLOADED)
                make_template(program, called)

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
