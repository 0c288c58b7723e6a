"""A refused second start reads no settings: a velmora.ini that nobody can
read to its end (a pipe without writer) does not hold up its message."""

import os
import unittest

import daxdriver


class RefusedStartReadsNoSettings(unittest.TestCase):
    def test_the_refusal_comes_without_reading_velmora_ini(self):
        with daxdriver.Program() as first:
            first.wait_main_window()
            os.mkfifo(first.path("velmora.ini"))
            second = daxdriver.Program(display=first.display, folder=first.folder)
            second.start()
            try:
                box = first.display.wait_window("DaxClient", exact=True)
                first.display.focus(box)
                first.display.key("Return")
                second.wait_exit()
            finally:
                second.stop()


if __name__ == "__main__":
    unittest.main()
