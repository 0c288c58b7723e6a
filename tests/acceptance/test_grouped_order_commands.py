"""The grouped sub-order list's build command: with two waiting trades ticked
("全选") and no complete e-waybill template yet, the task panel's
"生成包裹(面单)/打印" opens the template chooser, which hands the seller to the
template manager; closing both builds nothing and the program runs on."""

import unittest

import daxdriver
from daxdriver import heading_rows, open_waiting_list, waiting_trade, widen_task_panel

SHOP = "甲店"


class GroupedOrderCommands(unittest.TestCase):
    def test_build_without_template_offers_the_manager(self):
        with daxdriver.Program(trades=[waiting_trade("2001", "张三", SHOP),
                                        waiting_trade("2002", "李四", SHOP)]) as program:
            program.wait_main_window()
            screen = program.display
            parts = program.main_window_parts()

            grid = open_waiting_list(program, parts)
            daxdriver.wait_until(lambda: len(heading_rows(screen, grid)) == 2, timeout=60,
                                 what="two receiver headings")

            # Tick every row with the list tool bar's "全选".
            program.click_accessible(program.wait_accessible("全选", role="push button"))

            widen_task_panel(program, parts, 180)

            # The build button of the task panel: no complete template, so the
            # chooser hands the seller to the template manager.
            build = program.wait_accessible("生成包裹(面单)/打印", role="push button")
            program.click_accessible(build)
            manager = screen.wait_window("快递单模板管理")
            screen.request_close(manager)
            screen.wait_window_gone("快递单模板管理")
            # Still no template to choose: the seller closes the chooser.
            chooser = screen.wait_window("选择电子面单快递模板")
            screen.request_close(chooser)
            screen.wait_window_gone("选择电子面单快递模板")
            self.assertIsNone(screen.find_window("审核打印内容"), "nothing is built")

            self.assertIsNone(program.process.poll())


if __name__ == "__main__":
    unittest.main()
