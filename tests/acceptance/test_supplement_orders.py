"""Supplementary orders from the package workspace: the "包裹实用工具" menu's
"批量补单" imports a receiver file (each line parsed by the vendor's parser at
the loopback relay), and "开始补单" asks for the e-waybill template, gets a
waybill for every accepted receiver and stores each as a one-package batch,
then "关闭" goes on to the e-waybill print; the package list's link "手工补单"
asks for the template, takes one typed receiver, stores its package and
prints it. The receiver file, named in Chinese, is read with LANG unset as
with a UTF-8 locale."""

import subprocess
import unittest

import daxdriver

APP = {"appkey": "12345678", "appsecret": "main-secret", "random_num": "main-random"}
SHOP = "甲店"
# A name as a seller gives it: Chinese characters, spaces and an apostrophe.
RECEIVERS_FILE = "补单 卖家's 收件人.txt"
RECEIVERS = ("Zhang San|13800000001||Zhejiang|Hangzhou|Xihu|Road 1\r\n"
             "no phone||||||\r\n"
             "Li Si|13800000002||Zhejiang|Ningbo|Haishu|Road 2\r\n")
TYPED = "Wang Wu|13800000003||Jiangsu|Nanjing|Xuanwu|Road 3"
NO_COMPONENT = "检测到菜鸟云打印程序没有启动"
WAYBILL = "cainiao.waybill.ii.get"


def log_text(program, dialog):
    """The texts of the dialog's text fields (the file path and the run log)."""
    return "\n".join(node.queryText().getText(0, -1)
                     for node in program.accessibles(role="text", root=dialog))


class SupplementOrders(unittest.TestCase):
    def test_imported_and_typed_orders_get_waybills_and_go_to_the_print(self):
        # The receiver file is named in Chinese: read with or without a locale.
        for lang in (None, "C.UTF-8"):
            with self.subTest(lang=lang):
                self.import_and_type(lang)

    def import_and_type(self, lang):
        codes = {"TOP-code-first": (SHOP, "77", "token-1")}
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes,
                                 supplement=True) as relay:
            ini = daxdriver.relay_ini(relay, APP)
            # The vendor's own server parses the addresses.
            ini["endpoints"]["daxfirst"] = relay.url + "/dax/rest"
            ini["endpoints"]["daxsecond"] = relay.url + "/dax/rest"
            ini["endpoints"]["printcomponent"] = "ws://127.0.0.1:9/"
            program = daxdriver.Program(files={RECEIVERS_FILE: RECEIVERS}, ini=ini, lang=lang)
            subprocess.run([daxdriver.tool("dax_supplement_rows"), program.folder, "template",
                            SHOP], check=True, capture_output=True)
            with program:
                program.wait_main_window()
                screen = program.display
                daxdriver.log_in_with_code(program, "TOP-code-first", SHOP)
                calls = []

                def waybills():
                    calls.extend(relay.calls())
                    return len([name for name, _ in calls if name == WAYBILL])

                def stored():
                    out = subprocess.run([daxdriver.tool("dax_supplement_rows"), program.folder,
                                          "packages"], check=True, capture_output=True,
                                         text=True).stdout
                    return [line.split("\t") for line in out.splitlines()]

                parts = program.main_window_parts()
                buttons = screen.content_spans(parts["workspace_bar"])
                left, right = buttons[2]
                screen.click((left + right) // 2,
                             parts["workspace_bar"][1] + parts["workspace_bar"][3] // 2)
                program.wait_accessible("包裹发货", role="push button")

                def run_menu(command):
                    menu_bar = program.main_window_parts()["menu_bar"]
                    menus = screen.tool_items(menu_bar)
                    screen.click(menus[0]["x"], menu_bar[1] + menu_bar[3] // 2)
                    program.click_accessible(program.wait_accessible(command, role="menu item"))

                def choose_template():
                    chooser = screen.wait_window("选择电子面单快递模板")
                    program.click_accessible(program.wait_accessible("确定", role="push button",
                                                                     root=program.wait_accessible(
                                                                         "选择电子面单快递模板")))
                    screen.wait_window_gone("选择电子面单快递模板")
                    return chooser

                def dismiss_print():
                    program.wait_accessible(NO_COMPONENT)
                    box = screen.wait_window("提醒", exact=True)
                    screen.focus(box)
                    screen.key("Return")
                    screen.wait_window_gone("提醒", exact=True)

                # The file import: two receivers accepted, one refused.
                run_menu("批量补单")
                window = screen.wait_window("导入补单信息")
                dialog = program.wait_accessible("导入补单信息")
                program.click_accessible(program.wait_accessible("导入文件", role="push button",
                                                                 root=dialog))
                daxdriver.open_in_file_dialog(program, "打开导入文件", program.path(RECEIVERS_FILE))
                daxdriver.wait_until(lambda: log_text(program, dialog).count("成功") == 2,
                                     what="two receivers accepted")
                self.assertIn("分析语句：no phone||||||   失败", log_text(program, dialog))
                screen.focus(window)
                program.click_accessible(program.wait_accessible("开始补单", role="push button",
                                                                 root=dialog))
                choose_template()
                close = program.wait_accessible("关闭", role="push button", root=dialog,
                                                timeout=60)
                text = log_text(program, dialog)
                self.assertIn(" 1  补单成功  单号：SW1", text)
                self.assertIn(" 2  补单成功  单号：SW2", text)
                self.assertEqual(waybills(), 2)
                program.click_accessible(close)
                screen.wait_window_gone("导入补单信息")
                dismiss_print()
                rows = stored()
                self.assertEqual([(r[0], r[1], r[3]) for r in rows],
                                 [("SW1", "Zhang San", "补单发货"), ("SW2", "Li Si", "补单发货")])
                self.assertEqual(rows[0][4], rows[1][4], "one batch stamp for the run")
                self.assertNotEqual(rows[0][2], rows[1][2], "each its own order number")

                # The typed order, from the package list's own link "手工补单" (the
                # link below "发货单模板配置" and "导出包裹信息"): the parser fills
                # the fields from the free text.
                bx, by, bw, _ = program.extents(program.wait_accessible("包裹发货",
                                                                        role="push button"))
                bottom = parts["workspace"][1] + parts["workspace"][3]

                def link_below(top):
                    return screen.first_link((bx - 20, top, bw + 40, bottom - top))

                templates = link_below(by)
                export = link_below(templates[1] + 12)
                screen.click(*link_below(export[1] + 12))
                choose_template()
                entry = screen.wait_window("补单录入")
                form = program.wait_accessible("补单录入")
                fields = program.accessibles(role="text", root=form)
                program.click_accessible(fields[0])
                screen.type(TYPED)
                daxdriver.wait_until(
                    lambda: any(node.queryText().getText(0, -1) == "Wang Wu"
                                for node in program.accessibles(role="text", root=form)),
                    what="the parsed receiver name")
                screen.focus(entry)
                program.click_accessible(program.wait_accessible("确定", role="push button",
                                                                 root=form))
                screen.wait_window_gone("补单录入", timeout=60)
                dismiss_print()
                rows = stored()
                self.assertEqual(len(rows), 3)
                self.assertEqual((rows[2][0], rows[2][1]), ("SW3", "Wang Wu"))
                self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
