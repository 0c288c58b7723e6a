"""The goods window's report: with a shop logged in, "短标题管理" (in 面单生成)
opens the goods window; choosing "全部销售的宝贝" in its tree lists the shop's
items, and a short title typed into the grid is stored in the trade database
at once, as it was typed."""

import subprocess
import unittest

import daxdriver

APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"
# Columns before the short title: row number, tick box, 标题, 货号.
SHORT_TITLE_X = 32 + 18 + 380 + 80 + 40


def goods_orders(folder, *args):
    return subprocess.run([daxdriver.tool("dax_goods_orders"), folder, *args], check=True,
                          capture_output=True, text=True).stdout


class GoodsReport(unittest.TestCase):
    def test_a_typed_short_title_is_stored(self):
        codes = {"TOP-code-first": (SHOP, "77", "token-1")}
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes) as relay:
            program = daxdriver.Program(ini=daxdriver.relay_ini(relay, APP))
            # The sub-orders are in the trade database before the start.
            goods_orders(program.folder, "write", SHOP)
            with program:
                self.use_goods_window(program)

    def use_goods_window(self, program):
        program.wait_main_window()
        screen = program.display
        daxdriver.log_in_with_code(program, "TOP-code-first", SHOP)

        parts = program.main_window_parts()
        left, right = screen.content_spans(parts["workspace_bar"])[1]  # 面单生成
        screen.click((left + right) // 2,
                     parts["workspace_bar"][1] + parts["workspace_bar"][3] // 2)
        menu = program.main_window_parts()["menu_bar"]
        popup = daxdriver.wait_until(lambda: screen.tool_items(menu), what="the menu bar")[0]
        screen.click(popup["x"], menu[1] + menu[3] // 2)
        program.click_accessible(program.wait_accessible("短标题管理", role="menu item"))
        window = screen.wait_window("销售宝贝管理窗口")
        frame = program.wait_accessible("销售宝贝管理窗口", role="frame")

        # The tree's sixth item, by keys: the tree takes the keys after a click.
        tree = self.tree(program, frame)
        screen.focus(window)
        program.click_accessible(tree, dx=20, dy=10)
        screen.key("Home")
        for _ in range(5):
            screen.key("Down")

        # The grid's rows area: the lowest tall panel right of the tree.
        tx, ty, tw, th = program.extents(tree)
        rows = daxdriver.wait_until(lambda: self.rows_area(program, frame, tx + tw),
                                    what="the report's rows")
        cell = (rows[0] + SHORT_TITLE_X, rows[1] + 10)

        def editor():
            screen.click(*cell)
            return program.accessible(role="text", root=frame)

        box = daxdriver.wait_until(editor, timeout=60, what="the short-title editor")
        screen.type("Cup S1")
        screen.key("Return")
        daxdriver.wait_until(lambda: program.accessible(role="text", root=frame) is None,
                             what="the editor closed")
        stored = daxdriver.wait_until(lambda: goods_orders(program.folder, "titles"),
                                      what="a stored short title")
        num_iid, title = stored.strip().split("\t")
        self.assertIn(num_iid, {"1001", "1002", "1004"}, "an item of the logged-in shop")
        self.assertEqual(title, "Cup S1")
        self.assertIsNotNone(box)
        screen.request_close(window)
        screen.wait_window_gone("销售宝贝管理窗口")
        self.assertIsNone(program.process.poll())

    @staticmethod
    def tree(program, frame):
        """The goods tree: the tallest panel of the window's left part."""
        fx, fy, fw, fh = program.extents(frame)

        def found():
            panels = [n for n in program.accessibles(role="panel", root=frame)
                      if program.extents(n)[0] < fx + fw // 3
                      and program.extents(n)[3] > fh // 3]
            return min(panels, key=lambda n: program.extents(n)[2]) if panels else None

        return daxdriver.wait_until(found, what="the goods tree")

    @staticmethod
    def rows_area(program, frame, right_of):
        panels = [program.extents(n) for n in program.accessibles(role="panel", root=frame)]
        rows = [p for p in panels if p[0] >= right_of and p[2] > 500 and p[3] > 200]
        return max(rows, key=lambda p: p[1]) if rows else None


if __name__ == "__main__":
    unittest.main()
