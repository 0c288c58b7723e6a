"""The keyboard reaches what the mouse does: Enter presses the about box's
button, F10 opens the main window's menu row."""

import unittest

import daxdriver

HELP = 3


class Keyboard(unittest.TestCase):
    def test_enter_closes_the_about_box(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.use_tool(program, HELP, "关于")
            about = screen.wait_window("关于 DaxClient")
            program.wait_accessible("OK", role="push button", root=program.application())
            screen.focus(about)
            screen.key("Return")
            screen.wait_window_gone("关于 DaxClient")

    def test_f10_opens_the_menu_row(self):
        with daxdriver.Program() as program:
            window = program.wait_main_window()
            screen = program.display
            self.assertEqual(program.accessibles(role="menu item"), [])
            screen.focus(window)
            screen.key("F10")
            program.wait_accessible(role="menu item")
            screen.key("Escape")
            daxdriver.wait_until(lambda: not program.accessibles(role="menu item"),
                                 what="the menu closed")


if __name__ == "__main__":
    unittest.main()
