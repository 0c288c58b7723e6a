"""Reads the files dax_write_readback_csv writes with Python's csv module
(tab-delimited, on the text decoded from UTF-16) and checks every cell:
Chinese intact, quotes and line breaks kept inside cells, long ids whole."""

import csv
import io
import subprocess
import sys
import tempfile
import unittest

WRITER = sys.argv.pop(1) if len(sys.argv) > 1 else None


def read_cells(path):
    with open(path, "rb") as data:
        raw = data.read()
    assert raw[:2] == b"\xff\xfe", "the UTF-16LE mark"
    text = raw.decode("utf-16")
    return list(csv.reader(io.StringIO(text, newline=""), delimiter="\t"))


class ReadBack(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        subprocess.run([WRITER, cls.folder.name], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_order_lines_keep_every_cell(self):
        rows = read_cells(f"{self.folder.name}/lines.csv")
        # Every cell is followed by TAB: each line ends with an empty field.
        self.assertEqual(rows[0], ["子订单", "标题", "副标题", "数量", "买家", "属性", ""])
        self.assertEqual(len(rows), 2)
        self.assertEqual(rows[1], [
            "4000000000000000001\t",  # the TAB keeps the digits text
            '15"屏\t笔记本\r\n第二行 \U0001F600',
            "2",
            "张三,李四;王五",
            "红",  # the attributes' own quotes group a value
            "XL",
            "",
        ])

    def test_summary_keeps_quotes_and_columns(self):
        rows = read_cells(f"{self.folder.name}/summary.csv")
        self.assertEqual(rows, [
            ["分类标题", "分类关键词", "商品件数", "单价", "订单数量", "销售额", "优惠额",
             "手工调整金额", ""],
            ['15"屏 笔记本', "600000000001", "3", "12.50", "2", "37.50", "0.00", "-1.00", ""],
            ["总计", "", "3", "", "2", "37.50", "0.00", "-1.00", ""],
        ])

    def test_gift_export_keeps_every_cell(self):
        rows = read_cells(f"{self.folder.name}/gift.csv")
        self.assertEqual(rows, [
            ["express", "goods", "price", "seller_nick", "buyer_nick", "tid", "city", "address",
             "district", "province", "town", "mobile", "phone", "name", "cp_code", "waybill_code",
             "created", "consign_time", ""],
            ["快递", "商品", "价格", "店铺", "买家", "订单号", "市", "地址", "区", "省份", "街道",
             "手机", "电话", "收件人", "快递编码", "快递单号", "下单日期", "发货时间", ""],
            ["圆通", '15"屏\t笔记本\r\n第二行 \U0001F600', "12.50", "shop", "张三,李四;王五",
             "3000000000000000001\t", "杭州", '文一西路 "100" 号', "", "浙江省", "",
             "13800000000", "", "李四", "YTO", "8000000000000001\t", "2026-12-01 10:00:00",
             "2026-12-02 11:00:00", ""],
        ])


if __name__ == "__main__":
    unittest.main()
