"""The trade workspace's left bar reaches the search windows: the "查询" pane
shows its search form, and the custom-query pane's link opens the
custom-query manager, whose list title shows whole and which closes with its
close box. A group of the form opens and closes on a click anywhere on its
caption row."""

import unittest

import daxdriver


class SearchPanes(unittest.TestCase):
    def test_panes_open_the_search_form_and_the_custom_query_manager(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display

            # The "查询" pane holds the search form with its presets and button.
            program.click_accessible(program.wait_accessible("查询", role="push button"))
            program.wait_accessible("今天", role="radio button")
            program.wait_accessible("近1个月", role="radio button")

            # The custom-query pane: its link opens the manager.
            program.click_accessible(program.wait_accessible("自定义查询", role="push button"))
            parts = program.main_window_parts()
            fx, top, fw, height = parts["workspace"]
            point = daxdriver.wait_until(lambda: screen.first_link((fx, top, 260, height)),
                                         what="the link of the custom-query pane")
            screen.click(*point)
            manager = screen.wait_window("高级查询菜单和子条件项管理")
            title = program.wait_accessible("自定义查询快捷菜单:")
            # The list's title is drawn whole, not cut to its first character.
            import pyatspi
            text = title.queryText()
            x, y, w, h = program.extents(title)
            last = text.getCharacterExtents(text.characterCount - 1, pyatspi.DESKTOP_COORDS)
            self.assertGreater(last[2], 0, "the title's last character is drawn")
            self.assertLessEqual(last[0] + last[2], x + w, "the list's title is cut")
            screen.request_close(manager)
            screen.wait_window_gone("高级查询菜单和子条件项管理")

    def test_a_group_opens_and_closes_on_its_whole_caption_row(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            program.click_accessible(program.wait_accessible("查询", role="push button"))
            program.wait_accessible("今天", role="radio button")
            # A group opened at an earlier start is closed first.
            opened = program.accessibles("其他选项 <<", role="toggle button")
            if opened:
                program.click_accessible(opened[0], dy=5)
            row = program.wait_accessible("其他选项 >>", role="toggle button")
            # The middle of the row, right of the caption's text.
            program.click_accessible(row, dy=9)
            row = program.wait_accessible("其他选项 <<", role="toggle button")
            program.wait_accessible("所有收货省份", role="combo box")
            program.click_accessible(row, dy=5)
            program.wait_accessible("其他选项 >>", role="toggle button")
            self.assertFalse(program.accessibles("所有收货省份", role="combo box"))


if __name__ == "__main__":
    unittest.main()
