"""Each workspace button switches the workspace: what the window shows and the
status bar's text change with every click."""

import unittest

import daxdriver


class WorkspaceButtons(unittest.TestCase):
    def test_each_button_switches_the_workspace(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            parts = program.main_window_parts()
            screen = program.display
            buttons = screen.content_spans(parts["workspace_bar"])
            self.assertEqual(len(buttons), 3, "订单管理, 面单生成, 包裹管理")
            bar_y = parts["workspace_bar"][1] + parts["workspace_bar"][3] // 2
            x, y, w, h = parts["status_bar"]
            status_text = (x, y, w // 3, h)

            def look():
                return screen.pixels(parts["workspace"]), screen.pixels(status_text)

            statuses = [look()[1]]
            # 订单管理 is shown at the start: 面单生成, 包裹管理, then back.
            for index in (1, 2, 0):
                before = look()
                left, right = buttons[index]
                screen.click((left + right) // 2, bar_y)
                daxdriver.wait_until(
                    lambda: all(now != then for now, then in zip(look(), before)),
                    what=f"workspace button {index + 1} to switch the workspace")
                statuses.append(look()[1])
            self.assertEqual(len(set(statuses[:3])), 3, "each workspace names itself")
            self.assertEqual(statuses[3], statuses[0])


if __name__ == "__main__":
    unittest.main()
