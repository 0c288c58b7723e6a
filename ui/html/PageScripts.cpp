/*
 * Supplies what CHtmlBrowse needs from the engine: a switch that turns off page scripts, a script
 * that turns form submits into messages, and the parser for those messages. The script writes
 * action, line feed and fields; SplitPageCommandMessage takes that layout apart again.
 */
#include "ui/html/PageScripts.h"

#include <dlfcn.h>
#include <wx/webview.h>

const wxString& PageCommandScript()
{
    // A call of form.submit() fires no submit event, so the prototype method is wrapped besides
    // adding the listener. FormData built from the form alone leaves out the pressed button, so it
    // is appended by name. A form to about:tb_orvX with field a=1 posts "about:tb_orvX\na=1\r\n".
    static const wxString script = wxString::FromUTF8(R"JS((function () {
  var prefix = /^about:tb_orv/i;
  function clean(text) { return String(text).replace(/[\t\r\n]/g, ' '); }
  function deliver(form, submitter) {
    var action = clean((form.getAttribute('action') || '').trim());
    if (!prefix.test(action)) return false;
    var body = '';
    var data = new FormData(form);
    if (submitter && submitter.name) data.append(submitter.name, submitter.value);
    data.forEach(function (value, name) {
      body += clean(name) + '=' + clean(typeof value === 'string' ? value : value.name) + '\r\n';
    });
    window.webkit.messageHandlers.)JS") +
                                   kPageCommandHandler +
                                   wxString::FromUTF8(R"JS(.postMessage(action + '\n' + body);
    return true;
  }
  document.addEventListener('submit', function (event) {
    if (deliver(event.target, event.submitter)) event.preventDefault();
  }, true);
  var plainSubmit = HTMLFormElement.prototype.submit;
  HTMLFormElement.prototype.submit = function () {
    if (!deliver(this, null)) plainSubmit.call(this);
  };
})();)JS");
    return script;
}

bool SplitPageCommandMessage(const std::wstring& message, std::wstring& action,
                             std::wstring& posted)
{
    // The first line feed is the separator, because the script strips line breaks from the action;
    // later ones belong to the fields.
    size_t lineFeed = message.find(L'\n');
    if (lineFeed == std::wstring::npos)
        return false;
    action = message.substr(0, lineFeed);
    posted = message.substr(lineFeed + 1);
    return true;
}

bool DisablePageContentScripts(wxWebView& view)
{
    // WebKitGTK's own calls, looked up in the engine the webview library has
    // loaded: the program needs no engine headers for two functions.
    using GetSettings = void* (*)(void* webView);
    using SetFlag = void (*)(void* settings, int enabled);
    // A symbol that is not found yields null and the function returns false, which makes
    // CHtmlBrowse::Create fail.
    auto getSettings =
        reinterpret_cast<GetSettings>(dlsym(RTLD_DEFAULT, "webkit_web_view_get_settings"));
    auto setMarkup = reinterpret_cast<SetFlag>(
        dlsym(RTLD_DEFAULT, "webkit_settings_set_enable_javascript_markup"));
    void* native = view.GetNativeBackend();
    if (!getSettings || !setMarkup || !native)
        return false;
    void* settings = getSettings(native);
    if (!settings)
        return false;
    setMarkup(settings, 0);
    return true;
}
