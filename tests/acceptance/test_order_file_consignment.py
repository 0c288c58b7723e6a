"""The trade workspace's "订单管理实用工具" menu opens the order and waybill
file consignment: the file typed into its box fills the column choices, and
without a shop to choose "开始" says so and sends nothing. A file named in
Chinese, with spaces and an apostrophe, is read the same, with LANG unset as
with a UTF-8 locale."""

import unittest

import daxdriver

CSV = "订单号,快递单号\r\n1001,YT1\r\n"
TITLE = "选择导入的订单+快递单号文件，并匹配导入内容"


class OrderFileConsignment(unittest.TestCase):
    def test_menu_opens_the_dialog_which_reads_the_file_and_checks_the_shop(self):
        self.read_file("orders.csv")

    def test_a_chinese_file_name_is_read_with_or_without_a_locale(self):
        for lang in (None, "C.UTF-8"):
            with self.subTest(lang=lang):
                self.read_file("导入 卖家's 快递单.csv", lang)

    def read_file(self, name, lang="C.UTF-8"):
        with daxdriver.Program(files={name: CSV}, lang=lang) as program:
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
            program.wait_accessible("订单号", root=program.application())
            program.wait_accessible("快递单号", root=program.application())
            program.click_accessible(program.wait_accessible("开始", role="push button"))
            node = program.application()
            program.wait_accessible("请选择发货订单的店铺", root=node)
            program.click_accessible(program.wait_accessible("OK", role="push button", root=node))
            screen.request_close(screen.wait_window(TITLE))
            screen.wait_window_gone(TITLE)
            self.assertIsNone(screen.find_window("导入订单号+快递单号发货"))


if __name__ == "__main__":
    unittest.main()
