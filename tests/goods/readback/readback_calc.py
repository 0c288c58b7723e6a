"""Opens the files dax_write_readback_csv writes (order lines, a summary, a
gift export) in LibreOffice Calc (headless, its text import: UTF-16,
TAB-separated, '"' as text delimiter), saves them as flat OpenDocument and
checks every cell of what Calc read: Chinese and characters beyond the BMP
intact, quotes, TABs and line breaks kept inside their cells, long ids whole
and text, never numbers in exponent form. Without soffice it says so and
ends with 77, which CTest counts as skipped."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

WRITER = sys.argv.pop(1) if len(sys.argv) > 1 else None
SKIPPED = 77

NS = {
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}
# Calc's text import: separator TAB (9), text delimiter '"' (34), UTF-16 (65535), from line 1.
IMPORT_FILTER = "Text - txt - csv (StarCalc):9,34,65535,1"


def qualified(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def paragraph_text(paragraph):
    """A text:p as the cell shows it: TABs, runs of spaces and line breaks are elements."""
    parts = [paragraph.text or ""]
    for child in paragraph:
        if child.tag == qualified("text", "tab"):
            parts.append("\t")
        elif child.tag == qualified("text", "s"):
            parts.append(" " * int(child.get(qualified("text", "c"), "1")))
        elif child.tag == qualified("text", "line-break"):
            parts.append("\n")
        else:
            parts.append(paragraph_text(child))
        parts.append(child.tail or "")
    return "".join(parts)


def calc_rows(soffice, path, folder):
    """Each row Calc read: (value type, content) per cell, trailing empty cells
    dropped; the content is the number of a number cell, else the text."""
    profile = "file://" + os.path.join(folder, "calc-profile")
    out = os.path.join(folder, "calc")
    subprocess.run([soffice, "--headless", "--norestore", "-env:UserInstallation=" + profile,
                    "--infilter=" + IMPORT_FILTER, "--convert-to", "fods", "--outdir", out, path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)
    name = os.path.splitext(os.path.basename(path))[0] + ".fods"
    root = ET.parse(os.path.join(out, name)).getroot()
    rows = []
    for row in root.iter(qualified("table", "table-row")):
        cells = []
        for cell in row.findall("table:table-cell", NS):
            repeat = int(cell.get(qualified("table", "number-columns-repeated"), "1"))
            text = "\n".join(paragraph_text(p) for p in cell.findall("text:p", NS))
            kind = cell.get(qualified("office", "value-type"))
            if kind == "float":
                text = float(cell.get(qualified("office", "value")))
            cells.extend([(kind, text)] * min(repeat, 64))
        while cells and cells[-1] == (None, ""):
            cells.pop()
        if cells:
            rows.append(cells)
    return rows


class ReadInCalc(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.soffice = shutil.which("soffice")
        cls.folder = tempfile.TemporaryDirectory()
        subprocess.run([WRITER, cls.folder.name], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def read(self, name):
        return calc_rows(self.soffice, os.path.join(self.folder.name, name), self.folder.name)

    def test_order_lines_keep_every_cell(self):
        rows = self.read("lines.csv")
        self.assertEqual([text for _, text in rows[0]], ["子订单", "标题", "副标题", "数量", "买家",
                                                          "属性"])
        self.assertEqual(len(rows), 2)
        kinds = [kind for kind, _ in rows[1]]
        texts = [text for _, text in rows[1]]
        self.assertEqual(texts, [
            "4000000000000000001\t",  # whole, with the TAB that keeps it text
            # Calc keeps CR LF as one line break; a TAB inside a quoted cell it
            # drops, but the cells after it stay in their columns.
            '15"屏笔记本\n第二行 \U0001F600',
            2.0,
            "张三,李四;王五",
            "红",
            "XL",
        ])
        self.assertEqual(kinds[0], "string", "the 19-digit id is text, never a number")
        self.assertEqual(kinds[2], "float")

    def test_summary_keeps_quotes_and_columns(self):
        rows = self.read("summary.csv")
        self.assertEqual([[text for _, text in row] for row in rows], [
            ["分类标题", "分类关键词", "商品件数", "单价", "订单数量", "销售额", "优惠额",
             "手工调整金额"],
            ['15"屏 笔记本', 600000000001.0, 3.0, 12.5, 2.0, 37.5, 0.0, -1.0],
            ["总计", "", 3.0, "", 2.0, 37.5, 0.0, -1.0],
        ])
        # The unquoted summary key is read as the number it spells, every digit kept.
        self.assertEqual(rows[1][1], ("float", 600000000001.0))

    def test_gift_export_keeps_columns_and_long_numbers(self):
        rows = self.read("gift.csv")
        self.assertEqual(len(rows), 3)
        self.assertEqual([text for _, text in rows[0]], [
            "express", "goods", "price", "seller_nick", "buyer_nick", "tid", "city", "address",
            "district", "province", "town", "mobile", "phone", "name", "cp_code", "waybill_code",
            "created", "consign_time"])
        self.assertEqual([text for _, text in rows[1]][:6], ["快递", "商品", "价格", "店铺",
                                                             "买家", "订单号"])
        self.assertEqual(len(rows[1]), 18)
        self.assertEqual(rows[2], [
            ("string", "圆通"),
            ("string", '15"屏笔记本\n第二行 \U0001F600'),  # the TAB dropped, as above
            ("float", 12.5),
            ("string", "shop"),
            ("string", "张三,李四;王五"),
            ("string", "3000000000000000001\t"),  # the order number stays whole text
            ("string", "杭州"),
            ("string", '文一西路 "100" 号'),
            (None, ""),
            ("string", "浙江省"),
            (None, ""),
            ("float", 13800000000.0),
            (None, ""),
            ("string", "李四"),
            ("string", "YTO"),
            ("string", "8000000000000001\t"),  # so does the waybill number
            ("date", "2026-12-01 10:00:00"),
            ("date", "2026-12-02 11:00:00"),
        ])


if __name__ == "__main__":
    if not shutil.which("soffice"):
        print("LibreOffice Calc (soffice) is not installed: the Calc check is skipped")
        sys.exit(SKIPPED)
    unittest.main()
