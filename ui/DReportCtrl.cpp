/*
 * Builds the dialog grid in one call; the base window comes first, because the header, columns and
 * helper windows are set up on it.
 */
#include "ui/DReportCtrl.h"

bool CDReportCtrl::Create(const wxRect& rect, wxWindow* parent, wxWindowID id)
{
    if (!CDReportCtrlBase::Create(parent, id, rect.GetPosition(), rect.GetSize()))
        return false;
    if (!IsOwnHeaderInstalled())
        InstallOwnHeader();
    SetPaintTexts(wxString::FromUTF8("拖动字段到这里进行分组显示"), wxString::FromUTF8("空白表格"),
                  wxString::FromUTF8("分类:"));
    CreateColumns(GetFirstDataItemIndex());
    CreateFieldChooser();
    CreateFilterEdit();
    return true;
}
