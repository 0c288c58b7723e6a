"""A code login typed into "授权码方式登录" against the loopback relay adds the
shop to the account list and to the system database. Without a browser, the
first step shows the authorise address to copy. After a restart from the same
folder the stored shop is back in the account list, ticked. "批量导入授权码"
reads the codes of a file named in Chinese, with spaces and an apostrophe, with
LANG unset as with a UTF-8 locale, and adds their shops."""

import subprocess
import unittest

import pyatspi

import daxdriver

APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}


def ticked(program, nick):
    """Whether the account list's tick box beside the nick (the row's cell
    before the nick's) is ticked."""
    cell = program.accessible(nick)
    box = cell.parent.getChildAtIndex(cell.getIndexInParent() - 1)
    return box.getState().contains(pyatspi.STATE_CHECKED)


class CodeLogin(unittest.TestCase):
    def test_a_typed_code_adds_the_shop(self):
        codes = {"TOP-code-first": ("甲店", "77", "token-1")}
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes) as relay, \
                daxdriver.Program(ini={
                    "app_main": APP,
                    "endpoints": {"toprelay": relay.url + "/top/rest",
                                  "topdaxrest": relay.url + "/dax/rest"},
                    "login": {"oauthhost": "http://127.0.0.1:9"}}) as program:
            program.wait_main_window()
            screen = program.display
            bar = program.main_window_parts()["tool_bar"]
            screen.click(screen.tool_items(bar)[0]["x"], bar[1] + bar[3] // 2)
            screen.wait_window("授权码方式登录")
            login = program.wait_accessible("授权码方式登录")

            # No browser on this machine: the address is shown to be copied.
            program.click_accessible(program.wait_accessible("第一步：获取授权码", root=login))
            notice = screen.wait_window("提示")
            field = program.wait_accessible(role="text", root=program.wait_accessible("提示"))
            self.assertIn("127.0.0.1:9", field.queryText().getText(0, -1))
            screen.focus(notice)
            screen.key("Escape")
            screen.wait_window_gone("提示")

            code = program.wait_accessible(role="text", root=login)
            program.click_accessible(code)
            screen.type("TOP-code-first")
            program.click_accessible(program.wait_accessible("第三步：开始", root=login))
            screen.wait_window_gone("授权码方式登录", timeout=60)

            self.assertIn(("taobao.top.auth.token.create", "TOP-code-first"), relay.calls())
            daxdriver.wait_until(lambda: program.accessible("甲店"),
                                 what="甲店 in the account list")
            self.assertEqual(program.stored_shops(), {"甲店": 1})
            self.assertTrue(ticked(program, "甲店"), "a logged-in shop is ticked")

            # Closed and started again: the stored shop is restored, ticked.
            screen.request_close(screen.find_window(daxdriver.Program.MAIN_TITLE))
            program.wait_exit()
            again = daxdriver.Program(display=screen, folder=program.folder)
            again.start()
            try:
                again.wait_main_window()
                daxdriver.wait_until(lambda: again.accessible("甲店"),
                                     what="the restored 甲店 in the account list")
                daxdriver.wait_until(lambda: ticked(again, "甲店"),
                                     what="the restored 甲店 ticked")
            finally:
                again.stop()

    def test_codes_of_a_file_named_in_chinese_add_their_shops_with_or_without_a_locale(self):
        codes = {"TOP-code-first": ("甲店", "77", "token-1")}
        name = "导入 卖家's 授权码.txt"
        for lang in (None, "C.UTF-8"):
            with self.subTest(lang=lang), \
                    daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes) as relay, \
                    daxdriver.Program(ini=daxdriver.relay_ini(relay, APP), lang=lang,
                                      files={name: "TOP-code-first\r\n"}) as program:
                program.wait_main_window()
                screen = program.display
                bar = program.main_window_parts()["tool_bar"]
                screen.click(screen.tool_items(bar)[0]["arrow"], bar[1] + bar[3] // 2)
                program.click_accessible(program.wait_accessible("批量导入授权码",
                                                                 role="menu item"))
                daxdriver.open_in_file_dialog(program, "选择导入文件", program.path(name))
                def stored():
                    try:
                        return program.stored_shops() == {"甲店": 1}
                    except subprocess.CalledProcessError:
                        return False  # the program holds the database while it writes

                daxdriver.wait_until(stored, timeout=60, what="the shop of the file's code stored")
                self.assertIn(("taobao.top.auth.token.create", "TOP-code-first"), relay.calls())
                self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
