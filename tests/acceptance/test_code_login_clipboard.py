"""The code login's clipboard: "授权不弹框？" copies the authorise address and
"第二步：粘贴授权码" pastes the clipboard into the code field, and the program
runs on after both."""

import unittest

import daxdriver


class CodeLoginClipboard(unittest.TestCase):
    def test_the_copied_address_is_pasted_into_the_code_field(self):
        with daxdriver.Program(ini={
                "app_main": {"appkey": "12345678", "appsecret": "main-secret"},
                "login": {"oauthhost": "http://127.0.0.1:9"}}) as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.use_tool(program, 0)
            screen.wait_window("授权码方式登录")
            login = program.wait_accessible("授权码方式登录")

            # The first step enables the paste; without a browser it shows the
            # address in a notice first.
            program.click_accessible(program.wait_accessible("第一步：获取授权码", root=login))
            notice = screen.wait_window("提示")
            screen.focus(notice)
            screen.key("Escape")
            screen.wait_window_gone("提示")

            program.click_accessible(program.wait_accessible("授权不弹框？", root=login))
            copy = program.wait_accessible("复制授权网址", role="push button",
                                           root=program.application())
            program.click_accessible(copy)
            daxdriver.wait_until(lambda: not program.accessible("复制授权网址", role="push button",
                                                                root=program.application()),
                                 what="the question gone")

            program.click_accessible(program.wait_accessible("第二步：粘贴授权码", root=login))
            code = program.wait_accessible(role="text", root=login)
            daxdriver.wait_until(lambda: "127.0.0.1:9" in code.queryText().getText(0, -1),
                                 what="the address pasted into the code field")
            self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
