/*
 * Supplies the not-running dialog's content and acts on its links. The two link ids set in
 * PrintComponentNotRunningText are the ones OpenPrintComponentPage maps to addresses, so both must
 * change together. The opener is passed in, so the mapping does not depend on how a page is
 * opened.
 */
#include "printing/PrintComponentPages.h"

#include "common/Log.h"
#include "platform/SystemSettings.h"
#include "printing/PrintComponentSettings.h"

TaskDialogText PrintComponentNotRunningText(const wchar_t* content, bool cancelButton)
{
    TaskDialogText text;
    text.title = kNotRunningTitle;
    text.icon = TaskDialogText::Icon::Warning;
    text.instruction = kNotRunningInstruction;
    text.content = content;
    text.allowCancel = true;
    // Exactly one of the two buttons is shown, whichever the flag selects.
    text.okButton = !cancelButton;
    text.cancelButton = cancelButton;
    text.links = {{kPrintComponentDownloadId, L"菜鸟打印组件下载"},
                  {kPrintTemplateEditorId, L"菜鸟模板编辑器"}};
    return text;
}

PrintComponentUrlOpener DefaultPrintComponentUrlOpener()
{
    return [](std::string_view address) { return g_Settings.OpenUrl(address); };
}

bool OpenPrintComponentPage(int id, const PrintComponentUrlOpener& open)
{
    // A local copy of the settings, which keeps the page pointer below valid until the function
    // returns.
    const PrintComponentSettings settings = GetPrintComponentSettings();
    const std::string* page = id == kPrintComponentDownloadId ? &settings.downloadPage
                              : id == kPrintTemplateEditorId  ? &settings.templateEditor
                                                              : nullptr;
    // An empty std::function would throw when called, so it is refused together with unknown ids.
    if (!page || !open)
        return false;
    if (open(*page))
        return true;
    LogError("The page %s could not be opened", page->c_str());
    return false;
}
