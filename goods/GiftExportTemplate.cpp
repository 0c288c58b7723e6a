/*
 * Supplies the column list of the gift export from an XML file, with a built-in table of eighteen
 * items to fall back on. LoadOrCreateGiftExportTemplate runs the whole path: it loads the file
 * and, when that fails, moves a rejected one aside, writes the default text and loads that back.
 * Table, writer and loader must agree on element names and numbering, because the defaults go out
 * through DefaultTemplateText and come back through LoadGiftExportTemplate. No state is kept
 * between calls; the items go into the caller's vector.
 */
#include "goods/GiftExportTemplate.h"

#include "common/Folders.h"
#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "common/XmlTree.h"
#include "platform/ProgramFolder.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <fstream>
#include <iterator>

namespace {

struct DefaultItem {
    const wchar_t* name;
    const wchar_t* aliasname;
    const wchar_t* aliasname2;
};

// Indexes 1 to 18, in this order.
constexpr DefaultItem kDefaultItems[] = {
    {L"快递名称", L"express", L"快递"},
    {L"商品", L"goods", L"商品"},
    {L"价格", L"price", L"价格"},
    {L"店铺", L"seller_nick", L"店铺"},
    {L"买家", L"buyer_nick", L"买家"},
    {L"订单号", L"tid", L"订单号"},
    {L"收件城市", L"city", L"市"},
    {L"详细地址", L"address", L"地址"},
    {L"地区", L"district", L"区"},
    {L"省", L"province", L"省份"},
    {L"街道", L"town", L"街道"},
    {L"手机", L"mobile", L"手机"},
    {L"电话", L"phone", L"电话"},
    {L"收件人", L"name", L"收件人"},
    {L"快递编码", L"cp_code", L"快递编码"},
    {L"快递单号", L"waybill_code", L"快递单号"},
    {L"下单日期", L"created", L"下单日期"},
    {L"发货时间", L"consign_time", L"发货时间"},
};

/// The first element below node (its descendants in document order) whose
/// name matches without regard to case.
const XmlNode* FindBelow(const XmlNode* node, std::wstring_view name)
{
    // Depth first: a child's whole subtree is searched before its next sibling, so of several
    // matches the earliest in the file wins. The node itself is not tested.
    for (const XmlNode* child = node->firstChild; child; child = child->nextSibling) {
        if (EqualsNoCase(child->name, name))
            return child;
        if (const XmlNode* found = FindBelow(child, name))
            return found;
    }
    return nullptr;
}

// A missing element and an empty one both give an empty string, so a template item may leave
// elements out.
std::wstring TextBelow(const XmlNode* item, std::wstring_view name)
{
    const XmlNode* node = FindBelow(item, name);
    return node && node->text ? *node->text : std::wstring();
}

/// Decimal as atoi reads it: leading digits, 0 when there are none.
int NumberBelow(const XmlNode* item, std::wstring_view name)
{
    const std::wstring text = TextBelow(item, name);
    const long long value = std::wcstoll(text.c_str(), nullptr, 10);
    // Values beyond int are clamped instead of wrapping: 99999999999 is read as 2147483647.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string DefaultTemplateText()
{
    std::wstring xml = L"<?xml version=\"1.0\" encoding=\"utf-8\"?><exportcsvfields>";
    for (const GiftExportField& field : DefaultGiftExportFields()) {
        xml += L"<item>";
        AppendXmlElement(xml, L"index", std::to_wstring(field.index));
        AppendXmlElement(xml, L"ischeck", std::to_wstring(field.ischeck));
        AppendXmlElement(xml, L"name", field.name);
        AppendXmlElement(xml, L"aliasname", field.aliasname);
        AppendXmlElement(xml, L"aliasname2", field.aliasname2);
        // The spelling "defaulvalue" belongs to the file format; LoadGiftExportTemplate looks for
        // exactly this name.
        AppendXmlElement(xml, L"defaulvalue", field.defaulvalue);
        xml += L"</item>";
    }
    xml += L"</exportcsvfields>";
    return WideToUtf8A(xml);
}

} // namespace

std::filesystem::path GiftExportTemplatePath()
{
    return ProgramFolder() / "giftexportcsv.xml";
}

GiftTemplateLoad LoadGiftExportTemplate(const std::filesystem::path& path,
                                        std::vector<GiftExportField>& fields)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return GiftTemplateLoad::CannotOpen;
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (file.bad())
        return GiftTemplateLoad::CannotOpen;
    XmlNodeRef root(ParseXml(bytes.data(), bytes.size()), true);
    if (!root.Get())
        return GiftTemplateLoad::Unparsable;
    if (!EqualsNoCase(root.Get()->name, L"exportcsvfields"))
        return GiftTemplateLoad::Foreign;
    // Every failure returns above this loop, so fields is untouched unless the result is Loaded. A
    // root without items still counts as Loaded and adds nothing.
    for (const XmlNode* item = root.Get()->firstChild; item; item = item->nextSibling) {
        if (!EqualsNoCase(item->name, L"item"))
            continue;
        GiftExportField field;
        // The index is taken as it stands, without a range check; an item that has none gets 0.
        field.index = NumberBelow(item, L"index");
        field.ischeck = NumberBelow(item, L"ischeck");
        field.name = TextBelow(item, L"name");
        field.aliasname = TextBelow(item, L"aliasname");
        field.aliasname2 = TextBelow(item, L"aliasname2");
        field.defaulvalue = TextBelow(item, L"defaulvalue");
        fields.push_back(std::move(field));
    }
    return GiftTemplateLoad::Loaded;
}

std::vector<GiftExportField> DefaultGiftExportFields()
{
    std::vector<GiftExportField> fields;
    int index = 1;
    // The position in the table gives the index: express gets 1, price 3 (which must equal
    // kGiftExportPriceIndex) and consign_time 18. A row inserted in the middle would shift the
    // columns after it.
    for (const DefaultItem& item : kDefaultItems)
        fields.push_back({index++, 1, item.name, item.aliasname, item.aliasname2, {}});
    return fields;
}

bool WriteDefaultGiftExportTemplate(const std::filesystem::path& path)
{
    const std::string text = DefaultTemplateText();
    return WriteBufferToFile(Utf8ToWide(path.string()), text.data(), text.size()) == 1;
}

GiftTemplateOutcome LoadOrCreateGiftExportTemplate(const std::filesystem::path& path,
                                                   std::vector<GiftExportField>& fields)
{
    GiftTemplateOutcome outcome;
    fields.clear();
    outcome.load = LoadGiftExportTemplate(path, fields);
    if (outcome.load == GiftTemplateLoad::Loaded)
        return outcome;
    const std::wstring widePath = Utf8ToWide(path.string());
    bool canWrite = true;
    // Only a file that was read and then rejected is moved; after CannotOpen the default goes
    // straight to the path.
    if (outcome.load != GiftTemplateLoad::CannotOpen) {
        std::wstring aside;
        canWrite = SetFileAside(widePath, L"bad", &aside);
        outcome.setAside = WideToUtf8A(aside);
    }
    // A file that stays in place (it could not be moved) is not overwritten.
    if (canWrite && WriteDefaultGiftExportTemplate(path) &&
        LoadGiftExportTemplate(path, fields) == GiftTemplateLoad::Loaded)
        return outcome;
    // Reached when moving, writing or reading back failed. outcome.load keeps the result of the
    // first load, so the caller can still tell why the defaults are in use.
    fields = DefaultGiftExportFields();
    return outcome;
}
