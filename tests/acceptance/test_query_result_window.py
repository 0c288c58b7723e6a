"""The database dialog's result window opens beside the dialog, not over it,
and while the dialog stays open it scrolls with the keyboard and closes with
its close box like any window; a message box open at a termination request
does not keep the program from ending."""

import signal
import unittest

import daxdriver

SETTINGS = 2
ROWS = ("select x from (with recursive n(x) as (select 1 union all select x + 1 from n "
        "where x < 729) select x from n)")


def overlap(a, b):
    width = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
    height = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    return max(0, width) * max(0, height)


class QueryResultWindow(unittest.TestCase):
    def test_result_window_beside_the_dialog_scrolls_and_closes(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.use_tool(program, SETTINGS, "数据库SQL操作")
            dialog = screen.wait_window("数据库操作")
            inside = lambda node: overlap(program.extents(node), screen.geometry(dialog)) > 0
            edit = daxdriver.wait_until(
                lambda: next((n for n in program.accessibles(role="text") if inside(n)), None),
                what="the statement field")
            screen.focus(dialog)
            program.click_accessible(edit)
            screen.type(ROWS)
            program.click_accessible(program.wait_accessible("执行", role="push button"))

            result = screen.wait_window("WebFrame")
            box = screen.geometry(result)
            # The page has laid out once its text is drawn.
            daxdriver.wait_until(lambda: len(set(screen.pixels(box))) > 1, what="page drawn")
            # Beside the dialog where the screen has room; else the dialog's
            # button stays in sight.
            run = program.extents(program.accessible("执行", role="push button"))
            self.assertEqual(overlap(box, run), 0)
            dialog_box = screen.geometry(dialog)
            self.assertLessEqual(overlap(box, dialog_box), dialog_box[2] * dialog_box[3] // 2)

            before = screen.pixels(box)
            screen.click(box[0] + box[2] // 2, box[1] + box[3] // 2)
            screen.key("End")
            daxdriver.wait_until(lambda: screen.pixels(box) != before, what="page scrolled")

            screen.request_close(result)
            screen.wait_window_gone("WebFrame")
            self.assertIsNotNone(screen.find_window("数据库操作"))

    def test_sigterm_with_a_message_box_open_exits_with_zero(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            daxdriver.use_tool(program, SETTINGS, "账号信息")
            program.wait_accessible("请登录账号")

            program.process.send_signal(signal.SIGTERM)
            self.assertEqual(program.wait_exit(), 0)
            self.assertIn("orvanesoft close log", program.read("daxclient.log"))


if __name__ == "__main__":
    unittest.main()
