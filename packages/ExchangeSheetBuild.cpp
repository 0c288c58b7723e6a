/*
 * Loads packages as grid rows and then turns each remaining row into an exchange sheet with a
 * plain receiver, the template's sender and a running number. LoadRows fills m_rows, RemoveRow
 * thins it out, and BuildSlips walks it, calling MakeSheet, which gets the receiver from
 * PlainReceiver before it creates anything. A row's index in m_rows is also its index in the
 * sink's grid, so the two must change together. The totals count the loaded packages first and are
 * reset by BuildSlips to count the sheets made.
 */
#include "packages/ExchangeSheetBuild.h"

#include "common/StringHelpers.h"
#include "db/StoredReceiver.h"
#include "net/ProtectedValue.h"
#include "net/TradeLevelCalls.h"
#include "packages/BuildPackageMarkup.h"

#include <algorithm>
#include <chrono>

namespace {

bool IsSet(const CStopEvent& stop)
{
    return stop.Wait(std::chrono::milliseconds(0));
}

/// The number a decrypted mobile marked as virtual stands for, or empty.
std::wstring VirtualNumberOf(const std::wstring& mobile)
{
    // A text of up to 11 characters is taken as an ordinary mobile. The search below starts at
    // index 1, so a marker at the very start yields no number; a marker at index 16 gives the
    // first 16 characters.
    if (mobile.size() <= 11)
        return {};
    const size_t mark = mobile.find(kVirtualNumberMarker, 1);
    return mark == std::wstring::npos ? std::wstring() : mobile.substr(0, mark);
}

/// "【配送请拨打" + the number with every "-" read as "转" + "】".
std::wstring DeliveryNote(std::wstring number)
{
    // The number "123-45" becomes "【配送请拨打123转45】".
    std::wstring spoken;
    for (const wchar_t c : number) {
        if (c == L'-')
            spoken += L"转";
        else
            spoken += c;
    }
    return L"【配送请拨打" + spoken + L"】";
}

// Also used to put a failed row back to the texts it had after loading, before the error is added.
ExchangeRowState LoadedState(const CPackageInfo& package)
{
    return {package.receiver_name, package.receiver_mobile, package.receiver_address, L"", false};
}

constexpr const wchar_t* kNoPlainReceiverText = L"获取收件人明文信息失败";

} // namespace

ProtectedTextDecryptor DefaultProtectedTextDecryptor()
{
    return [](const std::wstring& value, const std::wstring& nick) {
        return DecryptProtectedValue(value, kProtectedText, nick);
    };
}

CExchangeSheetBuild::CExchangeSheetBuild(CPackageInfoList& packages, CUserDB& db,
                                         const PlatformCallContext& context,
                                         ProtectedTextDecryptor decryptProtected)
    : m_packages(packages), m_db(db), m_context(context),
      m_decryptProtected(std::move(decryptProtected))
{
}

void CExchangeSheetBuild::SetTemplate(int id, std::wstring displayName)
{
    m_templateId = id;
    m_templateDisplayName = std::move(displayName);
}

void CExchangeSheetBuild::SetStartNumber(std::wstring number)
{
    m_runningNumber = std::wstring(TrimWhiteSpace(number));
}

PackageLoadOutcome CExchangeSheetBuild::LoadRows(IExchangeBuildSink& sink, const CStopEvent& stop)
{
    m_totals = {};
    m_rows.clear();
    sink.ShowProgress(static_cast<int>(m_packages.GetCount()));
    sink.SetStatus(BuildStatusMarkup(L"加载记录中，请等待......"));
    bool complete = true;
    for (size_t i = 0; i < m_packages.GetCount(); ++i) {
        if (IsSet(stop)) {
            complete = false;
            break;
        }
        AddExchangeRow(sink, m_packages[i]);
        sink.StepProgress();
    }
    sink.HideProgress();
    m_totals.packageCount = static_cast<int>(m_packages.GetCount());
    m_lastError.clear();
    const PackageLoadOutcome outcome =
        complete ? PackageLoadOutcome::Loaded : PackageLoadOutcome::Stopped;
    sink.LoadFinished(outcome, SummaryMarkup());
    return outcome;
}

