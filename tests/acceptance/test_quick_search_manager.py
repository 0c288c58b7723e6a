"""The navigation pane's "配置" opens the quick-search manager, which lists
the pane's quick searches with its arrows and closes with its close box."""

import unittest

import daxdriver


class QuickSearchManager(unittest.TestCase):
    def test_configure_opens_the_quick_search_manager(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            program.click_accessible(program.wait_accessible("已卖出的宝贝", role="push button"))
            program.click_accessible(program.wait_accessible("配置", role="push button"))
            quick = screen.wait_window("修改快捷查询菜单")
            program.wait_accessible("上移", role="push button")
            screen.request_close(quick)
            screen.wait_window_gone("修改快捷查询菜单")
            self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
