"""SIGTERM ends the program through its shut-down even while a modal dialog
holds it, here the database dialog."""

import signal
import unittest

import daxdriver

SETTINGS = 2


class TerminateWithDialogOpen(unittest.TestCase):
    def test_sigterm_with_the_database_dialog_open_exits_with_zero(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            daxdriver.use_tool(program, SETTINGS, "数据库SQL操作")
            program.display.wait_window("数据库操作")

            program.process.send_signal(signal.SIGTERM)
            self.assertEqual(program.wait_exit(), 0)
            self.assertIn("orvanesoft close log", program.read("daxclient.log"))


if __name__ == "__main__":
    unittest.main()
