""""下载指定订单号" from the download tool's menu: the seller types trade ids
for a logged-in shop; their details are fetched from the loopback relay and
the output window closes by itself when every trade was stored. An id the
platform does not know keeps the window open until the seller closes it."""

import unittest

import daxdriver

APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"


class DownloadGivenTrades(unittest.TestCase):
    def test_typed_ids_are_downloaded_and_an_unknown_one_keeps_the_log_open(self):
        codes = {"TOP-code-first": (SHOP, "77", "token-1")}
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes,
                                 trades=(SHOP, ["1001", "1002"])) as relay, \
                daxdriver.Program(ini={
                    "app_main": APP,
                    "endpoints": {"toprelay": relay.url + "/top/rest",
                                  "topdaxrest": relay.url + "/dax/rest"},
                    "login": {"oauthhost": "http://127.0.0.1:9"}}) as program:
            program.wait_main_window()
            screen = program.display

            daxdriver.log_in_with_code(program, "TOP-code-first", SHOP)

            def download(text):
                daxdriver.download_given_trades(program, SHOP, text)

            fetched = []

            def asked():
                # The relay reports each call once: keep them all.
                fetched.extend(tid for method, tid in relay.calls()
                               if method == "taobao.trade.fullinfo.get")
                return fetched

            # Two ids with a doubled comma: both fetched, the log closes itself.
            download("1001,,1002")
            daxdriver.wait_until(lambda: asked() == ["1001", "1002"], timeout=60,
                                 what="both trades fetched")
            screen.wait_window_gone("下载指定订单信息", timeout=60)

            # An id the platform does not hold: the log stays open with "关闭".
            download("1002,9999")
            log = screen.wait_window("下载指定订单信息", timeout=60)
            daxdriver.wait_until(lambda: asked()[2:4] == ["1002", "9999"], timeout=60,
                                 what="the second run's calls")
            node = program.wait_accessible("下载指定订单信息")
            program.click_accessible(program.wait_accessible("关闭", role="push button",
                                                             root=node, timeout=60))
            screen.wait_window_gone("下载指定订单信息")
            self.assertIsNotNone(log)


if __name__ == "__main__":
    unittest.main()
