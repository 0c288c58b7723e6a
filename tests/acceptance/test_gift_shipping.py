"""Gift shipping from the trade list, the whole path: the fake gift plug-in
lies where the program's setting points, so 已卖出的宝贝's trade list shows
the gift group above its own.

- An account bound earlier is bound again in the background against the fake
  gift site (named by the vendor server): the ship button then carries the
  site's name. The receiver-check box toggles once per real click.
- From an unbound panel the seller binds an account ("绑定扣费账号"), enters
  the sender, picks the express line of the site's price list by its tick
  box, ticks the trades and ships them through the gift site: each trade
  gets a gift waybill, is sent at the platform and stored as a gift parcel;
  查看历史发货单 then shows the history window with a row per parcel; a
  receiver typed into 手工补单 gets a gift waybill and a parcel of its own,
  the history window comes back, and its 导出CSV writes the ticked parcels
  to a file named in Chinese, with LANG unset as with a UTF-8 locale.
- Closing the main window while the history window is open ends the
  program with exit code 0."""

import datetime
import os
import subprocess
import unittest

import daxdriver
from test_exchange_sheets import nth_link
from test_trade_list_commands import rows_area

NOW = datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")
SHOP = "礼品店"
TIDS = ["3001", "3002"]
TRADES = [{"tid": tid, "seller_nick": SHOP, "created": NOW, "pay_time": NOW} for tid in TIDS]
APP = {"appkey": "mainkey", "appsecret": "mainsecret", "random_num": "0123456789abcdef"}
GIFT_ACCOUNT = "acckey:accsecret"
AUTH_STRING = "acc:acckey:accsecret:S1"
PLUGIN = "DPlugActivex.so"
TYPED = "Wang Wu|13800000003||Jiangsu|Nanjing|Xuanwu|Road 3"


def gift_ini(relay):
    """The program pointed at the relay, whose /dax/rest is also the vendor
    server naming the gift site, and at the plug-in in its folder."""
    ini = daxdriver.relay_ini(relay, APP)
    ini["endpoints"].update({"daxfirst": relay.url + "/dax/rest",
                             "daxsecond": relay.url + "/dax/rest"})
    ini["gift"] = {"plugin": PLUGIN}
    return ini


def plugin_bytes():
    with open(daxdriver.tool("dax_fake_gift_plugin.so"), "rb") as source:
        return source.read()


def gift_rows(program, *args):
    """The lines dax_gift_rows prints for the program's folder."""
    out = subprocess.run([daxdriver.tool("dax_gift_rows"), program.folder, *args],
                         check=True, capture_output=True, text=True).stdout
    return [line.split("\t") for line in out.splitlines()]


def is_checked(node):
    import pyatspi
    return node.getState().contains(pyatspi.STATE_CHECKED)


def open_trade_list(program):
    """已卖出的宝贝 ▸ its first link: the trade list of the stored trades."""
    screen = program.display
    fx, top, fw, height = program.main_window_parts()["workspace"]
    program.click_accessible(program.wait_accessible("已卖出的宝贝", role="push button"))
    screen.click(*daxdriver.wait_until(lambda: screen.first_link((fx, top, 260, height)),
                                       what="the first link of 已卖出的宝贝"))


def blue_text_lines(screen, rect):
    """How many runs of screen lines in a rectangle hold blue text (the gift
    list draws a parcel's cells in blue)."""
    x, y, w, h = rect
    data = screen.pixels(rect)
    runs, previous = 0, False
    for row in range(h):
        blue = any(data[i] > 150 and data[i + 2] < 90 and data[i + 1] < 120
                   for i in range(row * w * 4, (row + 1) * w * 4, 4))
        runs += blue and not previous
        previous = blue
    return runs


