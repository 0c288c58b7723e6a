#include "ui/MainFrame.h"

#include "common/CommandIds.h"
#include "common/FrameStyles.h"
#include "common/MainFrameCommands.h"
#include "common/SystemHelpers.h"
#include "common/WindowMessages.h"
#include "ui/CommandUpdate.h"
#include "ui/DStatusBar.h"
#include "ui/MainTrayIcon.h"
#include "ui/ReportFontSize.h"
#include "ui/TaskDialog.h"
#include "ui/ToastPopups.h"
#include "ui/WindowCall.h"
#include "ui/Workspaces.h"

#include <thread>
#include <vector>
#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/richmsgdlg.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>

namespace {

// The main toolbar's "帮助" popup has no command of its own.
constexpr int kHelpPopupTool = 0xEA01;
constexpr int kStatusBarId = 59393;
constexpr int kMainToolBarId = 59650;
constexpr int kWorkspaceBarId = 59651;
constexpr int kMenuBarId = 59652;
// The menu bar's buttons, one per popup of the workspace menu.
constexpr int kFirstMenuBarButton = 0x6B00;
constexpr int kLastMenuBarButton = 0x6B3F;
constexpr int kVersionTimerId = 1246;

struct PopupItem {
    int id;
    const wchar_t* caption;
    const wchar_t* description;
    bool startsGroup;
};

const std::vector<PopupItem> kAccountPopup = {
    {MainCommand::AddAccount, L"添加授权账号", L"", false},
    {MainCommand::RemoveAccount, L"取消授权账号", L"", false},
    {MainCommand::ImportAuthCodes, L"批量导入授权码", L"", false},
};
const std::vector<PopupItem> kDownloadPopup = {
    {MainCommand::DownloadIncremental, L"增量下载订单",
     L"只下载新增订单和状态变更的订单信息，速度快，不会漏单", false},
    {MainCommand::DownloadByCondition, L"根据条件下载订单", L"全量下载指定条件的订单信息", false},
    {MainCommand::DownloadTradeIds, L"下载指定订单号", L"全量下载指定订单号的订单信息", false},
};
// The skin popup is inserted before the last item.
const std::vector<PopupItem> kSettingsPopup = {
    {MainCommand::Settings, L"配置选项", L"系统配置项", false},
    {MainCommand::ExpressTemplates, L"电子面单模板配置", L"电子面单打印快递模板配置管理", false},
    {MainCommand::InvoiceTemplates, L"发货单模板配置", L"发货单打印项模板配置", false},
    {MainCommand::AccountInfo, L"账号信息", L"", true},
    {MainCommand::DatabaseQuery, L"数据库SQL操作",
     L"程序员专业操作，通过sql查看后台数据库，【谨慎使用！！！】", false},
    {MainCommand::ClearDatabase, L"清空数据库",
     L"清空本地订单记录，程序员专业操作，【谨慎使用！！！】", false},
    {MainCommand::BindSession, L"通过绑定session添加账号", L"直接粘贴店铺session，绑定授权到软件中",
     false},
    {MainCommand::UninstallProtect, L"卸载阿里PC保镖", L"", false},
};
const std::vector<PopupItem> kHelpPopup = {
    {MainCommand::CheckVersion, L"版本检查", L"", false},
    {MainCommand::Help, L"软件帮助", L"", false},
    {MainCommand::DownloadPage, L"软件下载页面", L"", false},
    {MainCommand::ShowLog, L"日志显示", L"", true},
    {MainCommand::About, L"关于", L"", true},
};

struct WorkspaceButton {
    int command;
    const wchar_t* caption;
    const wchar_t* description;
};
constexpr WorkspaceButton kWorkspaceButtons[] = {
    {MainCommand::TradeWorkspace, L"订单管理", L"店铺汇总、订单查询、批量备注"},
    {MainCommand::WaybillWorkspace, L"面单生成", L"拆单、合并、快递单号生成"},
    {MainCommand::PackageWorkspace, L"包裹管理", L"快递单打印、订单发货"},
};

void AppendItems(wxMenu& menu, const std::vector<PopupItem>& items, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i) {
        if (items[i].startsGroup && menu.GetMenuItemCount() > 0)
            menu.AppendSeparator();
        menu.Append(WxIdOfCommand(items[i].id), items[i].caption, items[i].description);
    }
}

