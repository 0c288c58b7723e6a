#pragma once

// The batch print's tests: the package builder's fixture (fresh trade
// database, loopback relay) plus two e-waybill templates, X and Y, packages
// stored through InsertPackages with print data of our choosing, and a
// loopback print component.

#include "common/Base64.h"
#include "common/TextConversion.h"
#include "packages/PackageStore.h"
#include "tests/fakes/FakePrintComponent.h"
#include "tests/packages/PackageBuildFixture.h"

#include <json/reader.h>
#include <string>

namespace daxtest {

inline constexpr int kTemplateX = 11;
inline constexpr int kTemplateY = 12;

/// The print data a waybill answer carries (UTF-8 JSON text).
inline std::wstring SamplePrintData(const std::wstring& code)
{
    return L"{\"data\":{\"recipient\":\"张三·\U0001F600\",\"waybillCode\":\"" + code +
           L"\"},\"templateURL\":\"http://own/" + code + L"\"}";
}

class WaybillPrintTest : public PackageBuildTest {
protected:
    void SetUp() override
    {
        PackageBuildTest::SetUp();
        ASSERT_GT(m_db.ExecInsert(
                      "insert into custom_express_print_templates(id,state,name,position,cp_code,"
                      "template_url,printer_name,print_trade_keys,print_splitchar) values"
                      "(11,1,'X',2,'XCP','http://tpl/X','打印机X',144,'|'),"
                      "(12,1,'Y',3,'YCP','http://tpl/Y','打印机Y',0,',');"),
                  0);
    }

    /// Stores a package of one trade with two sub-orders for the template;
    /// the print data is stored as the builder stores it. Returns its id.
    int StorePackage(const std::wstring& tid, int templateId,
                     const std::wstring& printData = std::wstring())
    {
        CPackageInfo package = MakePackage({tid}, 2);
        package.express_facesheet_templateid = templateId;
        package.packagecode = L"PC" + tid;
        AddOrderRows(package);
        const std::wstring code = L"W" + tid;
        const std::vector<CloudPrintWaybillItem> items = {
            {tid, code, printData.empty() ? SamplePrintData(code) : printData, L""}};
        PackageTotals totals;
        std::wstring error;
        EXPECT_EQ(InsertPackages(m_db, package, tid, items, PackagePrintSettings{}, totals, error,
                                 m_context),
                  PackageStoreResult::Stored)
            << WideToUtf8A(error);
        return m_db.execScalar(
            ("select id from packageinfo where waybill_code='" + WideToUtf8A(code) + "';").c_str());
    }
    /// Replaces a package's stored print data by raw text (Base64 of its UTF-8).
    void SetRawPrintData(int id, const std::string& base64)
    {
        ASSERT_GE(m_db.ExecDML("update packageinfo set print_data='" + base64 +
                               "' where id=" + std::to_string(id) + ";"),
                  0);
    }

    /// The print tasks the component received, parsed.
    std::vector<Json::Value> Tasks() const
    {
        std::vector<Json::Value> tasks;
        for (const std::string& frame : m_component.Frames()) {
            Json::Value request;
            std::istringstream in(frame);
            Json::CharReaderBuilder builder;
            std::string errors;
            if (Json::parseFromStream(builder, in, &request, &errors) &&
                request["cmd"].asString() == "print")
                tasks.push_back(request["task"]);
        }
        return tasks;
    }
    std::string Frame(size_t printIndex) const
    {
        size_t seen = 0;
        for (const std::string& frame : m_component.Frames())
            if (frame.find("\"cmd\":\"print\"") != std::string::npos && seen++ == printIndex)
                return frame;
        return {};
    }

    daxfake::FakePrintComponent m_component;
};

} // namespace daxtest
