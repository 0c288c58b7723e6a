/*
 * Turns the login window's raw edit text into the code to exchange and supplies the fixed markup
 * of the instruction panel; neither function keeps state.
 */
#include "net/AuthCodeLogin.h"

#include "common/StringHelpers.h"

std::optional<std::wstring> AuthCodeToExchange(std::wstring_view editText)
{
    // Emptiness is tested before trimming, so "" gives nullopt, while "  " gives a present but
    // empty string.
    if (editText.empty())
        return std::nullopt;
    return std::wstring(TrimWhiteSpace(editText));
}

std::wstring AuthCodeStepPanelMarkup()
{
    return L"<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>"
           L"<StackPanel>"
           L"<TextBlock Foreground='Blue' FontWeight='Bold'>授权码登录步骤</TextBlock>"
           L"<TextBlock "
           L"FontWeight='Bold'>1.单击“获取授权码”，弹出授权页面，登录并授权应用</TextBlock>"
           L"<TextBlock "
           L"FontWeight='Bold'>2.复制授权码，点“粘贴授权码”，将授权码粘贴到本窗口输入框中"
           L"</TextBlock>"
           L"<TextBlock FontWeight='Bold'>3.开始</TextBlock>"
           L"</StackPanel></Border>";
}
