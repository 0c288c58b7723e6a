#pragma once

// A print dialog's engine for tests: records are maps from field name to
// value, filled into the elements of the same field name; the callbacks are
// logged as "fetch", "fill" and "printed". Records are keyed 1, 2, ... in
// fetch order.

#include "printing/BatchPrint.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace daxtest {

using Record = std::map<std::wstring, std::wstring>;

/// Records are taken in order; FillElementValues answers fillResult.
class CRecordPrint final : public CBatchPrint {
public:
    using CBatchPrint::CBatchPrint;

    std::deque<Record> records;
    std::vector<std::string> events;
    int fillResult = 1;
    std::function<void(const std::string&)> onEvent;
    std::vector<std::wstring> chosen;
    /// The keys OnRecordPrinted was given, in order.
    std::vector<int> printed;

    void OnPrinterChosen(const std::wstring& name) override { chosen.push_back(name); }

protected:
    int FetchNextRecord() override
    {
        Event("fetch");
        if (records.empty())
            return 0;
        m_record = records.front();
        records.pop_front();
        return ++m_fetched;
    }
    void OnRecordPrinted(int record) override
    {
        printed.push_back(record);
        Event("printed");
    }
    int FillElementValues(CPrintElementList& elements) override
    {
        Event("fill");
        for (const auto& element : elements.GetElements()) {
            const auto value = m_record.find(element->fieldname);
            if (value != m_record.end())
                element->text = value->second;
        }
        return fillResult;
    }

private:
    void Event(const std::string& name)
    {
        events.push_back(name);
        if (onEvent)
            onEvent(name);
    }
    Record m_record;
    int m_fetched = 0;
};

/// One "<item>" of a template element file, coordinates in hundredths of a millimetre.
inline std::string Item(int id, const std::string& fieldName, int type, int fontSize,
                        const std::string& name, int l, int t, int r, int b)
{
    return "<item><name>" + name + "</name><fieldname>" + fieldName + "</fieldname><left>" +
           std::to_string(l) + "</left><right>" + std::to_string(r) + "</right><top>" +
           std::to_string(t) + "</top><bottom>" + std::to_string(b) + "</bottom><id>" +
           std::to_string(id) + "</id><fontsize>" + std::to_string(fontSize) + "</fontsize><type>" +
           std::to_string(type) + "</type></item>";
}

} // namespace daxtest
