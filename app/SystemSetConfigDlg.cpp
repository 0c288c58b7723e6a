#include "app/SystemSetConfigDlg.h"

#include "common/MainFrameCommands.h"
#include "ui/DReportCtrlBase.h"
#include "ui/EscapeCloses.h"
#include "ui/MainFrame.h"
#include "ui/ReportFontSize.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>

namespace {

struct Choice {
    const wchar_t* caption;
    int value;
};

// A stored value that matches no choice is shown as its number, so opening
// the dialog never changes it.
wxEnumProperty* ChoiceProperty(const wxString& caption, const wxString& name,
                               std::initializer_list<Choice> choices, int value)
{
    wxPGChoices list;
    bool known = false;
    for (const Choice& choice : choices) {
        list.Add(choice.caption, choice.value);
        known = known || choice.value == value;
    }
    if (!known)
        list.Add(wxString::Format("%d", value), value);
    return new wxEnumProperty(caption, name, list, value);
}

constexpr Choice kLogLevels[] = {{L"系统错误", 300}, {L"信息日志", 600}, {L"调试日志", 700}};
constexpr Choice kShowChoices[] = {{L"隐藏", 0}, {L"显示", 1}};
constexpr const wchar_t* kUnusableBrowserText = L"所选的浏览器程序不存在或不能运行：\n";

struct WorkspaceItem {
    CSystemSetConfigDlg::Item item;
    int command;
    SettingKey key;
};
constexpr WorkspaceItem kWorkspaceItems[] = {
    {CSystemSetConfigDlg::ShowTrade, MainCommand::TradeWorkspace, SettingKey::ShowTradeWorkspace},
    {CSystemSetConfigDlg::ShowWaybill, MainCommand::WaybillWorkspace,
     SettingKey::ShowWaybillWorkspace},
    {CSystemSetConfigDlg::ShowPackage, MainCommand::PackageWorkspace,
     SettingKey::ShowPackageWorkspace},
};

// The numbers a number item takes: its range, and 0 where 0 means the
// default. The range is the one its description states.
struct NumberRange {
    CSystemSetConfigDlg::Item item;
    const wchar_t* caption;
    long lowest;
    long highest;
    bool zeroAllowed;
};
constexpr NumberRange kNumberRanges[] = {
    {CSystemSetConfigDlg::ShortcutPageSize, L"查询快捷方式返回记录条数", 1, 1000000, false},
    {CSystemSetConfigDlg::ReportFontSize, L"报表内容字体大小", 14, 28, true},
};

} // namespace

std::wstring CSystemSetConfigDlg::OutOfRangeText(Item item, long value)
{
    for (const NumberRange& range : kNumberRanges) {
        if (range.item != item)
            continue;
        if ((value >= range.lowest && value <= range.highest) || (range.zeroAllowed && value == 0))
            return {};
        return std::wstring(range.caption) + L"取值范围[" + std::to_wstring(range.lowest) + L"-" +
               std::to_wstring(range.highest) + L"]" +
               (range.zeroAllowed ? L"，或0（默认）" : L"") + L"，输入的" + std::to_wstring(value) +
               L"不在范围内";
    }
    return {};
}

wxString CSystemSetConfigDlg::PropertyName(Item item)
{
    return wxString::Format("item%d", static_cast<int>(item));
}

namespace {

constexpr int kDescriptionHeight = 96;

} // namespace

