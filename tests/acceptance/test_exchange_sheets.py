"""The grouped sub-order list's traditional printing: with two waiting trades
ticked ("全选") and no exchange-sheet template yet, the task panel's
"传统面单打印" opens the exchange chooser, which runs the exchange template
manager first. A template added there is drawn with a red caption until a
printer name is typed into its "*打印机" item; closing the manager, the chooser
offers it, takes a start number and opens the sheet builder ("审核打印内容").
Without a logged-in shop no masked receiver can be read in plain, so the build
ends with its red failure report and "关闭". With the shop logged in, a day
mixing masked receivers (their OAID decrypted by the loopback relay),
protected ones (decrypted with the shop's secret) and plain ones (as stored)
gets a sheet for every package: the builder closes by itself and the print
window ("打印任务栏") takes them; the relay is asked to decrypt by OAID only
for the masked ones. The template's printer does not exist, so the seller
declines the printer questions and closes it. A template given the suite's
CUPS queue instead prints the sheets there: the queue's PDF carries each
sheet's running number (from the start number on) as a Code 128 barcode and
its receiver as a QR code."""

import time
import unittest

import daxdriver
from daxdriver import heading_rows, open_waiting_list, waiting_trade, widen_task_panel
from test_cainiao_printer_choice import grid_rows
from test_paper_printing import (QUEUE, barcode_item, holds_exactly, qr_item, queued_jobs,
                                 read_codes, write_template_elements, written_pdfs)

APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"
CHOOSER = "选择非淘系快递单模板"
MANAGER = "非淘系快递单模板管理"
BUILDER = "审核打印内容"
PRINTER = "Exchange Printer"
PRINT = "打印任务栏"
PRINTER_FAILED = "系统中指定的打印机连接失败，是否继续选择打印机？"
DEFAULT_PRINTER = "是否使用系统默认打印机打印？"
START_NUMBER = "SF0099"
TRADITIONAL_LINK = 3  # 电子面单模板配置, 拆单, 合并订单, 传统面单打印
CHAIN_VALUE = "0123456789abcdef"  # [protectedfield] iv
SHOP_SECRET = "fedcba9876543210"
OAID_DECRYPT = "taobao.top.oaid.decrypt"


def masked(tid, receiver):
    """A waiting trade whose receiver the platform masked and named by an OAID."""
    row = waiting_trade(tid, receiver, SHOP)
    row.update({"receiver_name": receiver[0] + "*", "receiver_mobile": "139****0000",
                "receiver_address": "***", "encrypt_receiver_address": "OAID-" + tid})
    return row


def kept(tid, receiver, protect=None):
    """A waiting trade keeping its receiver's own texts: in plain, or protected
    by `protect` as the download leaves them when it cannot decrypt."""
    row = waiting_trade(tid, receiver, SHOP)
    for field in ("name", "mobile", "address"):
        text = row["receiver_" + field]
        if protect:
            text = protect(text)
        row["receiver_" + field] = row["encrypt_receiver_" + field] = text
    return row


def nth_link(screen, panel, index):
    """The centre of the task panel's link number `index`, top to bottom."""
    area = panel
    for _ in range(index + 1):
        point = daxdriver.wait_until(lambda: screen.first_link(area), what="a task panel link")
        area = (panel[0], point[1] + 12, panel[2], panel[1] + panel[3] - point[1] - 12)
    return point


def red_pixels(screen, rect):
    """How many pixels of a rectangle are drawn in plain red."""
    data = screen.pixels(rect)
    return sum(1 for i in range(0, len(data), 4)
               if data[i + 2] > 200 and data[i + 1] < 60 and data[i] < 60)


