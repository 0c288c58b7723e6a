"""Ending the program the way a desktop does, and the refused second start.
What the program made in its folder is its own user's alone, whatever the
umask it was started with, and so is the log an earlier version left open."""

import fcntl
import os
import unittest

import daxdriver


def lock_is_free(path):
    with open(path, "rb") as lock:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            return False
        fcntl.flock(lock, fcntl.LOCK_UN)
        return True


def modes(folder):
    """The permission bits of everything below the folder, by relative path."""
    found = {}
    for top, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(top, name)
            found[os.path.relpath(path, folder)] = os.lstat(path).st_mode & 0o777
    return found


class CloseAndSecondStart(unittest.TestCase):
    def test_what_the_program_makes_is_its_own_whatever_the_umask(self):
        program = daxdriver.Program(files={"daxclient.log": "an earlier start\n"}, umask=0)
        os.chmod(program.path("daxclient.log"), 0o644)
        with program:
            window = program.wait_main_window()
            program.display.request_close(window)
            self.assertEqual(program.wait_exit(), 0)
            found = modes(program.folder)
            self.assertIn("daxsystem.db", found)
            self.assertIn("SystemTemplates", found)
            # The harness's copy of the executable is the installer's.
            found.pop("DaxClient")
            expected = {path: 0o700 if os.path.isdir(program.path(path)) else 0o600
                        for path in found}
            self.assertEqual(found, expected)

    def test_closing_the_main_window_ends_the_program_and_frees_the_folder(self):
        with daxdriver.Program() as program:
            window = program.wait_main_window()
            self.assertFalse(lock_is_free(program.path("daxclient.lock")))
            program.display.request_close(window)
            self.assertEqual(program.wait_exit(), 0)
            self.assertTrue(lock_is_free(program.path("daxclient.lock")))
            self.assertIn("orvanesoft close log", program.read("daxclient.log"))

    def test_a_second_start_from_the_same_folder_is_refused_with_a_box(self):
        with daxdriver.Program() as first:
            first.wait_main_window()
            second = daxdriver.Program(display=first.display, folder=first.folder)
            second.start()
            try:
                box = first.display.wait_window("DaxClient", exact=True)
                text = second.wait_accessible("你已运行了一个Orvane管理软件")
                self.assertIn("请将程序拷贝到其他目录下运行", text.name)
                first.display.focus(box)
                first.display.key("Return")
                second.wait_exit()
                first.display.wait_window_gone("DaxClient", exact=True)
            finally:
                second.stop()
            # The first one runs on, untouched.
            self.assertIsNone(first.process.poll())
            self.assertIsNotNone(first.display.find_window(daxdriver.Program.MAIN_TITLE))


if __name__ == "__main__":
    unittest.main()
