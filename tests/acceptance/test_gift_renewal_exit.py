"""An account bound earlier is bound again in the background when the trade
list opens; when the vendor's server takes that request and never answers,
the seller's exit through the main window still ends the program at once,
with exit code 0, instead of at the request's time-out."""

import socket
import threading
import time
import unittest

import daxdriver
from test_gift_shipping import APP, AUTH_STRING, PLUGIN, gift_rows, open_trade_list, plugin_bytes


class SilentPeer:
    """A loopback server that accepts every connection, reads what comes and
    never answers; `.url`, `.connections()`."""

    def __init__(self):
        self._listener = socket.socket()
        self._listener.bind(("127.0.0.1", 0))
        self._listener.listen(8)
        self.url = "http://127.0.0.1:%d/dax/rest" % self._listener.getsockname()[1]
        self._held = []
        self._lock = threading.Lock()
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                connection, _ = self._listener.accept()
            except OSError:
                return
            with self._lock:
                self._held.append(connection)

    def connections(self):
        with self._lock:
            return len(self._held)

    def close(self):
        self._listener.close()
        with self._lock:
            for connection in self._held:
                connection.close()


class GiftRenewalExit(unittest.TestCase):
    def test_exit_ends_the_program_while_the_renewal_gets_no_answer(self):
        peer = SilentPeer()
        self.addCleanup(peer.close)
        ini = {"app_main": APP, "endpoints": {"daxfirst": peer.url, "daxsecond": peer.url},
               "gift": {"plugin": PLUGIN}}
        program = daxdriver.Program(ini=ini, files={PLUGIN: plugin_bytes()})
        gift_rows(program, "bind", AUTH_STRING)
        with program:
            window = program.wait_main_window()
            screen = program.display
            open_trade_list(program)
            program.wait_accessible("发货", role="push button")
            daxdriver.wait_until(lambda: peer.connections() > 0, timeout=60,
                                 what="the renewal's request taken by the silent server")
            started = time.monotonic()
            screen.request_close(window)
            self.assertEqual(program.wait_exit(timeout=60), 0)
            took = time.monotonic() - started
            print(f"exit took {took:.2f} s", flush=True)
            # Waiting for the request would take its whole time-out (a minute);
            # a busy machine alone can stretch the exit past a second.
            self.assertLess(took, 15.0, "the exit waited for the unanswered request")


if __name__ == "__main__":
    unittest.main()