// The bars paint their background in the style's colour.
class CFrameStyleToolBarArt : public wxAuiDefaultToolBarArt {
public:
    explicit CFrameStyleToolBarArt(const FrameStyle& style) : m_style(style)
    {
        wxFont font = *wxNORMAL_FONT;
        font.SetPixelSize(wxSize(0, style.fontHeight));
        SetFont(font);
    }
    wxAuiToolBarArt* Clone() override { return new CFrameStyleToolBarArt(m_style); }
    void DrawBackground(wxDC& dc, wxWindow*, const wxRect& rect) override
    {
        dc.SetBrush(wxBrush(wxColour(RgbOf(m_style.barColour))));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
    }
    void DrawPlainBackground(wxDC& dc, wxWindow* window, const wxRect& rect) override
    {
        DrawBackground(dc, window, rect);
    }
    // The default art writes labels in the system's button text colour,
    // unreadable on the dark styles: it draws all but the label, which is
    // written here in the style's text colour, dimmed for a disabled tool.
    void DrawButton(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item,
                    const wxRect& rect) override
    {
        wxAuiDefaultToolBarArt::DrawButton(dc, window, WithoutLabel(item), rect);
        DrawStyledLabel(dc, window, item, rect);
    }
    void DrawDropDownButton(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item,
                            const wxRect& rect) override
    {
        wxAuiDefaultToolBarArt::DrawDropDownButton(dc, window, WithoutLabel(item), rect);
        DrawStyledLabel(dc, window, item, rect);
    }
    static wxColour RgbOf(uint32_t rgb)
    {
        return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }

private:
    static wxAuiToolBarItem WithoutLabel(const wxAuiToolBarItem& item)
    {
        wxAuiToolBarItem copy(item);
        copy.SetLabel(wxString());
        return copy;
    }
    void DrawStyledLabel(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item,
                         const wxRect& rect)
    {
        if (!(GetFlags() & wxAUI_TB_TEXT) || item.GetLabel().empty())
            return;
        const wxColour text = RgbOf(m_style.textColour);
        const wxColour bar = RgbOf(m_style.barColour);
        const bool disabled = (item.GetState() & wxAUI_BUTTON_STATE_DISABLED) != 0;
        dc.SetFont(GetFont());
        dc.SetTextForeground(disabled ? Blend(text, bar) : text);
        const wxBitmap bitmap = item.GetCurrentBitmapFor(window);
        const int gap = window->FromDIP(3);
        int x = rect.x + gap;
        if (bitmap.IsOk())
            x += static_cast<int>(bitmap.GetLogicalWidth()) + gap;
        int width = 0, height = 0;
        dc.GetTextExtent(item.GetLabel(), &width, &height);
        dc.DrawText(item.GetLabel(), x, rect.y + (rect.height - height) / 2);
    }
    // Halfway between two colours.
    static wxColour Blend(const wxColour& a, const wxColour& b)
    {
        return wxColour((a.Red() + b.Red()) / 2, (a.Green() + b.Green()) / 2,
                        (a.Blue() + b.Blue()) / 2);
    }

    FrameStyle m_style;
};

void SendThemeToDescendants(wxWindow& window, int styleId)
{
    for (wxWindow* child : window.GetChildren()) {
        CWindowMessageEvent message(WindowMessage::ThemeChanged, styleId, 0);
        DeliverWindowMessage(*child, message);
        SendThemeToDescendants(*child, styleId);
    }
}

} // namespace

