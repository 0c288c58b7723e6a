// The delivery-note window on a printer whose documents gather many notes
// (as a CUPS queue's do): the notes of a document are marked once it was
// taken, a pause hands the gathered notes over first, and the next run goes
// on with the first note not yet taken. (Refused documents: the CUPS queue
// tests.)
#include "tests/printing/ui/BatchPrintRuns.h"
#include "tests/printing/ui/InvoicePrintDialogFixture.h"

using namespace std::chrono_literals;

namespace {

class GatheredNotesPrintTest : public daxtest::InvoiceBatchPrintDlgTest {
protected:
    void SetUp() override
    {
        InvoiceBatchPrintDlgTest::SetUp();
        m_host.documentSpan = 1h;
    }
};

} // namespace

TEST_F(GatheredNotesPrintTest, APauseHandsOverTheGatheredNotesAndResumePrintsEachOtherOnce)
{
    for (int id = 1; id <= 6; ++id)
        Store(id, 1);
    auto dialog = Make(L" id in(1,2,3,4,5,6)", daxtest::kInvoiceTemplateId);
    std::vector<std::string> markedAtThirdPage;
    m_host.afterPage = [&] {
        if (m_host.scanned.size() == 3) {
            markedAtThirdPage = Marked();
            dialog->OnPause();
        }
    };
    std::vector<std::string> markedAtPause;
    int nextAtPause = -1;
    auto driver = daxtest::ResumeAfterPause(*dialog, [&] {
        markedAtPause = Marked();
        nextAtPause = dialog->GetNextRow();
        m_host.afterPage = nullptr;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(markedAtThirdPage, std::vector<std::string>{"1"})
        << "notes 2 and 3 wait for their document";
    EXPECT_EQ(markedAtPause, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(nextAtPause, 3);
    EXPECT_EQ(Marked(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    ASSERT_EQ(m_host.scanned.size(), 6u) << "no note printed twice";
    for (int note = 1; note <= 6; ++note) {
        const auto& codes = m_host.scanned[note - 1];
        EXPECT_NE(std::find(codes.begin(), codes.end(), "P" + std::to_string(note)), codes.end())
            << "page " << note;
    }
}
