""""电子面单模板配置" opens the e-waybill template manager: a template added
there is stored at once (incomplete, separator ","), the manager closes with
its close box and, reopened, shows the stored template without adding one. A
name the seller types into the new entry once the window has the focus is the
name stored."""

import unittest

import daxdriver

SETTINGS = 2  # 添加授权账号, 下载订单, 配置选项, 帮助
TITLE = "快递单模板管理"
REFRESH_VERB = "[刷新当前帐号面单服务商信息]"
NEW_NAME = "我的快递面单模板_"  # the first new name has no number
TYPED_NAME = "O'Neil 圆通"


class ExpressTemplateManager(unittest.TestCase):
    def test_a_new_template_is_stored_and_listed_again(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            bar = program.main_window_parts()["tool_bar"]
            tools = screen.tool_items(bar)
            bar_y = bar[1] + bar[3] // 2

            def open_manager():
                screen.click(tools[SETTINGS]["arrow"], bar_y)
                program.click_accessible(program.wait_accessible("电子面单模板配置",
                                                                 role="menu item"))
                return screen.wait_window(TITLE)

            dialog = open_manager()
            program.wait_accessible("快递面单模板:")
            # No template yet: the grid with its verbs is hidden.
            self.assertEqual(program.accessibles(REFRESH_VERB, role="push button"), [])
            daxdriver.new_express_template(program, dialog)
            daxdriver.wait_until(lambda: program.stored_templates() == [(NEW_NAME, 0, ",")],
                                 what="the new template in the trade database")

            screen.request_close(dialog)
            screen.wait_window_gone(TITLE)
            open_manager()
            # The stored template is shown at once: the grid with its verbs is back.
            program.wait_accessible(REFRESH_VERB, role="push button")
            self.assertEqual(program.stored_templates(), [(NEW_NAME, 0, ",")])
            screen.request_close(screen.find_window(TITLE))
            screen.wait_window_gone(TITLE)

    def test_the_name_typed_into_a_new_entry_is_kept(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.use_tool(program, SETTINGS, "电子面单模板配置")
            dialog = screen.wait_window(TITLE)
            daxdriver.new_express_template(program, dialog, TYPED_NAME)
            daxdriver.wait_until(lambda: program.stored_templates() == [(TYPED_NAME, 0, ",")],
                                 what="the typed name in the trade database")
            screen.request_close(dialog)
            screen.wait_window_gone(TITLE)

if __name__ == "__main__":
    unittest.main()