CMainFrame::CMainFrame(MainFrameSetup setup)
    : wxFrame(nullptr, wxID_ANY, kMainFrameTitle), m_setup(std::move(setup)),
      m_versionTimer(this, kVersionTimerId)
{
    SetMinSize(wxSize(kMainFrameMinWidth, kMainFrameMinHeight));
    SetPopupFrameStyle(kInitialPopupFrameStyle);

    m_book = new wxSimplebook(this, wxID_ANY);
    m_waybill = new CPrintExpressFrame(m_book);
    m_trade = new CTradeFrame(m_book);
    m_package = new CPackageFrame(m_book);
    // Not offered in this program.
    for (int hidden : {32899, 32878, 32879})
        m_trade->Menu().RemoveItem(hidden);
    for (CWorkspaceFrame* workspace :
         {static_cast<CWorkspaceFrame*>(m_waybill), static_cast<CWorkspaceFrame*>(m_trade),
          static_cast<CWorkspaceFrame*>(m_package)})
        m_book->AddPage(workspace, wxString());

    if (m_setup.readWorkspaceButtons)
        m_setup.readWorkspaceButtons(m_setup);
    m_workspaceButtonVisible[MainCommand::TradeWorkspace] = m_setup.showTradeWorkspace != 0;
    m_workspaceButtonVisible[MainCommand::WaybillWorkspace] = m_setup.showWaybillWorkspace != 0;
    m_workspaceButtonVisible[MainCommand::PackageWorkspace] = m_setup.showPackageWorkspace != 0;
    BuildBars();
    BuildStatusBar();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_rebar, 0, wxEXPAND);
    sizer->Add(m_book, 1, wxEXPAND);
    SetSizer(sizer);

    const int stored = m_setup.loadFrameStyle ? m_setup.loadFrameStyle() : 0;
    if (stored < 1) {
        ApplyFrameStyle(kDefaultFrameStyle);
        if (m_setup.saveFrameStyle)
            m_setup.saveFrameStyle(kDefaultFrameStyle);
    } else {
        ApplyFrameStyle(stored);
    }

    SwitchWorkspace(m_setup.startInWaybillWorkspace ? static_cast<CWorkspaceFrame*>(m_waybill)
                                                    : static_cast<CWorkspaceFrame*>(m_trade));
    ApplyReportFontSize(*this, m_setup.reportFontSize);

    const bool trayAvailable = m_setup.trayAvailable.value_or(wxTaskBarIcon::IsAvailable());
    if (trayAvailable) {
        m_tray = std::make_unique<CMainTrayIcon>([this](int id) { RunCommand(id); },
                                                 [this](int id) { return IsCommandEnabled(id); });
        m_tray->Start();
    }

    Bind(wxEVT_MENU, &CMainFrame::OnCommand, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnMenuKey, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_TIMER, &CMainFrame::OnVersionTimer, this, kVersionTimerId);
    Bind(EVT_POPUP_NOTIFY, &CMainFrame::OnPopupNotify, this);
    if (m_setup.fetchVersionFile)
        m_versionTimer.StartOnce(m_setup.versionCheckDelayMs);
}

CMainFrame::~CMainFrame()
{
    m_versionTimer.Stop();
}

void CMainFrame::ShowCentredOnScreen()
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const ScreenRect rect = GetCenteredScreenRect(screen.GetWidth(), screen.GetHeight());
    SetSize(screen.GetLeft() + rect.left, screen.GetTop() + rect.top, rect.right - rect.left,
            rect.bottom - rect.top);
    Show();
    Raise();
    Update();
}

