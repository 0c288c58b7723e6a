"""Every enabled command of the main window's tool bar and menu bar that opens
a window opens it, and the window closes with Escape and with its own button
(the close box where it has none). Without shops the menu bar offers only
"短标题管理" (in 面单生成); the page and log commands open the browser or the
desktop's viewer, not a window of the program."""

import unittest

import daxdriver

# The tool bar of the trade workspace: 添加授权账号/注销, 下载订单, 配置选项, 帮助.
ACCOUNTS, DOWNLOAD, SETTINGS, HELP = range(4)

# (tool, item of its drop-down menu or None for the tool itself, the window's
# title, a text it shows, the button that closes it or None for the close box,
# whether Escape closes it)
COMMANDS = [
    # The code login ends only through its buttons, never by Escape.
    (ACCOUNTS, None, "授权码方式登录", "第一步：获取授权码", None, False),
    (ACCOUNTS, "添加授权账号", "授权码方式登录", "第三步：开始", None, False),
    (ACCOUNTS, "取消授权账号", "授权账号管理", "删除店铺", None, True),
    (ACCOUNTS, "批量导入授权码", "选择导入文件", "Open", "Cancel", True),
    (SETTINGS, None, "系统配置窗口", "同步平台标准电子面单模板", None, True),
    (SETTINGS, "配置选项", "系统配置窗口", "同步平台标准电子面单模板", None, True),
    (SETTINGS, "账号信息", "DaxClient", "请登录账号", "OK", True),
    (SETTINGS, "数据库SQL操作", "数据库操作", "执行", None, True),
    (SETTINGS, "通过绑定session添加账号", "输入session绑定账号", None, None, True),
    (HELP, "关于", "关于 DaxClient", None, "OK", True),
]


class MainWindowCommands(unittest.TestCase):
    def test_each_command_opens_its_window_which_closes_with_escape_and_its_button(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            bar = program.main_window_parts()["tool_bar"]
            tools = screen.tool_items(bar)
            self.assertEqual(len(tools), 4)
            bar_y = bar[1] + bar[3] // 2

            def open_window(tool, item, title):
                if item is None:
                    screen.click(tools[tool]["x"], bar_y)
                else:
                    screen.click(tools[tool]["arrow"], bar_y)
                    program.click_accessible(program.wait_accessible(item, role="menu item"))
                return screen.wait_window(title, exact=False)

            def close_what_is_left():
                for window, name in screen.windows():
                    if program.MAIN_TITLE not in name and screen.geometry(window)[2] > 20:
                        screen.request_close(window)

            for tool, item, title, shows, button, escape in COMMANDS:
                with self.subTest(command=item or title):
                    try:
                        self.open_and_close(program, title, shows, button, escape,
                                            lambda: open_window(tool, item, title))
                    except AssertionError:
                        close_what_is_left()
                        raise

    def test_the_goods_window_opens_from_the_waybill_workspaces_menu(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            parts = program.main_window_parts()
            left, right = screen.content_spans(parts["workspace_bar"])[1]  # 面单生成
            screen.click((left + right) // 2, parts["workspace_bar"][1] + parts["workspace_bar"][3] // 2)
            menu = program.main_window_parts()["menu_bar"]
            popup = daxdriver.wait_until(lambda: screen.tool_items(menu), what="the menu bar")[0]
            screen.click(popup["x"], menu[1] + menu[3] // 2)
            program.click_accessible(program.wait_accessible("短标题管理", role="menu item"))
            # A window of its own over the main one; it closes with its close box.
            goods = screen.wait_window("销售宝贝管理窗口")
            program.wait_accessible("等待打单的宝贝", role="push button")
            screen.request_close(goods)
            screen.wait_window_gone("销售宝贝管理窗口")
            self.assertIsNone(program.process.poll())

    def open_and_close(self, program, title, shows, button, escape, reopen):
        screen = program.display
        window = reopen()
        # Message boxes carry no name in the tree: look in the whole program.
        node = program.application()
        if shows:
            program.wait_accessible(shows, root=node)
        if escape:
            screen.focus(window)
            screen.key("Escape")
            screen.wait_window_gone(title, exact=False)
            window = reopen()
        if button:
            program.click_accessible(program.wait_accessible(button, role="push button", root=node))
        else:
            screen.request_close(window)
        screen.wait_window_gone(title, exact=False)


if __name__ == "__main__":
    unittest.main()
