"""The trade workspace's "订单管理实用工具" menu opens the order and waybill
file consignment: the file typed into its box fills the column choices, and
without a shop to choose "开始" says so and sends nothing. A file named in
Chinese, with spaces and an apostrophe, is read the same, as a CSV file and
as a spreadsheet, with LANG unset as with a UTF-8 locale. With a shop logged
in, "开始" ships the file's order at the loopback platform, and its
sub-orders then hold the waybill and the company sent, as the lists and the
detail view read them."""

import datetime
import io
import subprocess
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
APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"
NOW = datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")
SEND = "alibaba.ascp.logistics.offline.send"


def open_import(program, name):
    """"导入快递单发货+订单号" of the menu bar's first menu, the file typed
    into its box and its titles preselected in the two column choices."""
    screen = program.display
    bar = program.main_window_parts()["menu_bar"]
    menus = screen.tool_items(bar)
    # The trade workspace's menu is the first of the bar.
    screen.click(menus[0]["x"], bar[1] + bar[3] // 2)
    program.click_accessible(program.wait_accessible("导入快递单发货+订单号", role="menu item"))
    dialog = screen.wait_window(TITLE)
    screen.focus(dialog)
    box = program.wait_accessible(role="text", root=program.application())
    daxdriver.type_into(program, box, program.path(name))
    daxdriver.wait_choice(program, "订单号")
    daxdriver.wait_choice(program, "快递单号")
    return dialog


def stored_sub_orders(program):
    """(trade, sub-order, status, waybill, company code, company) of each
    stored sub-order."""
    out = subprocess.run([daxdriver.tool("dax_stored_sub_orders"), program.folder], check=True,
                         capture_output=True, text=True).stdout
    return [tuple(line.split("\t")) for line in out.splitlines()]


class OrderFileConsignment(unittest.TestCase):
    def test_menu_opens_the_dialog_which_reads_the_file_and_checks_the_shop(self):
        self.read_file("orders.csv")

    def test_a_chinese_file_name_is_read_with_or_without_a_locale(self):
        for lang in (None, "C.UTF-8"):
            for name, content in (("导入 卖家's 快递单.csv", CSV), ("导入 卖家's 快递单.xlsx", XLSX)):
                with self.subTest(lang=lang, name=name):
                    self.read_file(name, lang, content)

    def test_the_shipped_sub_orders_hold_the_waybill_sent(self):
        codes = {"TOP-code-first": (SHOP, "77", "token-1")}
        trades = [{"tid": "1001", "orders": 2, "seller_nick": SHOP, "order.seller_nick": SHOP,
                   "created": NOW, "pay_time": NOW}]
        name = "导入 卖家's 快递单.csv"
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes,
                                 trades=(SHOP, ["1001"])) as relay, \
                daxdriver.Program(ini=daxdriver.relay_ini(relay, APP), files={name: CSV},
                                  trades=trades) as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.log_in_with_code(program, "TOP-code-first", SHOP)
            open_import(program, name)
            # The logged-in shop and the first company are chosen.
            daxdriver.wait_choice(program, SHOP)
            daxdriver.wait_choice(program, "EMS标准快递")
            program.click_accessible(program.wait_accessible("开始", role="push button"))
            calls = []

            def sent():
                calls.extend(relay.calls())
                return [tid for method, tid in calls if method == SEND]

            daxdriver.wait_until(lambda: sent() == ["1001"], timeout=60, what="the order sent")
            # Both sub-orders shipped under the waybill and company sent
            # (named by its code while the platform's company list is not stored).
            shipped = [("1001", oid, "WAIT_BUYER_CONFIRM_GOODS", "YT1", "EMS", "EMS")
                       for oid in ("1001-1", "1001-2")]
            daxdriver.wait_until(lambda: stored_sub_orders(program) == shipped, timeout=60,
                                 what="the sub-orders stored as shipped with their waybill")
            self.assertIsNone(program.process.poll())

    def read_file(self, name, lang="C.UTF-8", content=CSV):
        with daxdriver.Program(files={name: content}, lang=lang) as program:
            program.wait_main_window()
            screen = program.display
            open_import(program, name)
            program.click_accessible(program.wait_accessible("开始", role="push button"))
            node = program.application()
            program.wait_accessible("请选择发货订单的店铺", root=node)
            program.click_accessible(program.wait_accessible("OK", role="push button", root=node))
            screen.request_close(screen.wait_window(TITLE))
            screen.wait_window_gone(TITLE)
            self.assertIsNone(screen.find_window("导入订单号+快递单号发货"))


if __name__ == "__main__":
    unittest.main()
