"""Delivery notes on paper. The template manager's "*打印机" item opens the
system print dialog, which lists the suite's CUPS queue "DaxPDF" and GTK's
"Print to File": the queue chosen there becomes the item's value and the
stored template's printer, and so does the file target, as "Print to File".
From the package list, a ticked package's "打印发货单" first opens the
manager (no template yet), where a template gets the queue; the second press
prints the note on the queue, whose PDF (a raster page, no text layer)
holds the package's waybill number as a Code 128 barcode, the template's QR
code and QR codes of the receiver and the goods lines, and the package is
marked note-printed. Switched to "Print to File", the next print asks for the file
and writes the same note into it. No GTK warning or critical is printed on
the way."""

import os
import subprocess
import unittest

import daxdriver
from test_cainiao_printer_choice import grid_rows
from test_delivery_note_templates import MANAGER, SETTINGS, add_template
from test_package_consignment import APP, SHOP
from daxdriver import centre, rows_window, search_button

QUEUE = "DaxPDF"
PRINT_WINDOW = "打印任务栏"
QR_TEXT = "https://shop.example/t?id=1&s='a b'"


def stored_printers(program):
    run = subprocess.run([daxdriver.tool("dax_stored_invoice_templates"), program.folder,
                          "printers"], capture_output=True, text=True)
    return run.stdout.splitlines() if run.returncode == 0 else None