void CExchangeSheetBuild::AddExchangeRow(IExchangeBuildSink& sink, CPackageInfo& package)
{
    m_totals.orderCount += package.oidcount;
    m_totals.goodsTotal += package.goods_num;
    // Only a package that got a grid row is kept, so the indexes stay equal. The stored pointer
    // refers to the caller's list, whose packages must stay in place until the last build has
    // ended.
    if (sink.AddRow(package, LoadedState(package)))
        m_rows.push_back(&package);
}

// An index past the end is ignored. The rows behind the removed one move up by one, so the grid
// must drop the same row; the load's totals are left as they were.
void CExchangeSheetBuild::RemoveRow(size_t row)
{
    if (row < m_rows.size())
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(row));
}

bool CExchangeSheetBuild::BuildSlips(IExchangeBuildSink& sink, const CStopEvent& stop)
{
    // Frees the sheets of an earlier build, so nobody may still be using them. The sequence
    // restarts at 1 too, but the running number goes on from where it stood unless SetStartNumber
    // is called.
    m_sheets.clear();
    m_sequence = 1;
    m_totals = {};
    if (!LoadExchangePrintTemplate(m_db, m_templateId, m_template)) {
        m_lastError = kNoTemplateText;
        ShowResultReport(sink);
        return false;
    }
    sink.ShowProgress(static_cast<int>(m_rows.size()));
    sink.SetStatus(BuildStatusMarkup(kDecryptingStatusText));
    bool failed = false;
    // Looked at only when another row follows, so a last sheet that takes the last possible number
    // still counts as a success.
    bool numberLeft = true;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (IsSet(stop)) {
            failed = true;
            break;
        }
        // A number that cannot be advanced would leave every later sheet
        // without one: the pile ends here.
        if (!numberLeft) {
            m_lastError = kNumberExhaustedText;
            failed = true;
            break;
        }
        sink.StepProgress();
        const CPackageInfo& package = *m_rows[i];
        std::wstring errorText;
        // A failed row uses up neither a sequence nor a waybill number: starting at 100, three
        // rows whose second fails give sheets 1 and 2 with the numbers 100 and 101.
        if (!MakeSheet(package, errorText)) {
            m_lastError = errorText;
            failed = true;
            ShowResultReport(sink);
            ExchangeRowState state = LoadedState(package);
            state.preview = errorText;
            state.error = true;
            sink.UpdateRow(i, state);
            continue;
        }
        numberLeft = AdvanceNumber();
        const auto& sheet = *m_sheets.back();
        sink.UpdateRow(
            i, {sheet.receiver_name, sheet.receiver_mobile, sheet.receiver_address, L"", false});
    }
    sink.HideProgress();
    if (!failed)
        return true;
    // Shown again at the end because sheets made after the last failure may have raised the
    // counts.
    ShowResultReport(sink);
    return false;
}

