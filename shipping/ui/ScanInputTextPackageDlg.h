#pragma once

// CScanInputTextPackageDlg: the scan window that finds a package by the
// scanned code (waybill number, package number or partner code) and runs one
// action on it in its action window; and its three windows:
//   CPrintExpressScanInputTextDlg   prints the package's e-waybill
//   CPrintInvoiceScanInputTextDlg   prints its delivery note (template chosen
//                                   when the window opens)
//   CConsignmentScanInputTextDlg    consigns it
//
// The worker never opens a window: it asks the UI thread to make the action
// window, which is shown without a modal loop and without taking the focus
// from the input (a scanner's Enter must never press one of its buttons),
// and waits for its end code; scans queue meanwhile. A package that is only
// found removed gets the error row "包裹已删除" and no action.

#include "db/UserDB.h"
#include "net/PlatformCallContext.h"
#include "shipping/ui/ScanInputTextDialog.h"

#include <functional>

class wxDialog;

/// What the scan windows reach outside themselves; tests pass their own.
struct ScanWindowServices {
    /// The open trade database, or null.
    std::function<CUserDB*()> tradeDB;
    /// The delivery-note template: 0 none, the id, or below 0 when cancelled.
    std::function<int(wxWindow* parent)> chooseInvoiceTemplate;
    /// Runs the delivery-note template manager modally.
    std::function<void(wxWindow* parent)> manageInvoiceTemplates;
    const PlatformCallContext* context = &DefaultPlatformCallContext();
    /// Makers of the action windows on a package filter (UI thread); empty:
    /// the program's windows on tradeDB and context.
    std::function<wxDialog*(const std::wstring& filter)> makeExpressPrint;
    std::function<wxDialog*(int templateId, const std::wstring& filter)> makeInvoicePrint;
    std::function<wxDialog*(const std::wstring& filter)> makeConsignment;
};

class CScanInputTextPackageDlg : public CScanInputTextDialog {
public:
    CScanInputTextPackageDlg(wxWindow* parent, ScanCodeKind kind, std::wstring title,
                             ScanWindowServices services);
    ~CScanInputTextPackageDlg() override;

    ScanCodeKind Kind() const { return m_processor.Kind(); }
    /// The action window shown now, or null. UI thread.
    wxDialog* ActionWindow() const { return m_actionWindow; }

protected:
    int ProcessInput(const std::wstring& text) override;
    /// Worker: the action on the package; true when its window ended with OK.
    virtual bool ProcessPackage(int packageId) = 0;
    /// Worker: makes the window on the UI thread from the package filter
    /// " (id=N)", shows it and waits for its end; true for wxID_OK.
    bool RunActionWindow(int packageId, std::function<wxDialog*(const std::wstring& filter)> make);

    const ScanWindowServices& Services() const { return m_services; }

private:
    ScanWindowServices m_services;
    CScanPackageProcessor m_processor;
    wxDialog* m_actionWindow = nullptr;
};

class CPrintExpressScanInputTextDlg : public CScanInputTextPackageDlg {
public:
    CPrintExpressScanInputTextDlg(wxWindow* parent, ScanCodeKind kind, ScanWindowServices services);

protected:
    bool ProcessPackage(int packageId) override;
};

class CPrintInvoiceScanInputTextDlg : public CScanInputTextPackageDlg {
public:
    CPrintInvoiceScanInputTextDlg(wxWindow* parent, ScanCodeKind kind, ScanWindowServices services);
    int TemplateId() const { return m_templateId; }
    /// Asks for the template first; without one the window is not shown.
    int ShowModal() override;

protected:
    bool ProcessPackage(int packageId) override;

private:
    int m_templateId = 0;
};

class CConsignmentScanInputTextDlg : public CScanInputTextPackageDlg {
public:
    CConsignmentScanInputTextDlg(wxWindow* parent, ScanCodeKind kind, ScanWindowServices services);

protected:
    bool ProcessPackage(int packageId) override;
};
