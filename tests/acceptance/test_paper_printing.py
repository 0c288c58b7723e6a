"""The delivery-note template manager's "*打印机" item opens the system print
dialog, which lists the suite's CUPS queue "DaxPDF" and GTK's "Print to
File": the queue chosen there becomes the item's value and the stored
template's printer, and so does the file target, as "Print to File"; no GTK
warning or critical is printed on the way."""

import subprocess
import unittest

import daxdriver
from test_cainiao_printer_choice import grid_rows
from test_delivery_note_templates import MANAGER, SETTINGS, button_described, stored

QUEUE = "DaxPDF"


class PaperPrinting(unittest.TestCase):
    def printer_button(self, program, grid):
        """Clicks the grid's item rows from the top until one shows a button
        at its right end (the printer item is the first of them)."""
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
        self.fail("no item of the grid has a button")

    def stored_printers(self, program):
        run = subprocess.run([daxdriver.tool("dax_stored_invoice_templates"), program.folder,
                              "printers"], capture_output=True, text=True)
        return run.stdout.splitlines() if run.returncode == 0 else None

    def choose_in_print_dialog(self, program, grid, printer):
        """Opens the print dialog from the printer item's button, picks the
        printer by its name in the list and confirms with its Print button."""
        program.click_accessible(self.printer_button(program, grid))
        dialog = daxdriver.wait_until(
            lambda: next((node for node in program.accessibles(role="dialog")
                          if program.accessibles(printer, role="table cell", root=node)), None),
            timeout=30, what="the print dialog listing " + printer)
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
        daxdriver.wait_until(lambda: self.stored_printers(program) == [printer],
                             what=printer + " stored as the template's printer")

    def test_the_print_dialogs_queue_and_file_target_become_the_templates_printer(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.use_tool(program, SETTINGS, "发货单模板配置")
            manager = screen.wait_window(MANAGER)
            program.wait_accessible("发货单模板:")
            program.click_accessible(button_described(program, "添加发货单模板"))
            program.wait_accessible(role="text")
            screen.focus(manager)
            screen.key("Return")
            daxdriver.wait_until(lambda: stored(program) == [("发货单模板_", 0)],
                                 what="the new template in the trade database")

            # The grid: the largest panel right of the template list.
            mx, my, mw, mh = screen.geometry(manager)
            inside = [rect for rect in (program.extents(node)
                                        for node in program.accessibles(role="panel"))
                      if mx + mw // 3 <= rect[0] and rect[0] + rect[2] <= mx + mw
                      and my <= rect[1] and rect[3] > 200]
            grid = max(inside, key=lambda r: r[2] * r[3])
            self.choose_in_print_dialog(program, grid, QUEUE)
            self.choose_in_print_dialog(program, grid, "Print to File")

            screen.request_close(manager)
            screen.wait_window_gone(MANAGER)


if __name__ == "__main__":
    unittest.main()