def reach_builder(program, receivers=2, printer=PRINTER):
    """From the main window to the sheet builder: the grouped list's trades
    (one heading per receiver) ticked, 传统面单打印, a template added and
    completed in the manager the chooser runs (`printer` typed into its
    printer item), then the start number and 确定. Returns the builder."""
    program.wait_main_window()
    screen = program.display
    parts = program.main_window_parts()

    grid = open_waiting_list(program, parts)
    daxdriver.wait_until(lambda: len(heading_rows(screen, grid)) == receivers, timeout=60,
                         what="%d receiver headings" % receivers)
    program.click_accessible(program.wait_accessible("全选", role="push button"))
    panel = widen_task_panel(program, parts, 180)
    screen.click(*nth_link(screen, panel, TRADITIONAL_LINK))

    # No exchange template: the chooser runs the manager first.
    manager = screen.wait_window(MANAGER)
    program.wait_accessible("快递单模板:")
    new_button = daxdriver.wait_until(
        lambda: next((node for node in program.accessibles(role="push button")
                      if "添加快递单模板" in (node.description or "")), None),
        what="the new-template button")
    program.click_accessible(new_button)
    program.wait_accessible(role="text")
    screen.focus(manager)
    screen.key("Return")

    # The grid right of the list: its first category is the caption,
    # red while the template lacks a printer.
    mx, my, mw, mh = screen.geometry(manager)
    inside = [e for e in (program.extents(node)
                          for node in program.accessibles(role="panel"))
              if mx + mw // 3 <= e[0] and e[0] + e[2] <= mx + mw
              and my <= e[1] and e[1] + e[3] <= my + mh and e[3] > 300]
    grid = min(inside, key=lambda r: r[3])
    rows = daxdriver.wait_until(
        lambda: grid_rows(screen, grid[0] + grid[2] // 2, grid[1], grid[1] + 420),
        what="the grid's rows")
    categories = [i for i, (kind, _) in enumerate(rows) if kind == "category"]
    caption = (grid[0], rows[categories[0]][1] - 6, grid[2], 12)
    daxdriver.wait_until(lambda: red_pixels(screen, caption) > 20,
                         what="the incomplete template's red caption")

    # 纸张尺寸, 宽, 高, 背景图片, 打印背景图片, then 打印机: typed in.
    printer_y = rows[categories[0] + 6][1]
    screen.click(grid[0] + grid[2] * 2 // 3, printer_y)
    screen.click(grid[0] + grid[2] * 2 // 3, printer_y)
    screen.type(printer)
    screen.key("Return")
    daxdriver.wait_until(lambda: red_pixels(screen, caption) == 0,
                         what="the completed template's caption")

    screen.request_close(manager)
    screen.wait_window_gone(MANAGER)
    screen.wait_window(CHOOSER)
    dialog = program.wait_accessible(CHOOSER)
    program.click_accessible(program.wait_accessible(role="text", root=dialog))
    screen.type(START_NUMBER)
    program.click_accessible(program.wait_accessible("确定", role="push button",
                                                     root=dialog))
    screen.wait_window_gone(CHOOSER)
    return screen.wait_window(BUILDER)


def press_start(program):
    """The builder's "下一步" button (its countdown in the label)."""
    start = daxdriver.wait_until(
        lambda: next((node for node in program.accessibles(role="push button")
                      if node.name.startswith("下一步")), None),
        what="the builder's start button")
    program.click_accessible(start)


class ExchangeSheets(unittest.TestCase):
    def test_a_template_added_from_the_chooser_is_offered_and_a_build_without_login_fails(self):
        with daxdriver.Program(trades=[masked("2001", "张三"), masked("2002", "李四")]) as program:
            screen = program.display
            builder = reach_builder(program)
            press_start(program)
            # No shop is logged in, so no masked receiver can be read in plain:
            # the build ends with its failure report (red) and "关闭".
            close = program.wait_accessible("关闭", role="push button", timeout=60)
            bx, by, bw, bh = screen.geometry(builder)
            self.assertGreater(red_pixels(screen, (bx, by, bw, 80)), 50, "a red failure report")
            program.click_accessible(close)
            screen.wait_window_gone(BUILDER)
            # Without a sheet the chain ends: no print window follows.
            time.sleep(2)
            self.assertIsNone(screen.find_window(PRINT))
            self.assertIsNone(program.process.poll())

    def test_a_logged_in_shop_gets_a_sheet_for_every_receiver_however_it_is_kept(self):
        codes = {"TOP-code-first": (SHOP, "77", "token-1")}

        def protect(text):
            return daxdriver.protected_value(text, SHOP_SECRET, CHAIN_VALUE)

        trades = [masked("3001", "张三"), masked("3002", "李四"),
                  kept("3003", "王五", protect), kept("3004", "赵六"), kept("3005", "孙七")]
        for row in trades:
            row["order.seller_nick"] = SHOP  # the list shows the ticked shop's sub-orders
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes, oaid=True,
                                 shop_secret=SHOP_SECRET) as relay:
            ini = daxdriver.relay_ini(relay, APP)
            ini["protectedfield"] = {"iv": CHAIN_VALUE}
            with daxdriver.Program(ini=ini, trades=trades) as program:
                program.wait_main_window()
                screen = program.display
                daxdriver.log_in_with_code(program, "TOP-code-first", SHOP)
                reach_builder(program, receivers=len(trades))
                press_start(program)
                # Built: every package got its sheet, so the builder closes by
                # itself and the print window takes them.
                screen.wait_window_gone(BUILDER, timeout=60)
                self.assertEqual(sum(1 for method, _ in relay.calls() if method == OAID_DECRYPT), 2,
                                 "only the masked receivers are decrypted by their OAID")
                # The template's printer does not exist, so the print asks
                # whether to choose another; the seller declines and closes.
                screen.wait_window(PRINT)
                program.wait_accessible(PRINTER_FAILED, timeout=60)
                program.click_accessible(program.wait_accessible("No", role="push button"))
                daxdriver.wait_until(lambda: not program.accessible(PRINTER_FAILED),
                                     what="the printer question answered")
                # Nor the system's default printer.
                program.wait_accessible(DEFAULT_PRINTER, timeout=60)
                program.click_accessible(program.wait_accessible("No", role="push button"))
                daxdriver.wait_until(lambda: not program.accessible(DEFAULT_PRINTER),
                                     what="the default-printer question answered")
                program.click_accessible(program.wait_accessible("关闭", role="push button"))
                screen.wait_window_gone(PRINT)
                self.assertIsNone(program.process.poll())

    def test_sheets_given_the_queue_print_there_with_their_numbers_and_receivers(self):
        codes = {"TOP-code-first": (SHOP, "77", "token-1")}
        trades = [kept("4001", "王五"), kept("4002", "赵六 O'Neil")]
        for row in trades:
            row["order.seller_nick"] = SHOP
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes) as relay:
            program = daxdriver.Program(ini=daxdriver.relay_ini(relay, APP), trades=trades)
            # The template about to be made (the first: id 1) prints the
            # sheet's number as a barcode and its receiver as a QR code.
            write_template_elements(program, "exchange_printtemplate_1",
                                    barcode_item(1, "waybill_code", "运单号"),
                                    qr_item(2, "receiver_name", "收件人", 4000))
            with program:
                program.wait_main_window()
                screen = program.display
                daxdriver.log_in_with_code(program, "TOP-code-first", SHOP)
                before = written_pdfs()
                reach_builder(program, receivers=len(trades), printer=QUEUE)
                press_start(program)
                screen.wait_window_gone(BUILDER, timeout=60)
                # The print window takes the sheets and closes by itself once
                # they are printed (maybe between two looks at the screen):
                # the queue's output shows the print, whole once no job is left.
                new = daxdriver.wait_until(
                    lambda: (not queued_jobs() and written_pdfs() - before) or None,
                    timeout=60, what="the sheets' PDF")
                screen.wait_window_gone(PRINT, timeout=60)
                read = [read_codes(pdf) for pdf in sorted(new)]
                barcodes = "".join(found["CODE-128"] for found in read)
                receivers = "".join(found["QR-Code"] for found in read)
                self.assertTrue(holds_exactly(barcodes, [START_NUMBER, "SF0100"]), read)
                self.assertTrue(holds_exactly(receivers, ["王五", "赵六 O'Neil"]), read)
                self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
