/*
 * Turns the fetched version file into a result, an action and dialog texts. ReadVersionReply
 * parses the reply and drops an unusable page address; the two Decide functions map its state and
 * version to what is shown, and the dialog builders take their texts from the same info. Nothing
 * is kept between calls, so each step depends only on its arguments.
 */
#include "common/VersionCheck.h"

#include "common/TextConversion.h"
#include "common/WebAddress.h"
#include "common/XmlTree.h"

namespace {

constexpr const wchar_t* kRunUpdater = L"运行自动升级";

// The page link is offered only when the file gave a page to open.
void AddPageLink(TaskDialogText& text, const VersionFileInfo& info, const wchar_t* caption)
{
    if (!info.url.empty())
        text.links.push_back({VersionAnswer::OpenPage, caption});
}

// The common part of the three dialogs. The updater link goes in first, and callers append theirs
// after it, so it stays at the top of the list.
TaskDialogText DialogText(const wchar_t* title, const wchar_t* instruction,
                          const VersionFileInfo& info)
{
    TaskDialogText text;
    text.title = title;
    text.instruction = instruction;
    text.content = info.content;
    text.footer = info.url;
    text.links.push_back({VersionAnswer::RunUpdater, kRunUpdater});
    return text;
}

} // namespace

VersionFileRead ReadVersionReply(const std::optional<std::string>& reply)
{
    VersionFileRead read;
    if (!reply)
        return read;
    // From here on a reply exists, so an early return means unusable content rather than a failed
    // fetch.
    read.result = VersionCheckResult::NotXml;
    // Checked before parsing; exactly 1048576 bytes still pass.
    if (reply->size() > kMaxVersionFileBytes)
        return read;
    const XmlNodeRef root(ParseXml(reply->data(), reply->size()), true);
    if (!root.Get())
        return read;
    // Here Current only means that the file was parsed; the Decide functions look at the state
    // afterwards.
    read.result = VersionCheckResult::Current;
    read.info.version = GetXmlElementText(root, L"version");
    read.info.state = GetXmlElementText(root, L"state");
    read.info.url = GetXmlElementText(root, L"url");
    read.info.content = GetXmlElementText(root, L"content");
    read.info.md5file = GetXmlElementText(root, L"md5file");
    read.info.updaterMd5 = GetXmlElementText(root, L"updatermd5");
    // The address is opened with the browser or the desktop handler: a file
    // path or another scheme there would run whatever the file names.
    if (!IsWebAddress(WideToUtf8A(read.info.url)))
        read.info.url.clear();
    return read;
}

VersionDecision DecideStartCheck(const VersionFileRead& read, std::wstring_view versionStamp)
{
    if (read.result != VersionCheckResult::Current)
        return {read.result, VersionAction::None};
    const std::wstring& state = read.info.state;
    if (state == L"close")
        return {VersionCheckResult::Withdrawn, VersionAction::WithdrawnDialog};
    if (state == L"warn")
        return {VersionCheckResult::Notice, VersionAction::NoticeToast};
    if (state == L"open") {
        // Compared as text, without ordering: with stamp 2.10, a file naming 2.9 is offered as an
        // update too.
        if (read.info.version != versionStamp)
            return {VersionCheckResult::UpdateOffer, VersionAction::UpdateToast};
        return {VersionCheckResult::Current, VersionAction::None};
    }
    return {VersionCheckResult::OtherState, VersionAction::None};
}

// Acts only on warn and open; any other state, close included, gives Nothing here, while the start
// check answers close with its own dialog.
AboutCheckAction DecideAboutCheck(const VersionFileRead& read, std::wstring_view versionStamp)
{
    if (read.result != VersionCheckResult::Current)
        return AboutCheckAction::Nothing;
    if (read.info.state == L"warn")
        return AboutCheckAction::NoticeDialog;
    if (read.info.state == L"open")
        return read.info.version == versionStamp ? AboutCheckAction::UpToDateMessage
                                                 : AboutCheckAction::UpdateDialog;
    return AboutCheckAction::Nothing;
}

TaskDialogText WithdrawnDialogText(const VersionFileInfo& info)
{
    // Unlike the two about dialogs, this one gets no Later link.
    TaskDialogText text = DialogText(L"重要提醒", L"当前版本Orvane网店管理软件停止使用", info);
    AddPageLink(text, info, L"了解详情");
    return text;
}

TaskDialogText AboutNoticeDialogText(const VersionFileInfo& info)
{
    TaskDialogText text = DialogText(L"重要提醒", L"Orvane软件公告", info);
    AddPageLink(text, info, L"了解详情");
    text.links.push_back({VersionAnswer::Later, L"以后再提醒"});
    return text;
}

TaskDialogText AboutUpdateDialogText(const VersionFileInfo& info)
{
    TaskDialogText text = DialogText(L"升级提醒", L"发现Orvane软件新版本", info);
    AddPageLink(text, info, L"下载新版本");
    text.links.push_back({VersionAnswer::Later, L"以后再提醒"});
    return text;
}