void CMainFrame::BuildBars()
{
    m_rebar = new wxPanel(this, wxID_ANY);
    constexpr long kBarStyle = wxAUI_TB_TEXT | wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_PLAIN_BACKGROUND;
    // Plain windows in a sizer: the bars can be neither dragged, floated nor docked.
    m_workspaceBar = new wxAuiToolBar(m_rebar, WxIdOfCommand(kWorkspaceBarId), wxDefaultPosition,
                                      wxDefaultSize, kBarStyle);
    m_toolBar = new wxAuiToolBar(m_rebar, WxIdOfCommand(kMainToolBarId), wxDefaultPosition,
                                 wxDefaultSize, kBarStyle);
    m_menuBar = new wxAuiToolBar(m_rebar, WxIdOfCommand(kMenuBarId), wxDefaultPosition,
                                 wxDefaultSize, kBarStyle);
    m_menuBar->Bind(wxEVT_TOOL, &CMainFrame::OnMenuBarButton, this, kFirstMenuBarButton,
                    kLastMenuBarButton);
    BuildWorkspaceButtons();
    BuildMainToolBar();
    m_toolBar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &CMainFrame::OnToolDropDown, this);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_workspaceBar, 0, wxEXPAND);
    sizer->Add(m_menuBar, 1, wxEXPAND);
    sizer->Add(m_toolBar, 0, wxEXPAND);
    m_rebar->SetSizer(sizer);
}

void CMainFrame::BuildWorkspaceButtons()
{
    m_workspaceBar->ClearTools();
    const wxBitmap image = wxArtProvider::GetBitmap(wxART_REPORT_VIEW, wxART_TOOLBAR, {16, 16});
    for (const WorkspaceButton& button : kWorkspaceButtons)
        if (m_workspaceButtonVisible[button.command])
            m_workspaceBar->AddTool(WxIdOfCommand(button.command), button.caption, image,
                                    button.description, wxITEM_CHECK);
    m_workspaceBar->Realize();
    if (m_rebar)
        m_rebar->Layout();
}

void CMainFrame::BuildMainToolBar()
{
    const auto image = [](const wxArtID& id) {
        return wxArtProvider::GetBitmap(id, wxART_TOOLBAR, {16, 16});
    };
    m_toolBar->AddTool(WxIdOfCommand(MainCommand::AddAccount), L"添加授权账号/注销",
                       image(wxART_NEW), L"");
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(WxIdOfCommand(MainCommand::DownloadIncremental), L"下载订单",
                       image(wxART_GO_DOWN),
                       L"默认是增量下载订单；\r\n可选的下载方式有\r\n1：指定订单号下载；\r\n2："
                       L"根据条件下载订单；");
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(WxIdOfCommand(MainCommand::Settings), L"配置选项",
                       image(wxART_EXECUTABLE_FILE), L"");
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(WxIdOfCommand(kHelpPopupTool), L"帮助", image(wxART_HELP), L"");
    for (int tool : {MainCommand::AddAccount, MainCommand::DownloadIncremental,
                     MainCommand::Settings, kHelpPopupTool})
        m_toolBar->SetToolDropDown(WxIdOfCommand(tool), true);
    m_toolBar->Realize();
}

void CMainFrame::BuildStatusBar()
{
    m_statusBar = new CDStatusBar(this, WxIdOfCommand(kStatusBarId));
    m_statusBar->SetFieldsCount(3, kStatusPaneWidths);
    SetStatusBar(m_statusBar);
    m_statusBar->SetStatusText(L"版本:" + m_setup.fileVersionText, 1);
    m_statusBar->SetStatusText(L"Orvane软件", 2);
}

void CMainFrame::OnToolDropDown(wxAuiToolBarEvent& event)
{
    const int tool = CommandOfWxId(event.GetId());
    // The help tool is a popup only; the others run their command unless
    // the arrow was pressed.
    if (tool != kHelpPopupTool && !event.IsDropDownClicked()) {
        event.Skip();
        return;
    }
    wxMenu menu;
    switch (tool) {
    case MainCommand::AddAccount:
        AppendItems(menu, kAccountPopup, 0, kAccountPopup.size());
        break;
    case MainCommand::DownloadIncremental:
        AppendItems(menu, kDownloadPopup, 0, kDownloadPopup.size());
        break;
    case MainCommand::Settings: {
        AppendItems(menu, kSettingsPopup, 0, kSettingsPopup.size() - 1);
        auto* skins = new wxMenu;
        for (int id = MainCommand::FirstFrameStyle; id <= MainCommand::LastFrameStyle; ++id)
            skins->AppendCheckItem(WxIdOfCommand(id), FrameStyleOf(id).caption);
        menu.AppendSubMenu(skins, L"换肤")->SetId(WxIdOfCommand(MainCommand::SkinPopup));
        AppendItems(menu, kSettingsPopup, kSettingsPopup.size() - 1, kSettingsPopup.size());
        break;
    }
    default:
        AppendItems(menu, kHelpPopup, 0, kHelpPopup.size());
    }
    const wxRect rect = m_toolBar->GetToolRect(WxIdOfCommand(tool));
    m_toolBar->PopupMenu(&menu, rect.GetBottomLeft());
}

