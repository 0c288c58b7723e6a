"""The search pane's province choice "自定义收货省份" opens the area-set
dialog under that title, with buttons that say what they do; a set made
there and the dialog closed, the choice shows the new set, not "所有收货省份";
a set whose name is left empty is refused with "名称不能为空".
The same pane's date boxes show a whole date."""

import unittest

import daxdriver


def expand(program, caption):
    """Opens a closed group of the pane by its arrow (the group keeps its
    state from an earlier start)."""
    if program.accessibles(caption, role="toggle button"):
        program.click_accessible(program.wait_accessible(caption, role="toggle button"), dx=6)
        program.wait_accessible(caption.replace(">>", "<<"), role="toggle button")


def choose(program, screen, combo, item):
    program.click_accessible(combo)
    program.click_accessible(program.wait_accessible(item, role="menu item"))


def new_set(program, name):
    """"新建", then the new line's name, being edited, replaced by `name`
    and the edit ended."""
    screen = program.display
    program.click_accessible(program.wait_accessible("新建", role="push button"))
    daxdriver.wait_until(lambda: program.accessibles(role="text"), what="the name editor")
    screen.key("ctrl+a")
    if name:
        screen.type(name)
    else:
        screen.key("BackSpace")
    screen.key("Return")


class AreaSetDialog(unittest.TestCase):
    def test_a_set_made_in_the_dialog_is_chosen_after_it_closes(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            program.click_accessible(program.wait_accessible("查询", role="push button"))
            expand(program, "其他选项 >>")
            combo = program.wait_accessible("所有收货省份", role="combo box")
            choose(program, screen, combo, "自定义收货省份")

            dialog = screen.wait_window("自定义收货省份")
            screen.focus(dialog)
            for label in ("新建", "重命名", "删除"):
                program.wait_accessible(label, role="push button")
            new_set(program, "江浙沪")
            program.wait_accessible("江浙沪", role="label", root=program.application())

            # A new set whose name is left empty is refused and told: no blank line.
            new_set(program, "")
            node = program.application()
            program.wait_accessible("名称不能为空", root=node)
            program.click_accessible(program.wait_accessible("OK", role="push button", root=node))
            daxdriver.wait_until(lambda: not program.accessibles("名称不能为空"),
                                 what="the refusal closed")
            screen.request_close(dialog)
            screen.wait_window_gone("自定义收货省份")

            program.wait_accessible("江浙沪", role="combo box")
            self.assertFalse(program.accessibles("所有收货省份", role="combo box"))
            self.assertIsNone(program.process.poll())


    def test_the_date_boxes_show_a_whole_date(self):
        import pyatspi
        with daxdriver.Program() as program:
            program.wait_main_window()
            program.click_accessible(program.wait_accessible("查询", role="push button"))
            program.wait_accessible("今天", role="radio button")
            expand(program, "自定义时间区间 >>")
            group = program.wait_accessible("自定义时间区间 <<", role="toggle button")
            # Two rows, "起" and "至": the date box first, its time after it.
            dates = daxdriver.wait_until(
                lambda: sorted(program.accessibles(role="text", root=group),
                               key=lambda node: program.extents(node)[1::-1])[::2],
                what="the two date boxes")
            self.assertEqual(len(dates), 2)
            for node in dates:
                text = node.queryText()
                value = text.getText(0, -1)
                self.assertRegex(value, r"^\d{4}-\d{2}-\d{2}$")
                x, y, w, h = program.extents(node)
                last = text.getCharacterExtents(len(value) - 1, pyatspi.DESKTOP_COORDS)
                self.assertGreater(last[2], 0, "the last digit is drawn")
                self.assertLessEqual(last[0] + last[2], x + w, f"{value} is cut")


if __name__ == "__main__":
    unittest.main()
