"""The automatic refund run agrees every waiting refund of every shop: the
trade workspace's menu "订单管理实用工具" does not offer it ("退款管理"), while
its neighbours are there."""

import unittest

import daxdriver


class RefundRunNotOffered(unittest.TestCase):
    def test_the_menu_has_no_refund_run(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            menu = program.main_window_parts()["menu_bar"]
            popup = daxdriver.wait_until(lambda: screen.tool_items(menu), what="the menu bar")[0]
            screen.click(popup["x"], menu[1] + menu[3] // 2)
            program.wait_accessible("手工备注修改", role="menu item")
            self.assertEqual(program.accessibles("退款管理", role="menu item"), [])
            screen.key("Escape")
            self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
