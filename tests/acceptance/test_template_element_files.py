"""The designer's element files lie in the program's folder: with the
program in a folder named in Chinese, with a space and an apostrophe, a field
added in the delivery-note designer is saved into the template's element
file, and the designer opened again loads it (saved again unchanged, the
file still holds the field); with LANG unset as with a UTF-8 locale."""

import os
import re
import unittest

import daxdriver
from test_delivery_note_templates import DESIGNER, MANAGER, SETTINGS, add_template, designer_parts

ROW_HEIGHT = 25  # the designer's field table rows


def open_designer(program):
    """The designer of the manager's template: its window, its save button
    and the rows of its field table."""
    program.click_accessible(program.wait_accessible("设置模板打印内容", role="push button"))
    designer = program.display.wait_window(DESIGNER)
    save, canvas, rows = designer_parts(program)
    return designer, save, rows


def saved_fields(program):
    """The field names of the delivery-note element file, or None before it exists."""
    folder = program.path("SystemTemplates")
    files = [f for f in os.listdir(folder) if f.startswith("invoice_printtemplate_")] \
        if os.path.isdir(folder) else []
    if not files:
        return None
    with open(os.path.join(folder, files[0]), encoding="utf-8") as data:
        return re.findall(r"<fieldname>([^<]*)</fieldname>", data.read())


class TemplateElementFiles(unittest.TestCase):
    def test_a_folder_named_in_chinese_keeps_the_designers_fields(self):
        for lang in (None, "C.UTF-8"):
            with self.subTest(lang=lang), \
                    daxdriver.Program(lang=lang, folder_suffix=" 卖家's 程序") as program:
                program.wait_main_window()
                screen = program.display
                daxdriver.use_tool(program, SETTINGS, "发货单模板配置")
                manager = screen.wait_window(MANAGER)
                add_template(program, manager)

                designer, save, rows = open_designer(program)
                # The fourth row, 收货姓名: its "+" puts the field on the page.
                screen.click(rows[0] + 9, rows[1] + ROW_HEIGHT * 3 + ROW_HEIGHT // 2)

                def saved_with_the_field():
                    program.click_accessible(save)
                    fields = saved_fields(program)
                    return fields if fields and "receiver_name" in fields else None

                fields = daxdriver.wait_until(saved_with_the_field, timeout=60, interval=1,
                                              what="the field in the element file")
                screen.request_close(designer)
                screen.wait_window_gone(DESIGNER)

                # Opened again, the designer loads the file: saved unchanged, it keeps the field.
                designer, save, rows = open_designer(program)
                os.remove(os.path.join(program.path("SystemTemplates"),
                                       next(f for f in os.listdir(program.path("SystemTemplates"))
                                            if f.startswith("invoice_printtemplate_"))))
                program.click_accessible(save)
                self.assertEqual(daxdriver.wait_until(lambda: saved_fields(program),
                                                      what="the element file saved again"),
                                 fields)
                screen.request_close(designer)
                screen.wait_window_gone(DESIGNER)
                screen.request_close(manager)
                screen.wait_window_gone(MANAGER)
                self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
