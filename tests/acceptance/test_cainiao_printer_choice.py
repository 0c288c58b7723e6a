"""The e-waybill template manager's "*打印机" item asks the Cainiao print
component (a loopback fake) for its printers: the choice lists them as radio
buttons, and the one chosen becomes the item's value."""

import unittest

import daxdriver

TITLE = "快递单模板管理"
CHOICE = "选择电子面单打印机"
PRINTERS = ["打印机甲", "Printer B"]


def grid_rows(screen, x, top, bottom):
    """The rows a property grid draws down one column of its value side, as
    [("category" or "item", centre y)]: items are white, categories grey and
    taller than the one-pixel lines between items."""
    data = screen.pixels((x, top, 1, bottom - top))
    rows, start, white = [], None, None
    for i in range(bottom - top + 1):
        is_white = i < bottom - top and data[i * 4:i * 4 + 3] == b"\xff\xff\xff"
        if start is not None and is_white != white:
            if white or i - start > 3:
                rows.append(("item" if white else "category", top + (start + i) // 2))
            start = None
        if start is None and i < bottom - top:
            start, white = i, is_white
    return rows


class CaiNiaoPrinterChoice(unittest.TestCase):
    def test_the_printer_item_lists_the_components_printers(self):
        with daxdriver.FakePrintComponent(PRINTERS) as component, \
                daxdriver.Program(ini={"endpoints": {"printcomponent": component.url}}) as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.use_tool(program, 2, "电子面单模板配置")
            dialog = screen.wait_window(TITLE)
            # A new template shows the grid with its items.
            verb = daxdriver.new_express_template(program, dialog)

            # The grid lies right of the template list, above its verbs; the
            # printer item is the first item of its third category.
            verb_x = program.extents(verb)[0]
            grid = max((program.extents(node) for node in program.accessibles(role="panel")
                        if abs(program.extents(node)[0] - verb_x) <= 5
                        and program.extents(node)[3] > 300),
                       key=lambda r: r[1])
            rows = daxdriver.wait_until(
                lambda: grid_rows(screen, grid[0] + grid[2] // 2, grid[1], grid[1] + 400),
                what="the grid's rows")
            categories = [i for i, (kind, _) in enumerate(rows) if kind == "category"]
            printer_y = rows[categories[2] + 1][1]
            screen.click(grid[0] + 60, printer_y)
            # The selected item shows its editor: a text field and a button at
            # the row's right end.

            def row_button():
                for node in program.accessibles(role="push button"):
                    bx, by, bw, bh = program.extents(node)
                    if by <= printer_y <= by + bh and bx > grid[0] + grid[2] // 2:
                        return node
                return None

            chooser = daxdriver.wait_until(row_button, what="the printer item's button")
            program.click_accessible(chooser)

            screen.wait_window(CHOICE, timeout=60)
            for name in PRINTERS:
                program.wait_accessible(name, role="radio button")
            self.assertGreaterEqual(component.requests(), 1)
            program.click_accessible(program.wait_accessible("Printer B", role="radio button"))
            program.click_accessible(program.wait_accessible("确定", role="push button"))
            screen.wait_window_gone(CHOICE)
            daxdriver.wait_until(
                lambda: any(node.queryText().getText(0, -1) == "Printer B"
                            for node in program.accessibles(role="text")),
                what="the chosen printer as the item's value")
            screen.request_close(screen.find_window(TITLE))
            screen.wait_window_gone(TITLE)


if __name__ == "__main__":
    unittest.main()
