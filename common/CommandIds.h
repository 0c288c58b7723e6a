#pragma once

// The program's command and control numbers run up to 0xFFFF, the window
// toolkit's ids stop at 32767. Numbers from 0x8000 to 0x9FFF travel as ids
// 0x4000-0x5FFF and numbers from 0xE000 on (the standard commands and control
// bars) as ids 0x6000-0x7FFF; smaller numbers stay as they are. The numbers
// between 0xA000 and 0xDFFF are not used by the program. CommandOfWxId is
// for ids that came from WxIdOfCommand (menu items, tools), not for controls
// whose own ids lie in 0x4000-0x7FFF.

constexpr int WxIdOfCommand(int command)
{
    if (command >= 0xE000)
        return command - 0x8000;
    if (command >= 0x8000)
        return command - 0x4000;
    return command;
}

constexpr int CommandOfWxId(int id)
{
    if (id >= 0x6000 && id <= 0x7FFF)
        return id + 0x8000;
    if (id >= 0x4000 && id < 0x6000)
        return id + 0x4000;
    return id;
}

static_assert(WxIdOfCommand(57664) == 0x6140 && CommandOfWxId(0x6140) == 57664);
static_assert(WxIdOfCommand(59393) == 0x6801 && WxIdOfCommand(32786) == 0x4012);