void CMainFrame::SwitchWorkspace(CWorkspaceFrame* workspace)
{
    if (!workspace)
        return;
    m_active = workspace;
    m_book->ChangeSelection(m_book->FindPage(workspace));
    SetMenuBarMenu(workspace);
    UpdateWorkspaceStatusText();
}

void CMainFrame::SetMenuBarMenu(CWorkspaceFrame* workspace)
{
    const WorkspaceMenu& description = workspace->Menu();
    if (description.resourceId == m_menuId)
        return;
    m_menuBar->ClearTools();
    for (size_t i = 0; i < description.popups.size(); ++i)
        m_menuBar->AddTool(kFirstMenuBarButton + static_cast<int>(i), description.popups[i].caption,
                           wxNullBitmap);
    m_menuBar->Realize();
    m_rebar->Layout();
    m_menuId = description.resourceId;
}

std::unique_ptr<wxMenu> CMainFrame::MenuBarPopup(size_t index) const
{
    if (!m_active || index >= m_active->Menu().popups.size())
        return nullptr;
    auto menu = std::make_unique<wxMenu>();
    for (const WorkspaceMenu::Item& item : m_active->Menu().popups[index].items)
        menu->Append(WxIdOfCommand(item.id), item.caption);
    return menu;
}

void CMainFrame::OnMenuBarButton(wxCommandEvent& event)
{
    PopupMenuBarMenu(event.GetId());
}

void CMainFrame::OnMenuKey(wxKeyEvent& event)
{
    // F10 opens the menu row's first menu, as it opens a window's menu bar.
    if (event.GetKeyCode() == WXK_F10 && event.GetModifiers() == wxMOD_NONE &&
        m_menuBar->GetToolCount() > 0) {
        PopupMenuBarMenu(m_menuBar->FindToolByIndex(0)->GetId());
        return;
    }
    event.Skip();
}

void CMainFrame::PopupMenuBarMenu(int tool)
{
    if (std::unique_ptr<wxMenu> menu =
            MenuBarPopup(static_cast<size_t>(tool - kFirstMenuBarButton))) {
        // The items' commands reach the frame through the bar, its parent chain.
        const wxRect rect = m_menuBar->GetToolRect(tool);
        m_menuBar->PopupMenu(menu.get(), rect.GetBottomLeft());
    }
}

void CMainFrame::UpdateWorkspaceStatusText()
{
    m_statusBar->SetStatusText(m_active ? m_active->StatusText() : std::wstring(), 0);
}

void CMainFrame::SetWorkspaceButtonVisible(int command, bool visible)
{
    auto found = m_workspaceButtonVisible.find(command);
    if (found == m_workspaceButtonVisible.end() || found->second == visible)
        return;
    found->second = visible;
    BuildWorkspaceButtons();
}

bool CMainFrame::IsWorkspaceButtonVisible(int command) const
{
    auto found = m_workspaceButtonVisible.find(command);
    return found != m_workspaceButtonVisible.end() && found->second;
}

void CMainFrame::ApplyFrameStyle(int styleId)
{
    const FrameStyle& style = FrameStyleOf(styleId);
    m_frameStyle = styleId;
    SetPopupFrameStyle(styleId);
    for (wxAuiToolBar* bar : {m_workspaceBar, m_menuBar, m_toolBar}) {
        bar->SetArtProvider(new CFrameStyleToolBarArt(style));
        bar->Realize();
    }
    m_rebar->SetBackgroundColour(CFrameStyleToolBarArt::RgbOf(style.barColour));
    m_statusBar->SetBackgroundColour(CFrameStyleToolBarArt::RgbOf(style.statusColour));
    m_statusBar->SetForegroundColour(CFrameStyleToolBarArt::RgbOf(style.textColour));
    SendThemeToDescendants(*this, styleId);
    Layout();
    Refresh();
}

