"""A large seller's year in the trade database (written before the start by
dax_write_scale_db: 100,000 trades of four shops over a year with 300,000
sub-orders, packages and log rows, the newest fifth changed since the last
opening; DAX_SCALE_TRADES=1000000 runs the full year). The program opens it
and "等待发货的订单" of "已卖出的宝贝" lists exactly the trades waiting to
ship with a sub-order without a refund, newest first, each once. The search
pane lists the whole year at once (its page size typed as large as the
year), and while the list loads a click on another workspace is answered
within a second; afterwards the list holds every trade of the year once.
Ticks the seller takes off while the list is read again stay off."""

import os
import re
import subprocess
import time
import unittest

import daxdriver
import test_trade_lists

TRADES = int(os.environ.get("DAX_SCALE_TRADES", "100000"))
FIRST_TID = 3800000000000000000  # the generator's tid of trade 0; trade i has FIRST_TID + 8 i


class SellerYear(unittest.TestCase):
    def test_waiting_to_ship_trades_of_a_year_are_listed(self):
        program = daxdriver.Program()
        written = subprocess.run([daxdriver.tool("dax_write_scale_db"), program.folder,
                                  str(TRADES)], check=True, capture_output=True, text=True).stdout
        waiting = int(re.search(r"waiting to ship: (\d+)", written).group(1))
        self.assertGreater(waiting, 100)
        with program:
            started = time.monotonic()
            program.wait_main_window()
            screen = program.display
            fx, top, fw, height = program.main_window_parts()["workspace"]
            program.click_accessible(program.wait_accessible("已卖出的宝贝", role="push button"))
            point = daxdriver.wait_until(lambda: screen.first_link((fx, top, 260, height)),
                                         what="the first link of 已卖出的宝贝")
            screen.click(*point)
            rows_origin = test_trade_lists.first_row_point(program, (fx, top, fw, height))
            lists = test_trade_lists.TradeLists()
            tids = daxdriver.wait_until(
                lambda: lists.copied_rows(program, rows_origin, "复制订单号(多选)"),
                timeout=120, what="the trade list's rows")
            print(f"{TRADES} trades: listed {len(tids)} after "
                  f"{time.monotonic() - started:.1f} s from the start")
            self.assertEqual(len(tids), waiting)
            self.assertEqual(len(set(tids)), waiting)
            # Only the year's last days wait to ship.
            newest = [(int(tid) - FIRST_TID) // 8 for tid in tids]
            self.assertGreater(min(newest), TRADES * (1 - 5 / 365))
            self.assertLess(max(newest), TRADES)

    def test_the_whole_year_listed_keeps_the_window_answering(self):
        program = daxdriver.Program()
        subprocess.run([daxdriver.tool("dax_write_scale_db"), program.folder, str(TRADES)],
                       check=True, capture_output=True)
        with program:
            program.wait_main_window()
            screen = program.display
            parts = program.main_window_parts()
            fx, top, fw, height = parts["workspace"]
            program.click_accessible(program.wait_accessible("查询", role="push button"))
            program.wait_accessible("今天", role="radio button")
            # Every trade of the year: all states and refunds, from the year's start.
            choose(program, "等待卖家发货", "所有订单")
            choose(program, "无退款", "全部")
            open_group(program, "自定义时间区间")
            open_group(program, "其他选项")
            today = time.strftime("%Y-%m-%d")
            from_date = min(text_fields(program, today), key=lambda node: program.extents(node)[1])
            retype(program, from_date, "2025-01-01")
            page_size = daxdriver.wait_until(lambda: text_fields(program, "2000"),
                                             what="the page size")[0]
            retype(program, page_size, str(TRADES))
            field_y = program.extents(page_size)[1]
            # The form's own button, under its fields (the left bar's buttons lie lower).
            search = min((node for node in program.accessibles("查询", role="push button")
                          if node.name == "查询" and program.extents(node)[1] > field_y),
                         key=lambda node: program.extents(node)[1])
            program.click_accessible(search)

            # While the year loads, another workspace answers a click at once.
            buttons = screen.content_spans(parts["workspace_bar"])
            bar_y = parts["workspace_bar"][1] + parts["workspace_bar"][3] // 2
            x, y, w, h = parts["status_bar"]
            status_text = (x, y, w // 3, h) # the status bar names the workspace shown
            before = screen.pixels(status_text)
            clicked = time.monotonic()
            screen.click((buttons[1][0] + buttons[1][1]) // 2, bar_y)
            daxdriver.wait_until(lambda: screen.pixels(status_text) != before, timeout=5,
                                 what="the other workspace shown")
            answered = time.monotonic() - clicked
            print(f"{TRADES} trades listed: another workspace answered in {answered:.2f} s")
            self.assertLess(answered, 1.0)
            screen.click((buttons[0][0] + buttons[0][1]) // 2, bar_y)

            # Newest first: the year's last trade heads the list, its first one
            # ends it once the whole year is in.
            rows_origin = test_trade_lists.first_row_point(program, (fx, top, fw, height))
            newest = str(FIRST_TID + 8 * (TRADES - 1))
            daxdriver.wait_until(lambda: copied_row(program, rows_origin) == newest,
                                 timeout=60, what="the newest trade at the top")
            daxdriver.wait_until(lambda: copied_row(program, rows_origin, "End") == str(FIRST_TID),
                                 timeout=300, what="the year's first trade at the end of the list")

            # Every trade ticked, the list read again, and the rows shown
            # meanwhile inverted: their ticks come off and stay off, while
            # the rows not read yet get theirs back.
            program.click_accessible(program.wait_accessible("全选", role="push button"))
            program.click_accessible(program.wait_accessible("刷新", role="push button"))
            daxdriver.wait_until(lambda: program.accessibles(role="progress bar"),
                                 what="the list read again")
            program.click_accessible(program.wait_accessible("全反选", role="push button"))
            daxdriver.wait_until(lambda: last_row(program, rows_origin) == str(FIRST_TID),
                                 timeout=300, what="the year's first trade listed again")
            program.click_accessible(program.wait_accessible("修改/追加备注", role="push button"))
            dialog = screen.wait_window("批量修改订单备注")
            scope = daxdriver.wait_until(
                lambda: [found for node in program.accessibles("将修改勾选的")
                         if (found := re.fullmatch(r"将修改勾选的 (\d+) 个订单", node.name))],
                what="the memo dialog's count of ticked trades")
            ticked = int(scope[0].group(1))
            print(f"{TRADES} trades: {ticked} ticked after the refresh")
            self.assertGreater(ticked, 0)
            self.assertLess(ticked, TRADES)
            screen.request_close(dialog)
            screen.wait_window_gone("批量修改订单备注")


def rows_strip(program, rows_origin):
    """The pixels of a one-pixel column at the left of the grid's rows area
    (the row-number cells), and its top."""
    panels = [program.extents(node) for node in program.accessibles(role="panel")]
    x, y, w, h = min((p for p in panels if p[0] <= rows_origin[0] < p[0] + p[2]
                      and p[1] <= rows_origin[1] < p[1] + p[3]), key=lambda p: p[2] * p[3])
    return program.display.pixels((x + 3, y, 1, h)), y


def last_row(program, rows_origin):
    """The last listed trade's number (see copied_row); None also while the
    list is emptied for a new read and shows no rows area."""
    try:
        return copied_row(program, rows_origin, "End")
    except ValueError:
        return None


def copied_row(program, rows_origin, key=None):
    """Clicks the first row (then presses `key`, which moves the selection),
    copies the selected trade's number with the menu opened on the selected
    row and returns it; None when nothing was copied within a few seconds."""
    screen = program.display
    screen.click(*rows_origin)
    menu_point = rows_origin
    if key:
        # The selected row is found by the colour the first row shows selected.
        strip, top = rows_strip(program, rows_origin)
        first = (rows_origin[1] - top) * 4
        colour = strip[first:first + 3]
        screen.key(key)

        def moved():
            now, _ = rows_strip(program, rows_origin)
            rows = [i for i in range(len(now) // 4) if now[i * 4:i * 4 + 3] == colour]
            return rows if rows and top + rows[0] > rows_origin[1] + 5 else None

        try:
            rows = daxdriver.wait_until(moved, timeout=5, what="the selection moved")
        except AssertionError:  # a list of one screen: the selection did not move
            return None
        menu_point = (rows_origin[0], top + (rows[0] + rows[-1]) // 2)
    before = screen.clipboard_text()
    screen.click(*menu_point, button=3)
    try:
        item = program.wait_accessible("复制订单号(多选)", role="menu item", timeout=3)
    except AssertionError:  # no menu over an empty list
        screen.key("Escape")
        return None
    program.click_accessible(item)
    try:
        text = daxdriver.wait_until(lambda: screen.clipboard_text() != before
                                    and screen.clipboard_text(), timeout=3, what="the copy")
    except AssertionError:  # the same row again: the list has not grown
        text = before
    return (text or "").strip()


def choose(program, shown, wanted):
    """Picks `wanted` in the drop-down list that shows `shown`."""
    program.click_accessible(program.wait_accessible(shown, role="combo box"))
    program.click_accessible(program.wait_accessible(wanted, role="menu item"))
    program.wait_accessible(wanted, role="combo box")


def open_group(program, caption):
    """Opens a group of the search form (closed: its caption ends in ">>")."""
    closed = program.accessibles(caption + " >>", role="toggle button")
    if closed:
        program.click_accessible(closed[0], dy=9)
    program.wait_accessible(caption + " <<", role="toggle button")


def text_fields(program, text):
    """The shown text fields holding exactly `text`."""
    found = []
    for node in program.accessibles(role="text"):
        try:
            if node.queryText().getText(0, -1) == text:
                found.append(node)
        except Exception:
            pass
    return found


def retype(program, field, text):
    """Replaces a text field's text by typing, as the seller does."""
    program.click_accessible(field)
    program.display.key("ctrl+a")
    program.display.type(text)
    daxdriver.wait_until(lambda: field.queryText().getText(0, -1) == text,
                         what=f"the field holding {text}")


if __name__ == "__main__":
    unittest.main()
