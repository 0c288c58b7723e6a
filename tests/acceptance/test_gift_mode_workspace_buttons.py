"""In gift-shipping mode (the fake gift plug-in where the program's setting
points) the main window's workspace bar shows 订单管理 alone: the mode hides
面单生成 and 包裹管理 from the start, and the trade list opens with the gift
group."""

import unittest

import daxdriver
from test_gift_shipping import PLUGIN, open_trade_list, plugin_bytes


class GiftModeWorkspaceButtons(unittest.TestCase):
    def test_gift_mode_shows_the_trade_workspace_button_alone(self):
        with daxdriver.Program(ini={"gift": {"plugin": PLUGIN}},
                               files={PLUGIN: plugin_bytes()}) as program:
            program.wait_main_window()
            screen = program.display
            bar = program.main_window_parts()["workspace_bar"]
            self.assertEqual(len(daxdriver.wait_until(lambda: screen.content_spans(bar),
                                                      what="the workspace bar's buttons")), 1)
            open_trade_list(program)
            program.wait_accessible("发货", role="push button")
            self.assertEqual(len(screen.content_spans(bar)), 1)
            self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