CSystemSetConfigDlg::CSystemSetConfigDlg(wxWindow* parent, SystemSettings& settings,
                                         CMainFrame* frame, std::function<void()> syncTemplates)
    : wxDialog(parent, wxID_ANY, L"系统配置窗口", wxDefaultPosition, wxSize(640, 480),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_settings(settings), m_frame(frame)
{
    // The manager lays its parts out on its first size event, before it knows
    // its width: a description box it has by then is sized from a placeholder
    // width (GTK reports a negative width). The box comes once the width is known.
    m_manager = new wxPropertyGridManager(this, 1225, wxDefaultPosition, GetClientSize(),
                                          wxPG_DEFAULT_STYLE);
    m_manager->SendSizeEvent();
    m_manager->SetWindowStyleFlag(m_manager->GetWindowStyleFlag() | wxPG_DESCRIPTION);
    m_manager->SetDescBoxHeight(kDescriptionHeight);
    wxPropertyGrid* grid = m_manager->GetGrid();
    auto* category = grid->Append(new wxPropertyCategory(L"系统配置"));

    const auto add = [&](wxPGProperty* property, const wchar_t* help) {
        grid->AppendIn(category, property);
        if (help)
            grid->SetPropertyHelpString(property, help);
    };
    const auto value = [&](SettingKey key) { return m_settings.Value(key).load(); };

    add(ChoiceProperty(L"日志输出级别", PropertyName(LogLevel),
                       {kLogLevels[0], kLogLevels[1], kLogLevels[2]}, value(SettingKey::LogLevel)),
        L"日志文件daxclient.log写入日志级别，便于分析程序错误；【该项变更，软件重启才生效】");
    auto* browser = new wxFileProperty(L"默认浏览器", PropertyName(Browser),
                                       wxString::FromUTF8(m_settings.BrowserProgram()));
    browser->SetAttribute(wxPG_FILE_SHOW_FULL_PATH, true);
    browser->SetAttribute(wxPG_FILE_WILDCARD, "exe files (*.exe)|*.exe|All files (*)|*");
    add(browser, L"这里可以指定系统使用的浏览器程序，为空时使用操作系统默认的浏览器");
    add(ChoiceProperty(L"一键生成包裹后自动打印电子面单", PropertyName(BuildThenPrint),
                       {{L"弹框提醒", 0}, {L"不打印", 1}, {L"打印", 2}},
                       value(SettingKey::BuildThenPrint)),
        L"在生成包裹后，是否马上打印电子面单？选择“打印”则继续打印面单，选择“不打印”可以从包裹管理"
        L"里手动打印电子面单");
    add(ChoiceProperty(L"打印电子面单后自动执行发货", PropertyName(PrintThenConsign),
                       {{L"弹框提醒", 0}, {L"不发货", 1}, {L"发货", 2}},
                       value(SettingKey::PrintThenConsign)),
        L"在打印电子面单后，是否马上执行发货？选择“发货”则执行订单发货，选择“不发货”可以从包裹管理"
        L"里手动执行包裹发货");
    add(new wxIntProperty(L"查询快捷方式返回记录条数", PropertyName(ShortcutPageSize),
                          value(SettingKey::ShortcutPageSize)),
        L"查询快捷方式一次返回的记录条数；取值范围[1-1000000],系统默认50000");
    add(ChoiceProperty(L"快捷方式是否查询已隐藏的记录", PropertyName(ShortcutShowsHidden),
                       {kShowChoices[0], kShowChoices[1]},
                       value(SettingKey::ShortcutShowsHidden) != 0 ? 1 : 0),
        L"查询快捷方式是否查询已隐藏的记录");
    add(new wxIntProperty(L"报表内容字体大小", PropertyName(ReportFontSize),
                          value(SettingKey::ReportFontSize)),
        L"配置完报表内容字体大小后，重启软件。数值0：表示默认字体；取值范围[14-28],系统默认18");
    const wchar_t* workspaceCaptions[] = {L"【订单管理】窗口显示", L"【面单生成管理】窗口显示",
                                          L"【包裹(面单)管理】窗口显示"};
    const wchar_t* workspaceHelp[] = {L"主窗口中显示或隐藏【订单管理】功能",
                                      L"主窗口中显示或隐藏【面单生成管理】功能",
                                      L"主窗口中显示或隐藏【包裹管理】功能"};
    for (size_t i = 0; i < std::size(kWorkspaceItems); ++i) {
        const bool shown = m_frame && m_frame->IsWorkspaceButtonVisible(kWorkspaceItems[i].command);
        add(ChoiceProperty(workspaceCaptions[i], PropertyName(kWorkspaceItems[i].item),
                           {kShowChoices[0], kShowChoices[1]}, shown ? 1 : 0),
            workspaceHelp[i]);
    }
    // The caption column fits the longest caption.
    grid->SetSplitterLeft();

    m_syncButton = new wxButton(this, kSyncTemplatesVerb, L"同步平台标准电子面单模板");
    m_syncButton->Enable(static_cast<bool>(syncTemplates));
    m_syncButton->Bind(wxEVT_BUTTON, [sync = std::move(syncTemplates)](wxCommandEvent&) {
        if (sync)
            sync();
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_manager, 1, wxEXPAND);
    sizer->Add(m_syncButton, 0, wxALL, 4);
    SetSizer(sizer);
    // The grid reports its changes through its manager.
    m_manager->Bind(wxEVT_PG_CHANGING, &CSystemSetConfigDlg::OnChanging, this);
    m_manager->Bind(wxEVT_PG_CHANGED, &CSystemSetConfigDlg::OnChanged, this);
    CloseOnEscape(*this);
    // Bound after the close: it runs first. Escape while a value's editor is
    // open ends the edit only (what was typed goes, the stored value stays);
    // the next Escape closes. The editor goes once the key is handled.
    Bind(wxEVT_CHAR_HOOK, [this, grid](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_ESCAPE || !grid->GetSelection() ||
            !grid->GetEditorControl()) {
            event.Skip();
            return;
        }
        CallAfter([this] { DropValueEdit(); });
    });
    // Smaller, the grid, its description or the button would be cut off.
    SetMinSize(GetSize());
    CentreOnParent();
}

wxPropertyGrid* CSystemSetConfigDlg::Grid() const
{
    return m_manager->GetGrid();
}

void CSystemSetConfigDlg::OnChanging(wxPropertyGridEvent& event)
{
    for (const NumberRange& range : kNumberRanges) {
        if (event.GetPropertyName() != PropertyName(range.item))
            continue;
        const std::wstring refusal = OutOfRangeText(range.item, event.GetValue().GetLong());
        if (refusal.empty())
            return;
        Refuse(event, refusal);
        return;
    }
    if (event.GetPropertyName() != PropertyName(Browser))
        return;
    // Empty means the desktop's own handler; anything else must be a program.
    const wxString program = event.GetValue().GetString();
    if (program.empty() || IsBrowserProgramUsable(program.utf8_string()))
        return;
    Refuse(event, std::wstring(kUnusableBrowserText) + program.ToStdWstring());
}

void CSystemSetConfigDlg::Refuse(wxPropertyGridEvent& event, const std::wstring& message)
{
    // Refused: once the grid is done with the change the edit ends, so the
    // stored value shows again and the typed text is not offered once more
    // when the message takes the focus; then the message.
    // The editor may report one Return twice: one message is enough.
    event.Veto();
    event.SetValidationFailureBehavior(wxPG_VFB_BEEP);
    m_lastRefusal = message;
    if (m_refusalPending)
        return;
    m_refusalPending = true;
    CallAfter([this, message] {
        DropValueEdit();
        wxMessageBox(wxString(message), wxString(L"提示"), wxOK | wxICON_WARNING, this);
        m_refusalPending = false;
    });
}

void CSystemSetConfigDlg::DropValueEdit()
{
    // Unselecting alone would store what the editor holds.
    wxPropertyGrid* grid = Grid();
    grid->EditorsValueWasNotModified();
    grid->RefreshEditor();
    grid->ClearSelection(false);
}

void CSystemSetConfigDlg::OnChanged(wxPropertyGridEvent& event)
{
    wxPGProperty* property = event.GetProperty();
    if (!property)
        return;
    long id = 0;
    property->GetName().Mid(4).ToLong(&id);
    const int number = property->GetValue().GetInteger();
    switch (id) {
    case LogLevel:
        m_settings.StoreInteger(SettingKey::LogLevel, number);
        break;
    case BuildThenPrint:
        m_settings.StoreInteger(SettingKey::BuildThenPrint, number);
        break;
    case PrintThenConsign:
        m_settings.StoreInteger(SettingKey::PrintThenConsign, number);
        break;
    case ShortcutPageSize:
        m_settings.StoreInteger(SettingKey::ShortcutPageSize, number);
        break;
    case ShortcutShowsHidden:
        m_settings.StoreInteger(SettingKey::ShortcutShowsHidden, number == 1 ? 1 : 0);
        break;
    case ReportFontSize:
        m_settings.StoreInteger(SettingKey::ReportFontSize, number);
        CDReportCtrlBase::SetReportFontSize(number);
        if (number > 8)
            for (wxWindow* window : wxTopLevelWindows)
                ApplyReportFontSize(*window, number);
        break;
    case Browser:
        // The value, not its shown text, which may be the file name alone.
        m_settings.StoreBrowserProgram(property->GetValue().GetString().utf8_string());
        break;
    default:
        for (const WorkspaceItem& item : kWorkspaceItems)
            if (item.item == id) {
                const bool shown = number == 1;
                if (m_frame)
                    m_frame->SetWorkspaceButtonVisible(item.command, shown);
                // 2, not 1: a choice made here is never overridden.
                m_settings.StoreInteger(item.key, shown ? 2 : 0);
            }
    }
}
