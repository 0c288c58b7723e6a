"""At the debug level every platform reply and statement goes to the log: a
shop logs in, two trades are downloaded and a setting is changed, and none
of the trades' receiver data (name, mobile, address) nor the shop's token
stands in any log file the program wrote."""

import os
import re
import unittest

import daxdriver

APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"
TOKEN = "token-lg-1"
# The receiver of every trade the relay holds.
RECEIVER = ["收件人", "13800000000", "文三路1号"]
ROW_HEIGHT = 22  # the settings grid's rows: the category, then one per setting


def encodings(datum):
    """The datum as the log may hold it: UTF-8, or code page 936."""
    return {datum.encode("utf-8"), datum.encode("gbk")}


class BuyerDataNotLogged(unittest.TestCase):
    def test_no_receiver_datum_in_any_log_at_the_debug_level(self):
        codes = {"TOP-code-log": (SHOP, "77", TOKEN)}
        ini = {"log": {"level": "700"}}
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes,
                                 trades=(SHOP, ["3101", "3102"])) as relay:
            ini.update(daxdriver.relay_ini(relay, APP))
            with daxdriver.Program(ini=ini) as program:
                program.wait_main_window()
                screen = program.display

                daxdriver.log_in_with_code(program, "TOP-code-log", SHOP)

                daxdriver.download_given_trades(program, SHOP, "3101,3102")
                fetched = []

                def asked():
                    fetched.extend(tid for method, tid in relay.calls()
                                   if method == "taobao.trade.fullinfo.get")
                    return sorted(fetched)

                daxdriver.wait_until(lambda: asked() == ["3101", "3102"], timeout=60,
                                     what="both trades fetched")
                screen.wait_window_gone("下载指定订单信息", timeout=60)

                # A setting changed: the log level, one up to "信息日志".
                daxdriver.use_tool(program, 2)
                settings = screen.wait_window("系统配置窗口")
                x, y, _, _ = screen.geometry(settings)
                cell = (x + 170, y + ROW_HEIGHT, 440, ROW_HEIGHT)
                plain_cell = screen.pixels(cell)
                screen.focus(settings)
                screen.click(x + 300, y + ROW_HEIGHT + ROW_HEIGHT // 2)
                daxdriver.wait_until(lambda: screen.pixels(cell) != plain_cell,
                                     what="the log level's editor")
                screen.key("Up", "Return")
                daxdriver.wait_until(
                    lambda: re.search(r"^level=600$", program.read("daxClient.ini"), re.M),
                    timeout=60, what="level=600 in daxClient.ini")
                screen.focus(settings)
                daxdriver.wait_until(lambda: screen.key("Escape") or
                                     screen.find_window("系统配置窗口") is None,
                                     what="Escape to close the settings", interval=0.5)

                logs = []
                for folder, _, names in os.walk(program.path("")):
                    logs += [os.path.join(folder, name) for name in names
                             if ".log" in name or name.endswith(".dmp")]
                self.assertIn(program.path("daxclient.log"), logs)
                with open(program.path("daxclient.log"), "rb") as log:
                    self.assertIn(b"3101", log.read(), "the replies were logged")
                for path in logs:
                    with open(path, "rb") as log:
                        text = log.read()
                    for datum in RECEIVER + [TOKEN]:
                        for encoded in encodings(datum):
                            self.assertNotIn(encoded, text,
                                             "%s in %s" % (datum, os.path.basename(path)))


if __name__ == "__main__":
    unittest.main()
