"""The trade workspace's "订单管理实用工具" menu opens the order and waybill
file consignment: the file typed into its box fills the column choices, and
without a shop to choose "开始" says so and sends nothing. A file named in
Chinese, with spaces and an apostrophe, is read the same, as a CSV file and
as a spreadsheet, with LANG unset as with a UTF-8 locale."""

import io
import unittest
import zipfile

import daxdriver

CSV = "订单号,快递单号\r\n1001,YT1\r\n"
TITLE = "选择导入的订单+快递单号文件，并匹配导入内容"


def workbook(rows):
    """An .xlsx file of one sheet holding the rows' texts as shared strings."""
    strings = [text for row in rows for text in row]
    main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    package = "http://schemas.openxmlformats.org/package/2006/relationships"
    cells, index = "", 0
    for r, row in enumerate(rows, 1):
        cells += f'<row r="{r}">'
        for c, _ in enumerate(row):
            cells += f'<c r="{"AB"[c]}{r}" t="s"><v>{index}</v></c>'
            index += 1
        cells += "</row>"
    parts = {
        "_rels/.rels": f'<Relationships xmlns="{package}"><Relationship Id="rId1" '
                       f'Type="{rel}/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": f'<workbook xmlns="{main}" xmlns:r="{rel}"><sheets>'
                           f'<sheet name="S1" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels":
            f'<Relationships xmlns="{package}"><Relationship Id="rId1" Type="{rel}/worksheet" '
            f'Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="{rel}/sharedStrings" '
            f'Target="sharedStrings.xml"/></Relationships>',
        "xl/worksheets/sheet1.xml": f'<worksheet xmlns="{main}"><sheetData>{cells}'
                                    f'</sheetData></worksheet>',
        "xl/sharedStrings.xml": f'<sst xmlns="{main}">' +
                                "".join(f"<si><t>{text}</t></si>" for text in strings) + "</sst>",
    }
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in parts.items():
            archive.writestr(name, text)
    return data.getvalue()


XLSX = workbook([["订单号", "快递单号"], ["1001", "YT1"]])


class OrderFileConsignment(unittest.TestCase):
    def test_menu_opens_the_dialog_which_reads_the_file_and_checks_the_shop(self):
        self.read_file("orders.csv")

    def test_a_chinese_file_name_is_read_with_or_without_a_locale(self):
        for lang in (None, "C.UTF-8"):
            for name, content in (("导入 卖家's 快递单.csv", CSV), ("导入 卖家's 快递单.xlsx", XLSX)):
                with self.subTest(lang=lang, name=name):
                    self.read_file(name, lang, content)

    def read_file(self, name, lang="C.UTF-8", content=CSV):
        with daxdriver.Program(files={name: content}, lang=lang) as program:
            program.wait_main_window()
            screen = program.display
            bar = program.main_window_parts()["menu_bar"]
            bar_y = bar[1] + bar[3] // 2
            menus = screen.tool_items(bar)
            self.assertGreaterEqual(len(menus), 1)
            # The trade workspace's menu is the first of the bar.
            screen.click(menus[0]["x"], bar_y)
            program.click_accessible(program.wait_accessible("导入快递单发货+订单号",
                                                             role="menu item"))
            dialog = screen.wait_window(TITLE)
            screen.focus(dialog)
            box = program.wait_accessible(role="text", root=program.application())
            program.click_accessible(box)
            screen.type(program.path(name))
            # The header's titles are preselected in the two column choices.
            daxdriver.wait_choice(program, "订单号")
            daxdriver.wait_choice(program, "快递单号")
            program.click_accessible(program.wait_accessible("开始", role="push button"))
            node = program.application()
            program.wait_accessible("请选择发货订单的店铺", root=node)
            program.click_accessible(program.wait_accessible("OK", role="push button", root=node))
            screen.request_close(screen.wait_window(TITLE))
            screen.wait_window_gone(TITLE)
            self.assertIsNone(screen.find_window("导入订单号+快递单号发货"))


if __name__ == "__main__":
    unittest.main()
