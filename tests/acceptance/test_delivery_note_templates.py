""""配置选项 ▸ 发货单模板配置" opens the delivery-note template manager: a
template added there is stored at once (incomplete), its designer opens from
the grid's link, and the manager closes with its close box. In the designer
a field added with its "+" and resized by a quick pull of its corner is
saved with the box ending where the button went up. The e-waybill
template manager's "商品打印项排序配置" opens the goods-part order: "商品-标题"
moved to the top and saved is the stored order."""

import os
import re
import subprocess
import unittest

import daxdriver

SETTINGS = 2  # 添加授权账号, 下载订单, 配置选项, 帮助
MANAGER = "发货单模板管理"
DESIGNER = "发货单打印模板配置"
ORDER = "自定义打印项排序管理"


def stored(program, *args):
    """The delivery-note templates [(name, state)], or with "order" the stored
    goods-part order [print id], of the folder's trade database."""
    run = subprocess.run([daxdriver.tool("dax_stored_invoice_templates"), program.folder, *args],
                         capture_output=True, text=True)
    if run.returncode != 0:
        return None
    if args:
        return [int(line) for line in run.stdout.splitlines()]
    return [(name, int(state)) for name, state in
            (line.split("\t") for line in run.stdout.splitlines())]


def button_described(program, text):
    """The push button whose tool tip (its description) holds text."""
    return daxdriver.wait_until(
        lambda: next((node for node in program.accessibles(role="push button")
                      if text in (node.description or "")), None),
        what="the button " + text)


def add_template(program, manager):
    """Adds a template with the manager's button, keeping the name offered in
    the new line's editor, and waits until the trade database holds it."""
    screen = program.display
    program.wait_accessible("发货单模板:")
    program.click_accessible(button_described(program, "添加发货单模板"))
    program.wait_accessible(role="text")
    screen.focus(manager)
    screen.key("Return")
    daxdriver.wait_until(lambda: stored(program) == [("发货单模板_", 0)],
                         what="the new template in the trade database")


def designer_parts(program):
    """The open designer's save button, its canvas and the rows of its field
    table: the canvas is the largest panel under the tool bar; right of it
    the field table, its rows (25 pixels high) in the panel under its
    heading, each with its "+" at the left."""
    node = program.wait_accessible(DESIGNER)
    save = program.wait_accessible("保存模板打印内容配置", role="push button", root=node)
    sx, sy, sw, sh = program.extents(save)
    panels = [program.extents(n) for n in program.accessibles(role="panel", root=node)]
    canvas = max((p for p in panels if p[1] >= sy + sh), key=lambda p: p[2] * p[3])
    right = [p for p in panels if p[0] >= canvas[0] + canvas[2]]
    top = min(p[1] for p in right)
    rows = min((p for p in right if p[1] > top + 20 and p[3] > 200), key=lambda p: p[1])
    return save, canvas, rows


class DeliveryNoteTemplates(unittest.TestCase):
    def test_a_new_template_is_stored_and_its_designer_opens(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.use_tool(program, SETTINGS, "发货单模板配置")
            manager = screen.wait_window(MANAGER)
            program.wait_accessible("发货单模板:")
            self.assertEqual(stored(program), [])
            add_template(program, manager)

            program.click_accessible(program.wait_accessible("设置模板打印内容",
                                                             role="push button"))
            designer = screen.wait_window(DESIGNER)
            screen.request_close(designer)
            screen.wait_window_gone(DESIGNER)

            screen.request_close(manager)
            screen.wait_window_gone(MANAGER)
            self.assertEqual(stored(program), [("发货单模板_", 0)])

    def test_a_box_resized_in_the_designer_ends_where_the_button_went_up(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.use_tool(program, SETTINGS, "发货单模板配置")
            manager = screen.wait_window(MANAGER)
            add_template(program, manager)
            program.click_accessible(program.wait_accessible("设置模板打印内容",
                                                             role="push button"))
            designer = screen.wait_window(DESIGNER)
            save, canvas, rows = designer_parts(program)
            row_height = 25
            # The fourth row, 收货姓名.
            screen.click(rows[0] + 9, rows[1] + row_height * 3 + row_height // 2)
            # The new box stands at (100, 20)-(200, 40) of the page: its
            # bottom-right corner pulled quickly to (281, 90), released there.
            cx, cy = canvas[0], canvas[1]
            screen.xdotool("mousemove", str(cx + 200), str(cy + 40), "mousedown", "1",
                           "mousemove", str(cx + 240), str(cy + 60),
                           "mousemove", str(cx + 281), str(cy + 90), "mouseup", "1")
            folder = os.path.join(program.folder, "SystemTemplates")

            def element():
                files = [f for f in os.listdir(folder) if f.startswith("invoice_printtemplate_")]
                if not files:
                    return None
                with open(os.path.join(folder, files[0]), encoding="utf-8") as data:
                    text = data.read()
                found = re.search(r"<fieldname>receiver_name</fieldname>.*?<left>(\d+)</left>"
                                  r"<right>(\d+)</right><top>(\d+)</top><bottom>(\d+)</bottom>",
                                  text)
                return tuple(int(v) for v in found.groups()) if found else None

            def saved_resized():
                # Saved again until the file holds the resized box.
                program.click_accessible(save)
                box = element()
                return box if box and round(box[1] * 96 / 2540) != 200 else None

            stored_box = daxdriver.wait_until(saved_resized, timeout=60, interval=1,
                                              what="the resized box in the element file")
            # Hundredths of a millimetre at the screen's 96 pixels an inch.
            self.assertEqual(tuple(round(v * 96 / 2540) for v in stored_box), (100, 281, 20, 90))
            screen.request_close(designer)
            screen.wait_window_gone(DESIGNER)
            screen.request_close(manager)
            screen.wait_window_gone(MANAGER)

    def test_the_title_moved_first_is_the_stored_order(self):
        with daxdriver.Program() as program:
            program.wait_main_window()
            screen = program.display
            daxdriver.use_tool(program, SETTINGS, "电子面单模板配置")
            express = screen.wait_window("快递单模板管理")
            daxdriver.new_express_template(program, express)
            program.click_accessible(program.wait_accessible("商品打印项排序配置",
                                                             role="push button"))
            order = screen.wait_window(ORDER)
            save = program.wait_accessible("保存", role="push button")

            # The list's up and down buttons sit above its rows, up first.
            wx_, wy, ww, wh = screen.geometry(order)
            list_buttons = sorted(
                (rect for rect in (program.extents(node)
                                   for node in program.accessibles(role="push button"))
                 if wx_ <= rect[0] < wx_ + ww and wy <= rect[1] < wy + wh
                 and rect[1] + rect[3] < program.extents(save)[1]),
                key=lambda rect: rect[0])
            self.assertEqual(len(list_buttons), 2, list_buttons)
            up = list_buttons[0]
            # Select the first row, then the last part ("商品-标题") with the keys.
            screen.click(up[0] - 80, up[1] + up[3] + 12)
            screen.focus(order)
            for _ in range(4):
                screen.key("Down")
            for _ in range(4):
                screen.click(up[0] + up[2] // 2, up[1] + up[3] // 2)
            program.click_accessible(save)
            screen.wait_window_gone(ORDER)
            daxdriver.wait_until(lambda: stored(program, "order") == [512, 16, 32, 64, 128],
                                 what="the title first in the stored order")
            screen.request_close(express)
            screen.wait_window_gone("快递单模板管理")


if __name__ == "__main__":
    unittest.main()