CWorkspaceFrame* CMainFrame::WorkspaceOfCommand(int command) const
{
    switch (command) {
    case MainCommand::TradeWorkspace:
        return m_trade;
    case MainCommand::WaybillWorkspace:
        return m_waybill;
    case MainCommand::PackageWorkspace:
        return m_package;
    default:
        return nullptr; // the goods workspace is never created
    }
}

bool CMainFrame::HandlesItself(int id) const
{
    return WorkspaceOfCommand(id) || IsFrameStyleId(id) || id == MainCommand::SkinPopup ||
           id == MainCommand::TrayToggle || id == MainCommand::TrayExit ||
           (id == MainCommand::CheckVersion && m_setup.fetchVersionFile);
}

bool CMainFrame::IsCommandEnabled(int id) const
{
    if (id == MainCommand::TrayAbout)
        id = MainCommand::About;
    return HandlesItself(id) || m_setup.commands.count(id) ||
           (m_active && m_active->HasCommand(id));
}

bool CMainFrame::RunCommand(int id)
{
    if (CWorkspaceFrame* workspace = WorkspaceOfCommand(id)) {
        if (workspace != m_active)
            SwitchWorkspace(workspace);
        return true;
    }
    if (IsFrameStyleId(id)) {
        ApplyFrameStyle(id);
        if (m_setup.saveFrameStyle)
            m_setup.saveFrameStyle(id);
        return true;
    }
    switch (id) {
    case MainCommand::SkinPopup:
        return true;
    case MainCommand::TrayToggle:
        OnTrayToggle();
        return true;
    case MainCommand::TrayExit:
        OnTrayExit();
        return true;
    case MainCommand::CheckVersion:
        if (!m_setup.fetchVersionFile)
            return false;
        CheckVersionAtStart(VersionCheckOrigin::Command);
        return true;
    case MainCommand::TrayAbout:
        id = MainCommand::About;
        break;
    default:
        break;
    }
    auto found = m_setup.commands.find(id);
    if (found != m_setup.commands.end()) {
        found->second(*this);
        return true;
    }
    return m_active && m_active->RunCommand(id);
}

void CMainFrame::OnCommand(wxCommandEvent& event)
{
    if (!RunCommand(CommandOfWxId(event.GetId())))
        event.Skip();
}

bool CMainFrame::OwnsUpdateSource(const wxUpdateUIEvent& event) const
{
    wxObject* source = event.GetEventObject();
    if (auto* menu = wxDynamicCast(source, wxMenu))
        source = menu->GetWindow();
    return source == nullptr || source == this || source == m_workspaceBar || source == m_toolBar ||
           source == m_menuBar;
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event)
{
    // The bars and menus of the windows inside answer for their own ids.
    if (!IsCommandUpdate(event) || !OwnsUpdateSource(event)) {
        event.Skip();
        return;
    }
    // The popups without a command of their own always open.
    if ((event.GetId() >= kFirstMenuBarButton && event.GetId() <= kLastMenuBarButton) ||
        event.GetId() == WxIdOfCommand(kHelpPopupTool)) {
        event.Enable(true);
        return;
    }
    const int id = CommandOfWxId(event.GetId());
    event.Enable(IsCommandEnabled(id));
    if (WorkspaceOfCommand(id))
        event.Check(WorkspaceOfCommand(id) == m_active);
    else if (IsFrameStyleId(id))
        event.Check(id == m_frameStyle);
}

void CMainFrame::OnTrayToggle()
{
    if (!m_hiddenToTray) {
        Hide();
        m_hiddenToTray = true;
    } else {
        Show();
        Iconize(false);
        Raise();
        m_hiddenToTray = false;
    }
}

