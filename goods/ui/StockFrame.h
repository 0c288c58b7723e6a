#pragma once

// CStockFrame: the stock workspace. Its left column is the stock shortcut
// bar (account box and the three stock panes), its right column the stock
// list. Its commands sign stock accounts in (32775), download the current
// account's goods (32777) and read goods files (32780); its menu is 131.
// The main frame keeps a slot for it but creates it nowhere: it is built
// by CreateStockWorkspace, which tests call. UI thread only.

#include "common/JsonItemRef.h"
#include "goods/GoodsSearchParam.h"
#include "goods/StockSignIn.h"
#include "net/ui/LoginDialogSupport.h"
#include "ui/WorkspaceFrame.h"

#include <functional>
#include <memory>
#include <string>
#include <wx/panel.h>

class CControlGallery;
class CDSplitterWnd;
class CShortcutColumn;
class CShortcutPaneInstockGoods;
class CShortcutPaneLocalGoods;
class CShortcutPaneOnsaleGoods;
class CStockReportFrame;
class CStockShortcutBar;
class CWindowMessageEvent;
class CDownloadTBStockShortItemDlg;
class CTaobaoClient;
struct ChosenFiles;

namespace StockCommand {
constexpr int SignIn = 32775;
constexpr int DownloadGoods = 32777;
constexpr int ImportGoodsFiles = 32780;
constexpr int Inert1 = 32779;
constexpr int Inert2 = 32781;
} // namespace StockCommand

inline constexpr const wchar_t* kChooseAccountText = L"请在导航栏上选择操作的账号";

/// The menu the main frame loads for the workspace (131).
WorkspaceMenu StockWorkspaceMenu();

class CStockFrame : public wxPanel {
public:
    static constexpr int kGalleryThreshold = 4;
    static constexpr int kSignInNotifyCode = 100;

    /// Runs a sign-in dialog (web or code) modally; fills login on OK and
    /// returns the dialog's answer (wxID_OK, 4369 to switch, or other).
    using SignInDialog = std::function<int(bool web, AppUserSession& login)>;
    /// Shows an information box.
    using MessageFunction = std::function<void(const wxString& text)>;
    /// Chooses goods files; the number of names.
    using FileChooser = std::function<int(ChosenFiles& files)>;

    CStockFrame(wxWindow* parent, StockAccountContext accounts, SignInDialog signIn);
    ~CStockFrame() override;

    // Commands and messages.
    void OnSignIn();
    /// A notification (code 100) from control 32775: a button signs in, a
    /// gallery signs its clicked account out; 1 when handled.
    long OnSignInNotify(wxWindow* control);
    void OnDownloadGoods();
    void OnImportGoodsFiles();
    /// The search message: loads the list of the record (0).
    long OnGoodsSearch(GoodsSearchParam& record);
    void OnAccountChanged();
    long OnShortcutBarNotify(int code);
    /// The current account into nick; false (after the box) when there is none.
    bool GetAccountOrWarn(std::wstring& nick);
    /// Runs a command of the workspace's menu; false when it has none.
    bool RunCommand(int id);

    /// The optional account gallery (nothing attaches one in the program).
    void SetAccountGallery(CControlGallery* gallery) { m_gallery = gallery; }
    CControlGallery* AccountGallery() const { return m_gallery; }

    void SetMessageFunction(MessageFunction message) { m_message = std::move(message); }
    void SetFileChooser(FileChooser chooser) { m_chooseFiles = std::move(chooser); }
    /// Called with each download dialog before it runs (tests set its request).
    void SetDownloadPreparation(std::function<void(CDownloadTBStockShortItemDlg&)> prepare)
    {
        m_prepareDownload = std::move(prepare);
    }

    const WorkspaceMenu& Menu() const { return m_menu; }
    CDSplitterWnd* Splitter() const { return m_splitter; }
    CStockShortcutBar* ShortcutBar() const { return m_bar; }
    CShortcutPaneOnsaleGoods* OnSalePane() const { return m_onSale; }
    CShortcutPaneInstockGoods* WarehousePane() const { return m_warehouse; }
    CShortcutPaneLocalGoods* LocalPane() const { return m_local; }
    /// The list in the right column, or null.
    CStockReportFrame* ReportFrame() const;

private:
    void CreateShortcutBar();
    void OnWindowMessage(CWindowMessageEvent& event);
    /// Through the message function, or an information box.
    void ShowMessage(const wxString& text);
    void SignOut(const std::wstring& nick);
    void FitGallery();

    WorkspaceMenu m_menu;
    StockAccountContext m_accounts;
    SignInDialog m_signIn;
    MessageFunction m_message;
    FileChooser m_chooseFiles;
    std::function<void(CDownloadTBStockShortItemDlg&)> m_prepareDownload;
    CControlGallery* m_gallery = nullptr;
    CDSplitterWnd* m_splitter;
    CStockShortcutBar* m_bar = nullptr;
    CShortcutPaneOnsaleGoods* m_onSale = nullptr;
    CShortcutPaneInstockGoods* m_warehouse = nullptr;
    CShortcutPaneLocalGoods* m_local = nullptr;
    std::unique_ptr<CShortcutColumn> m_column;
};

/// The sign-in dialogs of the program: the code sign-in first (this build
/// has no web engine), the web sign-in after a switch; both for the goods
/// application's key, with the login pages of the settings.
CStockFrame::SignInDialog ProgramStockSignInDialog(wxWindow* parent, const std::wstring& appKey,
                                                   const LoginPageSettings& pages,
                                                   UrlOpener openUrl, CTaobaoClient& client,
                                                   CCredentialList& credentials);

/// Creates the stock workspace on parent with the process's databases,
/// credential and account lists, the goods application of the settings and
/// the program's sign-in dialogs.
CStockFrame* CreateStockWorkspace(wxWindow* parent);
