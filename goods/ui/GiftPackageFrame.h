#pragma once

// CGiftPackageFrame: the gift history window "发货历史订单", a top-level
// window of its own. Its left column is the shortcut bar "发货管理导航" with
// the search form ("查询") and the lookup of pasted waybill or order numbers
// ("对账查询"); its right column the gift list (CGiftReportFrame). A search
// from either pane arrives as the search message with a GiftSearchParam and
// goes on to the list. At most one exists: OpenGiftHistoryFrame opens it or
// brings it forward, and closing it forgets it. UI thread only.

#include <memory>
#include <wx/frame.h>

class CDSplitterWnd;
class CGiftPreciseSearchShortcutPane;
class CGiftReportFrame;
class CGiftSearchOptionPane;
class CGiftSearchShortcutPane;
class CGiftShortcutBar;
class CShortcutColumn;
class CWindowMessageEvent;

class CGiftPackageFrame : public wxFrame {
public:
    static constexpr int kSearchFormId = 17185;

    /// The open gift history window, or null.
    static CGiftPackageFrame* Existing();

    CDSplitterWnd* Splitter() const { return m_splitter; }
    CGiftShortcutBar* ShortcutBar() const { return m_bar; }
    CGiftSearchShortcutPane* SearchPane() const { return m_searchPane; }
    CGiftPreciseSearchShortcutPane* PrecisePane() const { return m_precisePane; }
    CGiftSearchOptionPane* SearchForm() const { return m_form; }
    /// The list in the right column, or null.
    CGiftReportFrame* ReportFrame() const;

    /// The shortcut bar's notification: its minimise button narrows the
    /// left column to 32 pixels and widens it again to 250.
    long OnShortcutBarNotify(int code);

private:
    friend void OpenGiftHistoryFrame();
    CGiftPackageFrame();
    ~CGiftPackageFrame() override;

    void CreateShortcutBar();
    void OnWindowMessage(CWindowMessageEvent& event);

    CDSplitterWnd* m_splitter = nullptr;
    CGiftShortcutBar* m_bar = nullptr;
    CGiftSearchShortcutPane* m_searchPane = nullptr;
    CGiftPreciseSearchShortcutPane* m_precisePane = nullptr;
    CGiftSearchOptionPane* m_form = nullptr;
    std::unique_ptr<CShortcutColumn> m_column;
};

/// Brings the open gift history window to the top, restored and where it
/// was; otherwise opens one over the centred three quarters of the screen.
void OpenGiftHistoryFrame();