def selection_box(screen, window):
    """The centre of what is drawn dark in the price list's last (selection)
    column below its header, row borders left out: the line's tick box, or
    None while none is drawn."""
    x, y, w, h = screen.geometry(window)
    dark = lambda p: p[0] + p[1] + p[2] < 600
    header = screen.pixels((x, y + 40, w, 1))
    at = lambda i: header[i * 4:i * 4 + 3]
    border = next(i for i in range(w - 1, 0, -1) if dark(at(i)))
    separator = next(i for i in range(border - 2, 0, -1) if at(i) != b"\xff\xff\xff")
    left, top, width, height = x + separator + 1, y + 62, border - separator - 2, 240
    data = screen.pixels((left, top, width, height))
    points = [(i % width, i // width) for i in range(width * height)
              if dark(data[i * 4:i * 4 + 3])]
    # Lines across the column are the rows' borders, not the box.
    across = {row for row in {p[1] for p in points}
              if sum(1 for p in points if p[1] == row) > width // 2}
    points = [p for p in points if p[1] not in across]
    if not points:
        return None
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return left + (min(xs) + max(xs)) // 2, top + (min(ys) + max(ys)) // 2


def gift_links_area(program):
    """The gift group's column of the task panel, from its top down to the ship
    button (found by its label): the links 绑定, 发件人 and 物流 lie there."""
    ship = program.wait_accessible("发货", role="push button")
    x, y, w, h = program.extents(ship)
    fx, top, fw, height = program.main_window_parts()["workspace"]
    return (x - 4, top, w + 8, y - top)


class GiftShipping(unittest.TestCase):
    def test_gift_group_of_the_trade_list(self):
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], {},
                                 gift=GIFT_ACCOUNT) as relay:
            program = daxdriver.Program(ini=gift_ini(relay), files={PLUGIN: plugin_bytes()},
                                        trades=TRADES)
            gift_rows(program, "bind", AUTH_STRING)
            with program:
                window = program.wait_main_window()
                screen = program.display
                open_trade_list(program)
                # The bound texts come once the stored account is bound again.
                program.wait_accessible("礼品站发货", role="push button", timeout=60)
                box = program.wait_accessible("检验收件人信息", role="check box")
                self.assertTrue(is_checked(box))
                for expected in (False, True):
                    program.click_accessible(box)
                    daxdriver.wait_until(lambda: is_checked(box) == expected,
                                         what=f"the box {'ticked' if expected else 'cleared'}")
                # The list's own groups stay below the gift group.
                own = program.wait_accessible("修改/追加备注", role="push button")
                ship = program.accessible("礼品站发货", role="push button")
                self.assertGreater(program.extents(own)[1], program.extents(ship)[1])
                methods = [method for method, _ in relay.calls()]
                self.assertIn("dax.gift.serverurl.get", methods)
                self.assertIn("gift.user.token.test", methods)
                self.assertIsNone(program.process.poll())

                # The history window has no parent: the main window's exit ends it too.
                sx, sy, sw, sh = program.extents(ship)
                below = (sx - 4, sy + sh, sw + 8, 60)
                screen.click(*daxdriver.wait_until(lambda: screen.first_link(below),
                                                   what="the link 查看历史发货单"))
                screen.wait_window("发货历史订单")
                screen.request_close(window)
                self.assertEqual(program.wait_exit(), 0)

    def test_bind_fill_in_and_ship_the_ticked_trades(self):
        # The history's export file is named in Chinese: with or without a locale.
        for lang in (None, "C.UTF-8"):
            with self.subTest(lang=lang):
                self.bind_fill_in_and_ship_once(lang)

    def bind_fill_in_and_ship_once(self, lang):
        codes = {"TOP-code-gift": (SHOP, "77", "token-1")}
        with daxdriver.FakeRelay(APP["appkey"], APP["appsecret"], codes, trades=(SHOP, TIDS),
                                 gift=GIFT_ACCOUNT, supplement=True) as relay:
            program = daxdriver.Program(ini=gift_ini(relay), files={PLUGIN: plugin_bytes()},
                                        trades=TRADES, lang=lang)
            # A default the site no longer lists: every price line has a box.
            gift_rows(program, "express", "STO", "申通快递", "X9", "别的")
            with program:
                self.bind_fill_in_and_ship(program, relay)

    def bind_fill_in_and_ship(self, program, relay):
        program.wait_main_window()
        screen = program.display
        daxdriver.log_in_with_code(program, "TOP-code-gift", SHOP)
        workspace = program.main_window_parts()["workspace"]
        open_trade_list(program)
        links = gift_links_area(program)

        # 绑定扣费账号: the authorisation string copied from the site.
        screen.click(*nth_link(screen, links, 0))
        screen.wait_window("输入授权字符串")
        dialog = program.wait_accessible("输入授权字符串", root=program.application())
        program.click_accessible(program.wait_accessible(role="text", root=dialog))
        screen.type(AUTH_STRING)
        program.click_accessible(program.wait_accessible("绑定授权", role="push button",
                                                         root=dialog))
        screen.wait_window_gone("输入授权字符串", timeout=60)
        calls = relay.calls()
        self.assertIn("gift.user.token.test", [method for method, _ in calls])

        # 填写发件人信息: name and phone.
        screen.click(*nth_link(screen, links, 1))
        screen.wait_window("输入发件人信息")
        dialog = program.wait_accessible("输入发件人信息", root=program.application())
        name, phone = program.accessibles(role="text", root=dialog)[:2]
        program.click_accessible(name)
        screen.type("Zhang San")
        program.click_accessible(phone)
        screen.type("13800000009")
        program.click_accessible(program.wait_accessible("绑定发件人", role="push button",
                                                         root=dialog))
        screen.wait_window_gone("输入发件人信息")
        self.assertIn(["sender", "Zhang San", "13800000009"], gift_rows(program, "defaults"))

        # 选择物流信息 loads the site's price list; ticking its one line makes
        # it the default.
        screen.click(*nth_link(screen, links, 2))
        window = screen.wait_window("选择默认的发货物流和物品")
        daxdriver.wait_until(lambda: ("gift.express.list.get", "") in relay.calls(),
                             what="the price list asked for")
        screen.click(*daxdriver.wait_until(lambda: selection_box(screen, window),
                                           what="the price line's box"))
        screen.wait_window_gone("选择默认的发货物流和物品")
        self.assertIn(["express", "YTO", "G1"], gift_rows(program, "defaults"))

        # Tick the trades and ship them through the gift site.
        daxdriver.wait_until(
            lambda: daxdriver.tick_all_rows(program, rows_area(program, workspace)), timeout=60,
            what="the trade list's rows")
        program.click_accessible(program.wait_accessible("发货", role="push button"))
        daxdriver.wait_until(lambda: len(gift_rows(program, "packages")) == len(TIDS),
                             timeout=60, what="a gift parcel per trade")
        parcels = sorted(gift_rows(program, "packages"))
        self.assertEqual([row[0] for row in parcels], TIDS)
        for tids, express, goods, waybill, state in parcels:
            self.assertEqual((express, goods, waybill), ("YTO", "G1", "GW" + tids))
        daxdriver.wait_until(
            lambda: all(row[4] == "SUCCESSED" for row in gift_rows(program, "packages")),
            timeout=60, what="every parcel sent at the platform")
        calls += relay.calls()
        self.assertEqual(sorted(code for method, code in calls if method == "gift.waybill.get"),
                         TIDS)

        # 查看历史发货单: the gift history window lists the two parcels.
        ship = program.wait_accessible("发货", role="push button")
        sx, sy, sw, sh = program.extents(ship)
        below = (sx - 4, sy + sh, sw + 8, 60)
        screen.click(*daxdriver.wait_until(lambda: screen.first_link(below),
                                           what="the link 查看历史发货单"))
        history = screen.wait_window("发货历史订单")
        hx, hy, hw, hh = screen.geometry(history)
        frame = program.wait_accessible("发货历史订单", role="frame")
        panels = [program.extents(node) for node in program.accessibles(role="panel", root=frame)]
        rows = max((p for p in panels if p[3] > 150 and p[2] > hw // 3), key=lambda p: p[1])
        daxdriver.wait_until(lambda: blue_text_lines(screen, rows) == len(TIDS), timeout=60,
                             what="a row per gift parcel")
        screen.request_close(history)
        screen.wait_window_gone("发货历史订单")

        # 手工补单 (the link below 查看历史发货单): a typed receiver gets a gift
        # waybill, is stored as a parcel of its own and the history comes back.
        history_link = daxdriver.wait_until(lambda: screen.first_link(below),
                                            what="the link 查看历史发货单 again")
        screen.click(*daxdriver.wait_until(
            lambda: screen.first_link((sx - 4, history_link[1] + 12, sw + 8, 60)),
            what="the link 手工补单"))
        entry = screen.wait_window("补单录入")
        form = program.wait_accessible("补单录入")
        program.click_accessible(program.accessibles(role="text", root=form)[0])
        screen.type(TYPED)
        daxdriver.wait_until(
            lambda: any(node.queryText().getText(0, -1) == "Wang Wu"
                        for node in program.accessibles(role="text", root=form)),
            what="the parsed receiver name")
        screen.focus(entry)
        program.click_accessible(program.wait_accessible("确定", role="push button", root=form))
        screen.wait_window_gone("补单录入", timeout=60)
        history = screen.wait_window("发货历史订单")
        typed = [row for row in gift_rows(program, "packages") if row[0] not in TIDS]
        self.assertEqual(len(typed), 1)
        self.assertEqual((typed[0][1], typed[0][2], typed[0][3], typed[0][4]),
                         ("YTO", "G1", "GW" + typed[0][0], "NONE"))

        # 导出CSV writes the ticked parcels of the history list to a file
        # (UTF-16, as the other exports).
        frame = program.wait_accessible("发货历史订单", role="frame")
        panels = [program.extents(node) for node in program.accessibles(role="panel", root=frame)]
        rows = max((p for p in panels if p[3] > 150 and p[2] > hw // 3), key=lambda p: p[1])
        daxdriver.wait_until(lambda: blue_text_lines(screen, rows) >= len(TIDS), timeout=60,
                             what="the shipped parcels listed")
        # All rows selected, then the list toolbar's 勾选选择.
        screen.click(rows[0] + 150, rows[1] + 10)
        screen.key("shift+End")
        program.click_accessible(program.wait_accessible("勾选选择", root=frame))
        program.click_accessible(program.wait_accessible("导出CSV", role="push button",
                                                         root=frame))
        path = program.path("导出 卖家's 礼品.csv")
        daxdriver.open_in_file_dialog(program, "导出CSV", path, button="Save", exact=True)
        waybills = ["GW" + tid for tid in TIDS] + [typed[0][3]]

        def exported():
            if not os.path.exists(path):
                return None
            try:
                with open(path, encoding="utf-16") as file:
                    text = file.read()
            except UnicodeError:  # still being written
                return None
            return all(waybill in text for waybill in waybills) or None

        daxdriver.wait_until(exported, timeout=60, what="every parcel's waybill in the file")
        self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
