#include "net/AppCredentialSettings.h"

#include "common/Log.h"
#include "common/TextConversion.h"

#include <fstream>
#include <json/reader.h>
#include <json/value.h>

namespace {

AppCredential ReadApp(const Json::Value& root, const char* name)
{
    const Json::Value& app = root[name];
    if (!app.isObject())
        return {};
    auto text = [&](const char* key) {
        const Json::Value& value = app[key];
        return value.isString() ? Utf8ToWide(value.asString()) : std::wstring();
    };
    return {text("appkey"), text("appsecret"), text("random_num")};
}

} // namespace

bool LoadAppCredentialSettings(const std::filesystem::path& file, AppCredentialSettings& settings)
{
    std::ifstream in(file, std::ios::binary);
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    if (!in || !Json::parseFromStream(builder, in, &root, &errors) || !root.isObject()) {
        LogError("application credentials unreadable: %s", file.string().c_str());
        return false;
    }
    settings = {ReadApp(root, "order"), ReadApp(root, "goods"), ReadApp(root, "main")};
    return true;
}
