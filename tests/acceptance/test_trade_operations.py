"""The trade workspace's menu "订单管理实用工具" opens the memo and flag
dialogs and the buyer nick import; each closes with its close box. The two
file imports read a file named in Chinese, with spaces and an apostrophe, as
soon as its name is typed: their column choices take its titles, with LANG
unset as with a UTF-8 locale."""

import unittest

import daxdriver

# (menu item, a part of the window's title)
ITEMS = [
    ("导入备注修改", "选择导入的备注文件"),
    ("手工备注修改", "修改订单备注和旗帜"),
    ("历史订单追加备注", "追加历史订单备注和旗帜"),
    ("导入买家旺旺验证订单", "选择导入的买家旺旺+订单号文件"),
]

# (menu item, a part of the window's title, file name, content, titles chosen)
FILE_IMPORTS = [
    ("导入备注修改", "选择导入的备注文件", "导入 卖家's 备注.csv",
     "订单号,备注\r\n1001,好评返现\r\n", ["订单号", "备注"]),
    ("导入买家旺旺验证订单", "选择导入的买家旺旺+订单号文件", "导入 卖家's 旺旺.csv",
     "买家旺旺,订单号\r\n小王,1001\r\n", ["买家旺旺", "订单号"]),
]


def open_menu_item(program, item):
    screen = program.display
    menu = program.main_window_parts()["menu_bar"]
    popup = daxdriver.wait_until(lambda: screen.tool_items(menu), what="the menu bar")[0]
    screen.click(popup["x"], menu[1] + menu[3] // 2)
    program.click_accessible(program.wait_accessible(item, role="menu item"))


class TradeOperations(unittest.TestCase):
    def test_each_menu_item_opens_its_dialog(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            for item, title in ITEMS:
                with self.subTest(item=item):
                    open_menu_item(program, item)
                    window = screen.wait_window(title)
                    screen.request_close(window)
                    screen.wait_window_gone(title)
            self.assertIsNone(program.process.poll())

    def test_the_file_imports_read_a_chinese_name_with_or_without_a_locale(self):
        for lang in (None, "C.UTF-8"):
            files = {name: content for _, _, name, content, _ in FILE_IMPORTS}
            with daxdriver.Program(files=files, lang=lang) as program:
                program.wait_main_window()
                screen = program.display
                for item, title, name, _, titles in FILE_IMPORTS:
                    with self.subTest(lang=lang, item=item):
                        open_menu_item(program, item)
                        window = screen.wait_window(title)
                        screen.focus(window)
                        node = program.application()
                        daxdriver.type_into(program,
                                            program.wait_accessible(role="text", root=node),
                                            program.path(name))
                        for chosen in titles:
                            daxdriver.wait_choice(program, chosen)
                        screen.request_close(window)
                        screen.wait_window_gone(title)
                self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
