"""A large seller's year in the trade database (written before the start by
dax_write_scale_db: 100,000 trades of four shops over a year with 300,000
sub-orders, packages and log rows, the newest fifth changed since the last
opening; DAX_SCALE_TRADES=1000000 runs the full year). The program opens it
and "等待发货的订单" of "已卖出的宝贝" lists exactly the trades waiting to
ship with a sub-order without a refund, newest first, each once."""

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


if __name__ == "__main__":
    unittest.main()
