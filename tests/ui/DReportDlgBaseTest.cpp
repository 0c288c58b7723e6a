/*
 * Tests a report dialog that fills its grid from a worker job while the modal loop runs.
 * BuildDialog sends records from the worker and, after each one, has the UI thread note how many
 * rows are on show; atomics carry the job's progress to the tests. A modal driver watches those
 * atomics and ends the dialog once the job has finished or has sent enough. The tests then check
 * the batch sizes, which grid is used and that the worker stops.
 */
#include "ui/DReportDlgBase.h"

#include "tests/support/ReportTestRecords.h"
#include "tests/ui/UiTestPump.h"

#include <atomic>
#include <gtest/gtest.h>
#include <wx/gauge.h>

namespace {

using daxtest::CModalDriver;

constexpr std::uintptr_t kBuildJob = 258;

/// The grid a building dialog brings: one text column, no tick column.
class BuildGrid : public CDReportCtrl {
public:
    void CreateColumns(int first) override
    {
        AddColumn(std::make_unique<CDReportColumn>(first, L"包裹", 120));
    }
};

/// A dialog whose job builds `records` records (or, with 0, builds until it
/// is cancelled) and notes, on the UI thread, how many rows the grid showed
/// after each record arrived.
class BuildDialog : public CDReportDlgBase {
public:
    BuildDialog(int records, bool ownGrid)
        : CDReportDlgBase(nullptr, wxID_ANY, wxString::FromUTF8("生成包裹")),
          m_link(CWindowLink::Create(this)), m_records(records), m_ownGrid(ownGrid)
    {
    }
    // Stops the worker while the members DoWork uses still exist; by the time the base destructor
    // runs they are gone.
    ~BuildDialog() override { Stop(); }

    std::vector<size_t> shownAfter; ///< UI thread
    std::atomic<bool> jobEnded{false};
    std::atomic<int> sent{0};
    std::atomic<bool> lastSendFailed{false};

protected:
    void OnInitDialog() override
    {
        if (m_ownGrid) {
            // The replacement has to be in place before the base OnInitDialog runs; without one
            // the dialog ends up with a default grid under the same id.
            auto* grid = new BuildGrid;
            grid->SetTickColumnOn(false);
            grid->Create(wxRect(0, 0, 400, 300), this, kGridId);
            ContentSizer()->Add(grid, 1, wxEXPAND);
            SetReplacementGrid(grid);
        }
        CDReportDlgBase::OnInitDialog();
        // Posted last, so that the grid is set up before the first record arrives.
        PostJob(kBuildJob);
    }
    void DoWork(std::uintptr_t key, std::uint32_t, void*) override
    {
        if (key != kBuildJob)
            return;
        for (int i = 0; m_records == 0 || i < m_records; ++i) {
            if (CancelEvent().IsSet())
                break;
            auto record = std::make_unique<daxtest::TextRecord>(
                L"p" + std::to_wstring(i), std::vector<std::wstring>{L"包裹" + std::to_wstring(i)});
            if (!SendRecord(std::move(record))) {
                lastSendFailed = true;
                break;
            }
            ++sent;
            // The grid belongs to the UI thread, so the worker has the count taken there. The cast
            // holds because m_link was made from this very dialog.
            SendToWindow(
                m_link,
                [](wxWindow& window) {
                    auto& dialog = static_cast<BuildDialog&>(window);
                    dialog.shownAfter.push_back(dialog.GetReportGrid()->GetCore().GetRows().size());
                    return 1L;
                },
                &CancelEvent());
        }
        if (!CancelEvent().IsSet())
            PopulateGrid();
        // Set after the final populate, because a driver waiting for it closes the dialog as soon
        // as it is true.
        jobEnded = true;
    }

private:
    WindowLinkPtr m_link;
    int m_records;
    bool m_ownGrid;
};

// Reduces the counts to the values at which the grid grew: {0, 2, 2, 5} gives {2, 5}. Starting
// from 0 drops the records sent before the first populate.
std::vector<size_t> PopulatePoints(const std::vector<size_t>& shownAfter)
{
    std::vector<size_t> points;
    size_t last = 0;
    for (size_t shown : shownAfter)
        if (shown != last)
            points.push_back(last = shown);
    return points;
}

TEST(DReportDlgBase, RecordsArePopulatedInGrowingBatchesThenByTheJob)
{
    CDReportDlgBase::SharedRecordCounter() = 0;
    BuildDialog dialog(600, true);
    CModalDriver driver([&] {
        if (!dialog.jobEnded)
            return false;
        dialog.EndModal(wxID_OK);
        return true;
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);

    // Each batch is shown once more records wait than the batch size, which then doubles: 2
    // records exceed 1, 3 more exceed 2 (5 shown), 5 more exceed 4 (10 shown). After 520 the size
    // is 512, so the last 80 records wait for the job's own populate.
    EXPECT_EQ(PopulatePoints(dialog.shownAfter),
              (std::vector<size_t>{2, 5, 10, 19, 36, 69, 134, 263, 520}));
    CDReportCtrl* grid = dialog.GetReportGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetId(), CDReportDlgBase::kGridId);
    EXPECT_FALSE(grid->IsTickColumnOn());
    EXPECT_EQ(grid->GetCore().GetRows().size(), 600u) << "the job's own final populate";
    EXPECT_EQ(dialog.GetBatchSize(), 512);
    EXPECT_NE(dialog.GetProgressBar(), nullptr);
    EXPECT_FALSE(dialog.IsRunning()) << "the worker ends with the modal loop";
}

TEST(DReportDlgBase, WithoutItsOwnGridTheDialogUsesTheDefaultOne)
{
    CDReportDlgBase::SharedRecordCounter() = 0;
    BuildDialog dialog(3, false);
    CModalDriver driver([&] {
        if (!dialog.jobEnded)
            return false;
        dialog.EndModal(wxID_OK);
        return true;
    });
    dialog.ShowModal();
    ASSERT_NE(dialog.GetReportGrid(), nullptr);
    EXPECT_EQ(dialog.GetReportGrid()->GetId(), CDReportDlgBase::kGridId);
    // A batch shows the first two records; the third comes with the job's final populate.
    EXPECT_EQ(dialog.GetReportGrid()->GetCore().GetRows().size(), 3u);
}

TEST(DReportDlgBase, ClosingStopsAJobThatIsStillSending)
{
    CDReportDlgBase::SharedRecordCounter() = 0;
    // Made on the heap because Destroy() deletes it later.
    auto* dialog = new BuildDialog(0, true);
    CModalDriver driver([&] {
        if (dialog->sent < 50)
            return false;
        dialog->EndModal(wxID_CANCEL);
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(dialog->jobEnded) << "the worker was stopped and joined";
    EXPECT_TRUE(dialog->CancelEvent().IsSet());
    // Copied now, since the dialog may not be read after Destroy().
    const int sent = dialog->sent;
    dialog->Destroy();
    daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_GE(sent, 50);
}

} // namespace