bool CExchangeSheetBuild::MakeSheet(const CPackageInfo& package, std::wstring& errorText)
{
    std::vector<std::wstring> texts;
    if (!PlainReceiver(package, texts, errorText))
        return false;
    auto sheet = std::make_unique<_tag_ExchangePrintTemplateFieldContent>();
    sheet->sequence = m_sequence++;
    sheet->waybill_code = m_runningNumber;
    const std::wstring virtualNumber = VirtualNumberOf(texts[3]);
    sheet->receiver_name = texts[1];
    sheet->receiver_state = package.receiver_state;
    sheet->receiver_city = package.receiver_city;
    sheet->receiver_district = package.receiver_district;
    sheet->receiver_town = package.receiver_town;
    sheet->receiver_address = texts[2];
    sheet->receiver_mobile = texts[3];
    sheet->receiver_phone = texts[4];
    if (!virtualNumber.empty()) {
        // The courier calls the platform's number; the sheet keeps the
        // masked mobile and tells the extension in the address.
        sheet->goodslist = DeliveryNote(virtualNumber);
        // Relies on receiver_address already holding the plain address; setting that later would
        // wipe out the note.
        sheet->receiver_address += sheet->goodslist;
        sheet->receiver_mobile = package.receiver_mobile;
        sheet->receiver_private_mobile = virtualNumber;
    }
    sheet->g_seller_state = m_template.sender_provice;
    sheet->g_seller_city = m_template.sender_city;
    sheet->g_seller_district = m_template.sender_district;
    sheet->g_seller_town = m_template.sender_town;
    sheet->g_seller_name = m_template.sender_name;
    sheet->g_seller_mobile = m_template.sender_mobile;
    sheet->g_seller_address = m_template.sender_address;
    sheet->titles = package.titles;
    sheet->outer_iids = package.outer_iids;
    sheet->sku_property_names = package.sku_property_names;
    sheet->seller_nick = package.seller_nick;
    sheet->tid = package.tid;
    sheet->goods_num = package.goods_num;
    sheet->tidcount = package.tidcount;
    m_sheets.push_back(std::move(sheet));
    ++m_totals.packageCount;
    m_totals.goodsTotal += package.goods_num;
    m_totals.orderCount += package.oidcount;
    return true;
}

bool CExchangeSheetBuild::PlainReceiver(const CPackageInfo& package,
                                        std::vector<std::wstring>& texts, std::wstring& errorText)
{
    // Only a masked receiver has an OAID: anything else in the address
    // column is the buyer's own address and must not reach the platform as
    // an id.
    if (IsOaidReceiver(package.encrypt_receiver_name, package.encrypt_receiver_address)) {
        const ApiResult result =
            OaidDecrypt(package.seller_nick, package.tid, package.encrypt_receiver_address, nullptr,
                        L"", nullptr, texts, m_context);
        // MakeSheet reads the texts up to index 4, so a shorter answer is treated as a failure
        // even when the call succeeded.
        if (result == kApiOk && texts.size() >= 5)
            return true;
        errorText = g_TradeErrorText.Get();
        if (errorText.empty())
            errorText = kNoPlainReceiverText;
        return false;
    }
    const ReceiverTexts stored = StoredReceiverTexts(package);
    // The empty first entry puts name, address, mobile and phone at 1 to 4, the places they have
    // in OaidDecrypt's answer.
    texts = {L""};
    for (const std::wstring* text :
         {&stored.name, &stored.address, &stored.mobile, &stored.phone}) {
        std::wstring plain = m_decryptProtected(*text, package.seller_nick);
        // The decryptor hands back a value it cannot decrypt unchanged, so a text that still looks
        // protected means failure, and one such text is enough to refuse the whole receiver.
        if (IsProtectedValue(plain)) {
            errorText = kNoPlainReceiverText;
            return false;
        }
        texts.push_back(std::move(plain));
    }
    return true;
}

// An empty number stays empty and counts as advanced, so unnumbered sheets do not end the pile. If
// there is no successor the old number is kept and the caller stops at the next row.
bool CExchangeSheetBuild::AdvanceNumber()
{
    if (m_runningNumber.empty())
        return true;
    std::wstring next = IncrementTrailingNumber(m_runningNumber);
    if (next.empty())
        return false;
    m_runningNumber = std::move(next);
    return true;
}

std::wstring CExchangeSheetBuild::SummaryMarkup() const
{
    return BuildSummaryMarkup(m_totals, m_templateDisplayName);
}

void CExchangeSheetBuild::ShowResultReport(IExchangeBuildSink& sink) const
{
    sink.ShowReport(ResultReportMarkup());
}

std::wstring CExchangeSheetBuild::ResultReportMarkup() const
{
    return BuildResultReportMarkup(m_lastError, !m_sheets.empty(), m_totals, m_templateDisplayName,
                                   kReceiverReportWording);
}
