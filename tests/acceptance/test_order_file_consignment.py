"""The trade workspace's "订单管理实用工具" menu opens the order and waybill
file consignment: the file typed into its box fills the column choices, and
without a shop to choose "开始" says so and sends nothing."""

import unittest

import daxdriver

CSV = "订单号,快递单号\r\n1001,YT1\r\n"
TITLE = "选择导入的订单+快递单号文件，并匹配导入内容"


class OrderFileConsignment(unittest.TestCase):
    def test_menu_opens_the_dialog_which_reads_the_file_and_checks_the_shop(self):
        with daxdriver.Program(files={"orders.csv": CSV}) as program:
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
            screen.type(program.path("orders.csv"))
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
