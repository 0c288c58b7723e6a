"""The trade workspace's menu "订单管理实用工具" opens the memo and flag
dialogs and the buyer nick import; each closes with its close box."""

import unittest

import daxdriver

# (menu item, a part of the window's title)
ITEMS = [
    ("导入备注修改", "选择导入的备注文件"),
    ("手工备注修改", "修改订单备注和旗帜"),
    ("历史订单追加备注", "追加历史订单备注和旗帜"),
    ("导入买家旺旺验证订单", "选择导入的买家旺旺+订单号文件"),
]


class TradeOperations(unittest.TestCase):
    def test_each_menu_item_opens_its_dialog(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            menu = program.main_window_parts()["menu_bar"]
            popup = daxdriver.wait_until(lambda: screen.tool_items(menu), what="the menu bar")[0]
            for item, title in ITEMS:
                with self.subTest(item=item):
                    screen.click(popup["x"], menu[1] + menu[3] // 2)
                    program.click_accessible(program.wait_accessible(item, role="menu item"))
                    window = screen.wait_window(title)
                    screen.request_close(window)
                    screen.wait_window_gone(title)
            self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
