/*
 * Checks which template id comes back for an empty table, for one stored row and for two. Choose()
 * arms a modal driver before the blocking call, so a dialog that appears is answered from inside
 * its own modal loop. The test adds rows as it goes, so later expectations build on earlier ones.
 */
#include "db/UserTradeDB.h"
#include "packages/InvoiceTemplateChoice.h"
#include "packages/ui/ChooseInvoicePrintTemplate.h"
#include "printing/InvoicePrintTemplate.h"
#include "tests/app/ShownDialogs.h"
#include "tests/db/DbTestSupport.h"
#include "ui/TaskDialog.h"

#include <gtest/gtest.h>
#include <wx/radiobut.h>

namespace {

class ChooseInvoicePrintTemplateTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        // Takes zero or more deleted rows, so the result does not depend on what a newly opened
        // database holds.
        ASSERT_GE(m_db.ExecDML("delete from custom_invoice_print_templates2;"), 0);
    }
    int Add(const std::wstring& name, int position)
    {
        return InsertInvoiceTemplate(m_db, name, position).value;
    }
    // Chooses with the dialog answered: the radio of `radioTemplate` (0: the
    // preselected one), then `answer`; `asked` tells whether it showed.
    int Choose(int radioTemplate, int answer, bool& asked)
    {
        asked = false;
        daxtest::CModalDriver driver([&] {
            // False while the dialog is not up makes the driver try again; true ends its work.
            auto* dialog = daxtest::ShownDialog<CTaskDialog>();
            if (!dialog)
                return false;
            asked = dialog->GetTitle() == L"选择发货单模板";
            if (radioTemplate > 0)
                if (auto* radio = dynamic_cast<wxRadioButton*>(
                        dialog->FindRadio(kInvoiceTemplateRadioBase + radioTemplate)))
                    radio->SetValue(true);
            dialog->EndModal(answer);
            return true;
        });
        return ChooseInvoicePrintTemplate(nullptr, m_db);
    }
    CUserTradeDB m_db;
};

} // namespace

TEST_F(ChooseInvoicePrintTemplateTest, NoneOneOrTheChosenOfSeveral)
{
    bool asked = false;
    EXPECT_EQ(Choose(0, TaskDialogText::kOk, asked), 0) << "no template";
    EXPECT_FALSE(asked);
    const int only = Add(L"唯一", 3);
    EXPECT_EQ(Choose(0, TaskDialogText::kOk, asked), only);
    EXPECT_FALSE(asked) << "one template is taken without asking";

    // Stored second, but position 1 sorts before the 3 of the earlier row.
    const int first = Add(L"前'一", 1);
    EXPECT_EQ(Choose(0, TaskDialogText::kOk, asked), first) << "the first by position is preset";
    EXPECT_TRUE(asked);
    EXPECT_EQ(Choose(only, TaskDialogText::kOk, asked), only);
    // Cancel gives -1 even with a radio set, apart from the 0 for no template.
    EXPECT_EQ(Choose(only, TaskDialogText::kCancel, asked), -1);
}