void CMainFrame::OnTrayExit()
{
    m_versionTimer.Stop();
    m_exiting = true;
    Close(true);
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // Hidden to the tray, the program stays reachable through the icon;
    // without a tray it would not be, so closing then ends it.
    if (!m_exiting && event.CanVeto() && m_tray) {
        if (!m_hiddenToTray)
            OnTrayToggle();
        event.Veto();
        return;
    }
    m_versionTimer.Stop();
    m_tray.reset();
    if (CPopupControl* toast = m_versionToast.get())
        toast->Destroy();
    // Frames without a parent (the goods window, the gift history) would
    // keep the program running after its main window is gone.
    const std::vector<wxWindow*> topWindows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : topWindows)
        if (window != this && !window->GetParent())
            window->Destroy();
    Destroy();
}

void CMainFrame::OnVersionTimer(wxTimerEvent&)
{
    CheckVersionAtStart(VersionCheckOrigin::Timer);
}

void CMainFrame::CheckVersionAtStart(VersionCheckOrigin origin)
{
    if (!m_setup.fetchVersionFile)
        return;
    // The fetch may take the HTTP layer's whole time-out: it runs on a thread
    // of its own that owns copies of what it uses, and its answer is dropped
    // when the frame is gone by then.
    std::thread([fetch = m_setup.fetchVersionFile, link = CWindowLink::Create(this), origin] {
        std::optional<std::string> reply = fetch();
        PostToWindow(link, [reply = std::move(reply), origin](wxWindow& window) {
            static_cast<CMainFrame&>(window).OnVersionFetched(origin, reply);
        });
    }).detach();
}

void CMainFrame::OnVersionFetched(VersionCheckOrigin origin,
                                  const std::optional<std::string>& reply)
{
    const VersionFileRead read = ReadVersionReply(reply);
    const VersionDecision decision = DecideStartCheck(read, m_setup.versionStamp);
    m_lastDecision = decision;
    m_updaterMd5 = read.info.updaterMd5;
    switch (decision.action) {
    case VersionAction::WithdrawnDialog:
        ShowWithdrawnDialog(read.info);
        break;
    case VersionAction::NoticeToast:
        m_versionToast = ShowUpgradePopup(kNoticeToastTitle, this, read.info.content);
        break;
    case VersionAction::UpdateToast:
        m_versionToast = ShowUpgradePopup(kUpdateToastTitle, this, read.info.content);
        break;
    case VersionAction::None:
        if (origin == VersionCheckOrigin::Command && decision.result == VersionCheckResult::Current)
            ShowInformation(kUpToDateText);
        break;
    }
}

void CMainFrame::ShowWithdrawnDialog(const VersionFileInfo& info)
{
    CTaskDialog dialog(this, WithdrawnDialogText(info));
    const int answer = dialog.ShowModal();
    if (answer == VersionAnswer::OpenPage && m_setup.openUrl)
        m_setup.openUrl(info.url);
    else if (answer == VersionAnswer::RunUpdater)
        StartUpdater(info.updaterMd5);
    // A withdrawn version ends whatever the user chose.
    if (m_setup.endProcess)
        m_setup.endProcess(0);
}

void CMainFrame::OnPopupNotify(wxCommandEvent& event)
{
    if (event.GetInt() == kUpgradeLinkId)
        StartUpdater(m_updaterMd5);
    else
        event.Skip();
}

void CMainFrame::StartUpdater(const std::wstring& updaterMd5)
{
    if (m_setup.startUpdater && m_setup.startUpdater(updaterMd5)) {
        if (m_setup.endProcess)
            m_setup.endProcess(0);
        return;
    }
    ShowInformation(kUpdaterErrorText);
}

void CMainFrame::ShowInformation(const std::wstring& text)
{
    wxRichMessageDialog dialog(this, text, L"DaxClient", wxOK | wxICON_INFORMATION);
    dialog.ShowModal();
}