def printer_button(program, grid):
    """Clicks the grid's item rows from the top until one shows a button at
    its right end (the printer item is the first of them)."""
    screen = program.display
    rows = daxdriver.wait_until(
        lambda: grid_rows(screen, grid[0] + grid[2] // 2, grid[1], grid[1] + 400),
        what="the grid's rows")
    for kind, y in rows:
        if kind != "item":
            continue
        screen.click(grid[0] + 60, y)

        def row_button():
            for node in program.accessibles(role="push button"):
                bx, by, bw, bh = program.extents(node)
                if by <= y <= by + bh and bx > grid[0] + grid[2] // 2:
                    return node
            return None

        try:
            return daxdriver.wait_until(row_button, timeout=3, what="a row's button")
        except AssertionError:
            continue
    raise AssertionError("no item of the grid has a button")


def choose_in_print_dialog(program, grid, printer):
    """Opens the print dialog from the printer item's button, picks the
    printer by its name in the list and confirms with its Print button."""
    program.click_accessible(printer_button(program, grid))
    dialog = daxdriver.wait_until(
        lambda: next((node for node in program.accessibles(role="dialog")
                      if program.accessibles(printer, role="table cell", root=node)), None),
        timeout=60, what="the print dialog listing " + printer)
    program.click_accessible(program.wait_accessible(printer, role="table cell", root=dialog))
    program.click_accessible(program.wait_accessible("Print", role="push button", root=dialog))
    daxdriver.wait_until(
        lambda: not any(program.accessibles(printer, role="table cell", root=node)
                        for node in program.accessibles(role="dialog")),
        what="the print dialog closed")
    daxdriver.wait_until(
        lambda: any(node.queryText().getText(0, -1) == printer
                    for node in program.accessibles(role="text")),
        what=printer + " as the item's value")
    daxdriver.wait_until(lambda: stored_printers(program) == [printer],
                         what=printer + " stored as the template's printer")


def new_template(program, manager):
    """Adds a template in the manager; the grid that shows it."""
    add_template(program, manager)
    return new_template_grid(program, manager)


def new_template_grid(program, manager):
    """The manager's grid: the largest panel right of the template list."""
    screen = program.display
    mx, my, mw, mh = screen.geometry(manager)
    inside = [rect for rect in (program.extents(node)
                                for node in program.accessibles(role="panel"))
              if mx + mw // 3 <= rect[0] and rect[0] + rect[2] <= mx + mw
              and my <= rect[1] and rect[3] > 200]
    return max(inside, key=lambda r: r[2] * r[3])


def written_pdfs():
    folder = os.environ["DAX_TEST_PDF_DIR"]
    return {os.path.join(folder, name) for name in os.listdir(folder) if name.endswith(".pdf")}


def queued_jobs():
    return subprocess.run(["lpstat", "-o", QUEUE], capture_output=True, text=True).stdout.strip()


def whole_pdf(path):
    """Whether the file is a complete PDF (its end written)."""
    return os.path.exists(path) and subprocess.run(
        ["pdfinfo", path], capture_output=True).returncode == 0


def read_codes(pdf):
    """{"CODE-128": ..., "QR-Code": ...}: what zbarimg reads of each kind on the
    PDF's rendered pages, each code's text followed by a line break (a text
    may hold line breaks itself). QR texts are taken as the bytes printed."""
    prefix = pdf + ".scan"
    subprocess.run(["pdftoppm", "-r", "300", "-gray", "-png", pdf, prefix], check=True,
                   capture_output=True)
    folder, name = os.path.split(prefix)
    pages = sorted(os.path.join(folder, page) for page in os.listdir(folder)
                   if page.startswith(name + "-") and page.endswith(".png"))
    read = {}
    for kind, only in (("CODE-128", "code128"), ("QR-Code", "qrcode")):
        run = subprocess.run(["zbarimg", "-q", "--raw", "-Sdisable", "-S%s.enable" % only,
                              "-Sqrcode.binary", *pages], capture_output=True)
        read[kind] = run.stdout.decode("utf-8", "replace")
    for page in pages:
        os.remove(page)
    return read


def holds_exactly(read, texts):
    """Whether zbarimg's output for one kind is these texts, in any order."""
    rest = read
    for text in sorted(texts, key=len, reverse=True):
        at = rest.find(text + "\n")
        if at < 0:
            return False
        rest = rest[:at] + rest[at + len(text) + 1:]
    return rest == ""


def element_item(number, kind, field, name, box, font_size=10):
    """A template element; box = (left, right, top, bottom) in hundredths of a mm."""
    return ("<item><name>" + name.replace("&", "&amp;") + "</name><fieldname>" + field
            + "</fieldname><left>%d</left><right>%d</right><top>%d</top><bottom>%d</bottom>"
            % box + "<id>%d</id><fontsize>%d</fontsize><type>%d</type><content></content>"
            "</item>" % (number, font_size, kind))


def barcode_item(number, field, name):
    """A Code 128 element at the page's top with 6-dot modules, wide enough on
    any queue."""
    return element_item(number, 1, field, name, (1000, 20000, 1000, 3000), font_size=13)


def qr_item(number, field, name, top):
    """A QR-code element, 50 mm square, `top` in hundredths of a mm."""
    return element_item(number, 5, field, name, (1000, 6000, top, top + 5000))


def write_template_elements(program, name, *items):
    """Writes SystemTemplates/<name>.xml, the elements a template of that name takes."""
    os.makedirs(program.path("SystemTemplates"), exist_ok=True)
    with open(program.path("SystemTemplates/" + name + ".xml"), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="utf-8"?><elements>' + "".join(items)
                  + "</elements>")


class PaperPrinting(unittest.TestCase):
    def assert_note_of_pk2(self, found):
        """The note's codes: package PK2's waybill, the template's QR text, the
        receiver and the goods line (circled number, title, quantity)."""
        self.assertEqual(found["CODE-128"], "ZT2\n")
        self.assertTrue(holds_exactly(found["QR-Code"], [
            QR_TEXT, "张*", "①手工皂2号 O'Neil， 1， \r\n"]), found)

    def test_the_print_dialogs_queue_and_file_target_become_the_templates_printer(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.use_tool(program, SETTINGS, "发货单模板配置")
            manager = screen.wait_window(MANAGER)
            grid = new_template(program, manager)
            choose_in_print_dialog(program, grid, QUEUE)
            choose_in_print_dialog(program, grid, "Print to File")
            screen.request_close(manager)
            screen.wait_window_gone(MANAGER)

    def test_a_ticked_package_prints_its_note_on_the_queue(self):
        codes = {"TOP-code-first": (SHOP, "77", "token-1")}
        trades = [{"tid": tid, "seller_nick": SHOP} for tid in ("T1", "T2")]
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes,
                                 trades=(SHOP, ["T1", "T2"])) as relay:
            program = daxdriver.Program(ini=daxdriver.relay_ini(relay, APP), trades=trades)
            subprocess.run([daxdriver.tool("dax_store_package_batch"), program.folder, SHOP],
                           check=True, capture_output=True)
            write_template_elements(
                program, "invoice_printtemplate_1", barcode_item(1, "waybill_code", "面单号"),
                qr_item(2, "qrbarcode", QR_TEXT, 4000),
                # The raster page has no text to read: the receiver and the
                # goods lines are printed as codes too.
                qr_item(3, "receiver_name", "收件人", 10000), qr_item(4, "goodslist", "商品", 16000))
            with program:
                program.wait_main_window()
                screen = program.display
                daxdriver.log_in_with_code(program, "TOP-code-first", SHOP)
                bar = program.main_window_parts()["workspace_bar"]
                left, right = screen.content_spans(bar)[2]
                screen.click((left + right) // 2, bar[1] + bar[3] // 2)
                program.click_accessible(program.wait_accessible("显示包裹", role="radio button"))
                screen.click(*centre(search_button(program)))
                print_notes = program.wait_accessible("打印发货单", role="push button")
                rows = rows_window(program, print_notes)
                x, y = rows[0] + 60, rows[1] + 10
                screen.click(x, y)
                screen.click(x, y, button=3)
                program.click_accessible(program.wait_accessible("勾选选择", role="menu item"))

                # No template yet: the manager opens, and the new one gets the queue.
                program.click_accessible(print_notes)
                manager = screen.wait_window(MANAGER)
                choose_in_print_dialog(program, new_template(program, manager), QUEUE)
                screen.request_close(manager)
                screen.wait_window_gone(MANAGER)

                before = written_pdfs()
                program.click_accessible(program.wait_accessible("打印发货单", role="push button"))
                # One note prints in a blink and its print window closes by
                # itself, often between two looks at the screen: the job's
                # PDF is what shows the print. It is complete once the queue
                # holds no job.
                new = daxdriver.wait_until(
                    lambda: (not queued_jobs() and written_pdfs() - before) or None,
                    timeout=60, what="the note's PDF")
                screen.wait_window_gone(PRINT_WINDOW, timeout=60)
                self.assertEqual(len(new), 1)
                # The ticked package is the list's first row, the newest: PK2.
                self.assert_note_of_pk2(read_codes(new.pop()))
                # The package whose waybill the note shows is marked note-printed.
                printed = subprocess.run([daxdriver.tool("dax_note_printed_packages"),
                                          program.folder], capture_output=True, text=True)
                self.assertEqual(printed.stdout.splitlines(), ["ZT2"])

                # The same template on "Print to File": the print asks for the file.
                daxdriver.use_tool(program, SETTINGS, "发货单模板配置")
                manager = screen.wait_window(MANAGER)
                program.wait_accessible("发货单模板:")
                grid = new_template_grid(program, manager)
                choose_in_print_dialog(program, grid, "Print to File")
                screen.request_close(manager)
                screen.wait_window_gone(MANAGER)
                program.click_accessible(program.wait_accessible("打印发货单", role="push button"))
                asked = screen.wait_window("打印到文件", timeout=60)
                target = os.path.join(program.folder, "发货单 O'Neil.pdf")
                screen.focus(asked)
                daxdriver.type_until_held(program, target)
                screen.key("Return")
                # The file is there before it is whole: read once it is.
                daxdriver.wait_until(lambda: whole_pdf(target), timeout=60,
                                     what="the note written into the file")
                screen.wait_window_gone(PRINT_WINDOW, timeout=60)
                self.assert_note_of_pk2(read_codes(target))


if __name__ == "__main__":
    unittest.main()
