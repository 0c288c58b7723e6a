#include "packages/ui/BuildExchangeDlg.h"

#include "packages/ui/ExchangeRecord.h"
#include "packages/ui/ExchangeReportCtrl.h"

CBuildExchangeDlg::CBuildExchangeDlg(CPackageInfoList& packages, wxWindow* parent, CUserDB& db,
                                     const PlatformCallContext& context)
    : CBuildRunDlgBase(parent), m_build(packages, db, context)
{
}

CBuildExchangeDlg::~CBuildExchangeDlg()
{
    // The job uses this class's members: it must end before they go.
    StopRun();
}

void CBuildExchangeDlg::SetTemplate(int id, const std::wstring& displayName)
{
    m_build.SetTemplate(id, displayName);
}

void CBuildExchangeDlg::SetStartNumber(const std::wstring& number)
{
    m_build.SetStartNumber(number);
}

void CBuildExchangeDlg::OnInitDialog()
{
    CreateReportCtrl();
    CreateLayout(m_exchangeGrid);
    // The template is read when the sheets are made; the button stays
    // visible, so a press builds as soon as the rows are in.
    ApplyStatus(m_build.SummaryMarkup());
    PostLoad();
}

void CBuildExchangeDlg::CreateReportCtrl()
{
    m_exchangeGrid = new CExchangeReportCtrl;
    m_exchangeGrid->SetTickColumnOn(false);
    m_exchangeGrid->Create(wxRect(0, 0, 900, 400), this, kGridId);
    m_exchangeGrid->SetMultilineView(true);
    m_exchangeGrid->GetCore().SetPreviewMode(true);
    // Rows leave only between loading and building: the worker holds the
    // row list otherwise.
    m_exchangeGrid->SetRemoveHandler([this](CDReportRecordBase&, size_t index) {
        if (GetState() != Loaded)
            return false;
        m_build.RemoveRow(index);
        return true;
    });
    SetReplacementGrid(m_exchangeGrid);
}

void CBuildExchangeDlg::RunLoad()
{
    m_build.LoadRows(*this, StopEvent());
}

bool CBuildExchangeDlg::RunBuild()
{
    return m_build.BuildSlips(*this, StopEvent());
}

bool CBuildExchangeDlg::AddRow(CPackageInfo& package, const ExchangeRowState& state)
{
    return SendRecord(std::make_unique<CExchangeRecord>(package, state));
}

void CBuildExchangeDlg::UpdateRow(size_t row, const ExchangeRowState& state)
{
    OnWindow([row, state](CBuildRunDlgBase& base) {
        auto& dialog = static_cast<CBuildExchangeDlg&>(base);
        CExchangeReportCtrl* grid = dialog.m_exchangeGrid;
        const auto& records = grid->GetCore().GetRecords();
        if (row >= records.size())
            return;
        auto& record = static_cast<CExchangeRecord&>(*records[row]);
        const bool previewChanged = record.m_previewText != state.preview;
        record.SetState(state);
        RefreshRow(*grid, previewChanged);
    });
}
